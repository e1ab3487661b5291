// The first synchronisation of a real company: 100,000 items with 250,000 unit links and
// 300,000 price-list rows, then 20,000 customers, every row as wide as its table, served
// by the REST double over loopback and stored by the incremental download (request,
// decoding, look-ups, storing; the acknowledgement's reply is empty). The double runs in
// a thread of its own, so that sending 700 MB neither adds to the client's time nor
// holds up the event loop whose gaps are measured.
// Its floor, measured in the same run: the same reply texts parsed with simdjson
// on-demand (each list indexed in a worker of its own, as many at once as the download
// runs) and every field bound into raw prepared sqlite3 statements, one transaction per
// reply as the download has, on a fresh file of the same schema, the search indexes
// brought up to date with each reply's rows before its commit (both end with the same
// database).
// Argument 0: the database as the program opens it; 1: with the rollback journal it had
// before the write-ahead log (floor and download alike), for comparison.
// Counters: x_floor (download time / floor time, goal <= 1.3), bellek_x_yanit (peak memory
// growth during the download / reply size, goal < 3), en_uzun_bosluk_ms (the longest gap
// between two ticks of a 10 ms timer during the download, goal < 100), kalan_bellek_MB
// (what the download leaves resident once it has ended and let go of its reply).
#include "benchcalistir.h"
#include "business/bllcarikart.h"
#include "business/bllstokkarti.h"
#include "classes/qevascii.h"
#include "classes/qevdeployment.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/trigramindeksi.h"
#include "platform/platform.h"
#include "platform/standarddirectories.h"
#include "benchsunucu.h"
#include "tabanlisteleri.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <simdjson.h>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
double saniye(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

QTemporaryDir &kok()
{
    static QTemporaryDir d;
    return d;
}

int sayac = 0;
// 1: the database as it was opened before the write-ahead log (rollback journal), so
// both figures come from one run; 0: as the program opens it.
int eskiGunluk = 0;
// A new machine: its own folders, the deployment, an empty database of the schema.
void yeniMakine()
{
    QevSqlite::closeDatabase();
    auto d = benchKlasorleriKur(kok().path() + QStringLiteral("/m%1").arg(++sayac));
    QevLocalStorage::unut();
    QevDeployment::unut();
    QFile f(QevDeployment::dosyaYolu());
    f.open(QIODevice::WriteOnly);
    f.write(R"({"YEREL_DEPO_ANAHTARI":"dGVzdC1vbmx5LWtleS1kby1ub3QtZGVwbG95LTMyYnk="})");
    f.close();
    QevDeployment::yukle();
    QevSqlite::createAndOpenDatabase();
    if (eskiGunluk)
        sqlite3_exec(QevSqlite::handle(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
}

struct Sutun
{
    std::string ad;
    int tur; // 0 text, 1 integer, 2 real, 3 date
};

std::vector<Sutun> sutunlar(const std::string &tablo)
{
    std::vector<Sutun> s;
    auto rows = QevSqlite::query("SELECT name, type FROM pragma_table_info(?)", {tablo});
    for (const Json &r : *rows) {
        const std::string ad = r.at("name").get<std::string>();
        const std::string tip = Ascii::lowered(r.at("type").get<std::string>());
        if (ad == "PK_ID")
            continue;
        const int tur = tip.find("int") != std::string::npos ? 1
            : tip.find("double") != std::string::npos || tip.find("real") != std::string::npos ? 2
            : tip.find("date") != std::string::npos ? 3
                                                    : 0;
        s.push_back({ad, tur});
    }
    return s;
}

void satirYaz(std::string &o, const std::vector<Sutun> &s, int ref)
{
    static const char *metinler[] = {"ANKARA", "İSTANBUL MERKEZ ŞUBE", "Cumhuriyet Cad. No: 12", "0 212 555 44 33",
                                     "ADET", "Müşteri açıklaması \\\"özel\\\""};
    o += '{';
    for (size_t i = 0; i < s.size(); ++i) {
        if (i)
            o += ',';
        o += '"';
        o += s[i].ad;
        o += "\":";
        if (s[i].ad == "LOGICALREF") {
            o += std::to_string(ref);
            continue;
        }
        switch (s[i].tur) {
        case 1: o += std::to_string((ref + int(i)) % 1000); break;
        case 2: o += std::to_string((ref % 997) * 1.25 + double(i)); break;
        case 3: o += "\"2024-03-05T14:07:09\""; break;
        default: o += '"'; o += metinler[size_t(ref + int(i)) % 6]; o += '"';
        }
    }
    o += '}';
}

void listeYaz(std::string &o, const char *ad, const std::vector<Sutun> &s, int n, bool virgul)
{
    if (virgul)
        o += ',';
    o += '"';
    o += ad;
    o += "\":[";
    for (int r = 0; r < n; ++r) {
        if (r)
            o += ',';
        satirYaz(o, s, r + 1);
    }
    o += ']';
}

struct Yanitlar
{
    std::string stok, cari;
    size_t satir = 0;
};

const Yanitlar &yanitlar()
{
    static Yanitlar y = [] {
        yeniMakine();
        Yanitlar y;
        const auto items = sutunlar("M_ITEMS"), units = sutunlar("M_ITEM_UNIT"), prc = sutunlar("M_ITEM_PRICE_LIST"),
                   cl = sutunlar("M_CLCARD");
        y.stok = R"({"Sonuc":1,"SonucMesaji":"","SonucJSON":{)";
        listeYaz(y.stok, "SP_ITEMS_LIST_UPDATED", items, 0, false);
        listeYaz(y.stok, "SP_ITEMS_LIST_NON_INTEGRATION", items, 100000, true);
        listeYaz(y.stok, "SP_ITMUNITA_LIST_UPDATED", units, 0, true);
        listeYaz(y.stok, "SP_ITMUNITA_LIST_NON_INTEGRATION", units, 250000, true);
        listeYaz(y.stok, "SP_PRC_LIST_UPDATED", prc, 0, true);
        listeYaz(y.stok, "SP_PRC_LIST_NON_INTEGRATION", prc, 300000, true);
        y.stok += "}}";
        y.cari = R"({"Sonuc":1,"SonucMesaji":"","SonucJSON":{)";
        listeYaz(y.cari, "SP_CLCARD_LIST_UPDATED", cl, 0, false);
        listeYaz(y.cari, "SP_CLCARD_LIST_NON_INTEGRATION", cl, 20000, true);
        y.cari += "}}";
        y.satir = 670000;
        return y;
    }();
    return y;
}

long rssBayt()
{
    std::ifstream f("/proc/self/statm");
    long boyut = 0, rss = 0;
    f >> boyut >> rss;
    return rss * sysconf(_SC_PAGESIZE);
}

// The floor: one reply's lists parsed on-demand (each list indexed in a worker of its own,
// as the download does), every field bound by column name (its parameter found as the
// download finds it, the texts bound where the parser left them).
void tabanYaz(const std::string &govde, const std::map<std::string, std::string> &listeTablo)
{
    simdjson::padded_string p(govde);
    for (TabanListesi &l : tabanListeleri(p)) {
        const std::string tablo = listeTablo.at(l.ad);
        const auto s = sutunlar(tablo);
        TabanParametreleri indeks;
        std::string sql = "INSERT INTO " + tablo + " (", isaret;
        for (size_t i = 0; i < s.size(); ++i) {
            indeks.ekle(s[i].ad, int(i) + 1);
            sql += (i ? "," : "") + QevSqlite::quoteName(s[i].ad);
            isaret += i ? ",?" : "?";
        }
        sql += ") VALUES (" + isaret + ")";
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(QevSqlite::handle(), sql.c_str(), -1, &st, nullptr);
        for (auto satir : l.belge.get_array()) {
            indeks.satirBasla();
            for (auto f : satir.get_object()) {
                const int yer = indeks.bul(f.unescaped_key().value());
                if (!yer)
                    continue;
                auto v = f.value();
                switch (v.type().value()) {
                case simdjson::ondemand::json_type::number: {
                    auto n = v.get_number().value();
                    if (n.is_int64())
                        sqlite3_bind_int64(st, yer, n.get_int64());
                    else
                        sqlite3_bind_double(st, yer, n.as_double());
                    break;
                }
                case simdjson::ondemand::json_type::string: {
                    // The text lies in the document's own buffer until the list is done.
                    std::string_view t = v.get_string().value();
                    sqlite3_bind_text(st, yer, t.data(), int(t.size()), SQLITE_STATIC);
                    break;
                }
                default: sqlite3_bind_null(st, yer);
                }
            }
            // Every row carries every column: each parameter is bound anew.
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    }
}

double taban()
{
    const Yanitlar &y = yanitlar();
    yeniMakine();
    const auto t0 = Clock::now();
    // One transaction per reply, as the download stores each reply in one, the search
    // indexes brought up to date with its rows before it ends (the same end: both
    // databases hold the same rows and indexes).
    sqlite3_exec(QevSqlite::handle(), "BEGIN", nullptr, nullptr, nullptr);
    tabanYaz(y.stok, {{"SP_ITEMS_LIST_UPDATED", "M_ITEMS"},
                      {"SP_ITEMS_LIST_NON_INTEGRATION", "M_ITEMS"},
                      {"SP_ITMUNITA_LIST_UPDATED", "M_ITEM_UNIT"},
                      {"SP_ITMUNITA_LIST_NON_INTEGRATION", "M_ITEM_UNIT"},
                      {"SP_PRC_LIST_UPDATED", "M_ITEM_PRICE_LIST"},
                      {"SP_PRC_LIST_NON_INTEGRATION", "M_ITEM_PRICE_LIST"}});
    TrigramIndeksi::hepsiniGuncelle();
    sqlite3_exec(QevSqlite::handle(), "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_exec(QevSqlite::handle(), "BEGIN", nullptr, nullptr, nullptr);
    tabanYaz(y.cari, {{"SP_CLCARD_LIST_UPDATED", "M_CLCARD"}, {"SP_CLCARD_LIST_NON_INTEGRATION", "M_CLCARD"}});
    TrigramIndeksi::hepsiniGuncelle();
    sqlite3_exec(QevSqlite::handle(), "COMMIT", nullptr, nullptr, nullptr);
    return saniye(t0, Clock::now());
}

// The REST double with the download's replies.
void yanitlariKur(RestDouble &sv, const Yanitlar &y)
{
    sv.setRecordLimit(8);
    sv.setDefault(QStringLiteral("/api/malzeme/StokKartlari"), RestReply(200, QByteArray::fromStdString(y.stok)));
    sv.setDefault(QStringLiteral("/api/Musteri/Cariler"), RestReply(200, QByteArray::fromStdString(y.cari)));
    const QByteArray bos = R"({"Sonuc":1,"SonucMesaji":""})";
    sv.setDefault(QStringLiteral("/api/Malzeme/StokJvrOperations"), RestReply(200, bos));
    sv.setDefault(QStringLiteral("/api/Musteri/CariJvrOperations"), RestReply(200, bos));
}

void BM_IlkIndirme(benchmark::State &state)
{
    eskiGunluk = int(state.range(0));
    state.SetLabel(eskiGunluk ? "rollback journal" : "WAL, synchronous FULL");
    const Yanitlar &y = yanitlar();
    BenchSunucu sv([&](RestDouble &d) { yanitlariKur(d, y); });
    const double yanitBoyutu = double(y.stok.size() + y.cari.size());

    double indirme = 0, tabanSure = 0, bellek = 0, bosluk = 0, kalanMB = 0;
    bool hata = false;
    for (auto _ : state) {
        tabanSure = taban();
        yeniMakine();
        QevLocalStorage depo;
        QCoro::waitFor(depo.storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(sv.adres())}}));
        QCoro::waitFor(depo.storagePersonelEkle(Json{{"ID", 7}}));

        std::atomic<bool> bitti{false};
        std::atomic<long> tepe{0};
        const long once = rssBayt();
        std::thread olcer([&] {
            while (!bitti) {
                tepe = std::max(tepe.load(), rssBayt());
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        BoslukOlcer olcum;
        const auto t0 = Clock::now();
        BllStokKarti stok;
        const DbStatus s1 = QCoro::waitFor(stok.stoKartiSunucudanGetir());
        BllCariKart cari;
        const DbStatus s2 = QCoro::waitFor(cari.cariKartSunucudanGetir());
        indirme = saniye(t0, Clock::now());
        const double enUzun = olcum.durdur();
        bitti = true;
        olcer.join();
        hata = !s1.ok() || !s2.ok();
        bellek = double(tepe - once) / yanitBoyutu;
        // What stays resident once the download has let go of its reply (in workers).
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        kalanMB = double(rssBayt() - once) / 1e6;
        bosluk = enUzun;
        auto n = QevSqlite::query("select (select count(*) from M_ITEMS)+(select count(*) from M_ITEM_UNIT)+"
                                  "(select count(*) from M_ITEM_PRICE_LIST)+(select count(*) from M_CLCARD) as N");
        if (!n || n->front().at("N").get<qint64>() != qint64(y.satir))
            hata = true;
    }
    if (hata)
        state.SkipWithError("download failed or stored the wrong number of rows");
    state.counters["x_floor"] = indirme / tabanSure;
    state.counters["indirme_s"] = indirme;
    state.counters["taban_s"] = tabanSure;
    state.counters["taban_satir_s"] = double(y.satir) / tabanSure;
    state.counters["yanit_MB"] = yanitBoyutu / 1e6;
    state.counters["bellek_x_yanit"] = bellek;
    state.counters["en_uzun_bosluk_ms"] = bosluk;
    state.counters["kalan_bellek_MB"] = kalanMB;
    state.counters["hedef"] = 1.3;
    state.counters["bellek_x_yanit_siniri"] = 3;
    state.counters["en_uzun_bosluk_ms_siniri"] = 100;
}
BENCHMARK(BM_IlkIndirme)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    // The heap kept as the program keeps it.
    BellekAyari::uygula();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
