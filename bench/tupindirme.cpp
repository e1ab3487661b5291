// A gas filler's cylinder cards: the first download of 200,000 cards, every row as wide as
// its table, served by the REST double over loopback (in a thread of its own) and stored
// by the incremental download (request, decoding, the stored serials deleted in bound
// chunks, storing; the acknowledgement's reply is empty). Its floor, measured in the same
// run: the same reply parsed with simdjson on-demand (each list indexed in a worker of its
// own, as the download does) and every field bound into one raw
// prepared INSERT in one transaction, on a fresh file of the same schema.
// Counters: x_floor (download / floor, goal <= 1.3), en_uzun_bosluk_ms (the longest gap
// between two ticks of a 10 ms timer during the download, goal < 100).
//
// Then the card search over those 200,000 cards as the cylinder screens run it
// (BllTupKimlikKarti::tupKimlikKartiAra) against the same statement run with raw sqlite3
// calls, every column of every row read: a scanned serial with the search options of a
// new device (the item name ticked) and with only the extra barcode ticked, a scanned
// extra barcode, and an item-name search. `oran` is the search against its raw
// statement (goal <= 1.5), `arama_ms` its time.
#include "benchcalistir.h"
#include "benchsunucu.h"
#include "tabanlisteleri.h"
#include "business/blltupkimlikkarti.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <simdjson.h>
#include <sqlite3.h>
#include <unordered_map>

namespace {

using Clock = std::chrono::steady_clock;
double saniye(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }
constexpr int kKart = 200000;

// The run's temporary folder; every machine gets a folder of its own below it.
QString g_kok;

void yeniMakine()
{
    static int sayac = 0;
    QevSqlite::closeDatabase();
    benchKlasorleriKur(g_kok + QStringLiteral("/m%1").arg(++sayac));
    QevLocalStorage::unut();
    QevDeployment::unut();
    benchDagitimiYaz();
    QevSqlite::createAndOpenDatabase();
}

struct Sutun
{
    std::string ad;
    std::string tip;
};

std::vector<Sutun> sutunlar()
{
    std::vector<Sutun> s;
    const auto rows = QevSqlite::query("SELECT name, lower(type) AS type FROM pragma_table_info('M_TUP_KIMLIK_KARTI')");
    for (const Json &r : *rows)
        if (r["name"] != "PK_ID")
            s.push_back({r["name"].get<std::string>(), r["type"].get<std::string>()});
    return s;
}

std::string seri(int i) { return "TS" + std::to_string(1000000 + i); }
std::string ekBarkod(int i) { return "27" + std::to_string(10000000000 + i); }

// The reply of a first download: every card not integrated, none updated.
const std::string &yanit()
{
    static const std::string y = [] {
        yeniMakine();
        static const char *adlar[] = {"OKSİJEN TÜPÜ 40 L", "Azot Tüpü 10 L", "KARBONDİOKSİT 20 L", "Argon Tüpü 50 L"};
        const auto s = sutunlar();
        std::string o = R"({"Sonuc":1,"SonucMesaji":"","SonucJSON":{"SP_TKK_LIST_UPDATED":[],"SP_TKK_LIST_NON_INTEGRATION":[)";
        for (int r = 0; r < kKart; ++r) {
            o += r ? ",{" : "{";
            for (size_t i = 0; i < s.size(); ++i) {
                o += (i ? ",\"" : "\"") + s[i].ad + "\":";
                const std::string &ad = s[i].ad;
                if (ad == "ID")
                    o += std::to_string(r + 1);
                else if (ad == "SERI_NO")
                    o += '"' + seri(r) + '"';
                else if (ad == "EK_BARKOD")
                    o += '"' + ekBarkod(r) + '"';
                else if (ad == "TUP_STOK_ADI")
                    o += std::string("\"") + adlar[r % 4] + '"';
                else if (s[i].tip.find("int") != std::string::npos || s[i].tip == "smallint")
                    o += std::to_string((r + int(i)) % 300);
                else if (s[i].tip == "double")
                    o += std::to_string((r % 97) * 1.5);
                else if (s[i].tip == "datetime")
                    o += "\"2024-03-01T00:00:00.000\"";
                else
                    o += "\"METIN " + std::to_string(r % 50) + '"';
            }
            o += '}';
        }
        o += "]}}";
        return o;
    }();
    return y;
}

// The floor: the list parsed on-demand, every field bound by column name (its parameter
// found as the download finds it, the texts bound where the parser left them).
double taban()
{
    const std::string &govde = yanit();
    yeniMakine();
    const auto t0 = Clock::now();
    sqlite3 *db = QevSqlite::handle();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    const auto s = sutunlar();
    TabanParametreleri indeks;
    std::string sql = "INSERT INTO M_TUP_KIMLIK_KARTI (", isaret;
    for (size_t i = 0; i < s.size(); ++i) {
        indeks.ekle(s[i].ad, int(i) + 1);
        sql += (i ? "," : "") + QevSqlite::quoteName(s[i].ad);
        isaret += i ? ",?" : "?";
    }
    sql += ") VALUES (" + isaret + ")";
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    simdjson::padded_string p(govde);
    std::vector<TabanListesi> listeler = tabanListeleri(p);
    for (TabanListesi &l : listeler) {
        if (l.ad != "SP_TKK_LIST_NON_INTEGRATION")
            continue;
        for (auto satir : l.belge.get_array()) {
            indeks.satirBasla();
            for (auto f : satir.get_object()) {
                const int yer = indeks.bul(f.unescaped_key().value());
                if (!yer)
                    continue;
                auto v = f.value();
                if (v.type().value() == simdjson::ondemand::json_type::number) {
                    auto n = v.get_number().value();
                    if (n.is_int64())
                        sqlite3_bind_int64(st, yer, n.get_int64());
                    else
                        sqlite3_bind_double(st, yer, n.as_double());
                } else {
                    // The text lies in the document's own buffer until the list is done.
                    std::string_view t = v.get_string().value();
                    sqlite3_bind_text(st, yer, t.data(), int(t.size()), SQLITE_STATIC);
                }
            }
            // Every row carries every column: each parameter is bound anew.
            sqlite3_step(st);
            sqlite3_reset(st);
        }
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return saniye(t0, Clock::now());
}

// Set by the download: the database the searches run over.
bool g_hazir = false;

void BM_TupIlkIndirme(benchmark::State &state)
{
    const std::string &y = yanit();
    BenchSunucu sv([&](RestDouble &d) {
        d.setRecordLimit(8);
        d.setDefault(QStringLiteral("/api/TupKimlikKarti/TupKimlikKartlari"), RestReply(200, QByteArray::fromStdString(y)));
        d.setDefault(QStringLiteral("/api/TupKimlikKarti/TkkJvrOperations"), RestReply(200, R"({"Sonuc":1,"SonucMesaji":""})"));
    });
    double indirme = 0, tabanSure = 0, bosluk = 0;
    bool hata = false;
    for (auto _ : state) {
        tabanSure = taban();
        yeniMakine();
        QevLocalStorage depo;
        QCoro::waitFor(depo.storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(sv.adres())}}));
        QCoro::waitFor(depo.storagePersonelEkle(Json{{"ID", 7}}));
        BoslukOlcer olcum;
        const auto t0 = Clock::now();
        BllTupKimlikKarti bll;
        const DbStatus s = QCoro::waitFor(bll.syncTupKimlikKarti());
        indirme = saniye(t0, Clock::now());
        bosluk = olcum.durdur();
        auto n = QevSqlite::query("select count(*) as N from M_TUP_KIMLIK_KARTI");
        hata = !s.ok() || !n || n->front()["N"] != kKart;
    }
    if (hata) {
        state.SkipWithError("download failed or stored the wrong number of cards");
        return;
    }
    g_hazir = true;
    state.counters["x_floor"] = indirme / tabanSure;
    state.counters["indirme_s"] = indirme;
    state.counters["taban_s"] = tabanSure;
    state.counters["yanit_MB"] = double(y.size()) / 1e6;
    state.counters["en_uzun_bosluk_ms"] = bosluk;
    state.counters["hedef"] = 1.3;
    state.counters["en_uzun_bosluk_ms_siniri"] = 100;
}
BENCHMARK(BM_TupIlkIndirme)->Iterations(1)->Unit(benchmark::kSecond);

// The same statement with raw calls, every column of every row read.
qint64 hamSorgu(const std::string &sql, const DbParams &params)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(QevSqlite::handle(), sql.c_str(), -1, &st, nullptr);
    for (size_t i = 0; i < params.size(); ++i) {
        const Json &v = params[i];
        if (v.is_number_integer())
            sqlite3_bind_int64(st, int(i) + 1, v.get<qint64>());
        else {
            const std::string &t = v.get_ref<const std::string &>();
            sqlite3_bind_text(st, int(i) + 1, t.data(), int(t.size()), SQLITE_TRANSIENT);
        }
    }
    qint64 n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            else
                benchmark::DoNotOptimize(sqlite3_column_int64(st, c));
        ++n;
    }
    sqlite3_finalize(st);
    return n;
}

struct Arama
{
    const char *ad;
    std::string metin;
    Json parametreler;
};

const std::vector<Arama> &aramalar()
{
    static const std::vector<Arama> a = {
        {"okutulan_seri_ad_acik", seri(123456), Json{{"TUP_STOK_ADI", true}}},
        {"okutulan_seri_ek_barkod", seri(123456), Json{{"EK_BARKOD", true}}},
        {"okutulan_ek_barkod", ekBarkod(98765), Json{{"EK_BARKOD", true}}},
        {"tup_adi", "karbondioksit", Json{{"TUP_STOK_ADI", true}}},
    };
    return a;
}

void BM_TupArama(benchmark::State &state)
{
    if (!g_hazir) {
        state.SkipWithError("the download did not prepare the cards");
        return;
    }
    const Arama &a = aramalar()[size_t(state.range(0))];
    state.SetLabel(a.ad);
    const BllTupKimlikKarti bll;
    TupKimlikKartiAraSecenekleri s;
    s.parametreler = a.parametreler;
    const QString metin = QString::fromStdString(a.metin);
    auto sorgu = bll.tupKimlikKartiAraSorgusu(metin, s);
    const std::string sql = "select * from M_TUP_KIMLIK_KARTI where " + sorgu->first + " LIMIT " +
                            std::to_string(bll.rowLimit());
    // The raw statement just before the search, as often.
    double ham = 0, arama = 0;
    qint64 satir = 0;
    int tur = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        satir = hamSorgu(sql, sorgu->second);
        auto t1 = Clock::now();
        const auto rows = bll.tupKimlikKartiAra(metin, s);
        auto t2 = Clock::now();
        if (!rows || qint64(rows->size()) != satir)
            state.SkipWithError("the search and its raw statement disagree");
        ham += saniye(t0, t1);
        arama += saniye(t1, t2);
        ++tur;
    }
    state.counters["satir"] = double(satir);
    state.counters["arama_ms"] = arama / tur * 1e3;
    state.counters["ham_ms"] = ham / tur * 1e3;
    state.counters["oran"] = arama / ham;
    state.counters["hedef"] = 1.5;
}
BENCHMARK(BM_TupArama)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Each benchmark makes its machines below the run's folder.
    return benchCalistir(argc, argv, [](QTemporaryDir &dir) {
        g_kok = dir.path();
        return true;
    });
}
