// A market books a warehouse of 20,000 items to zero: the warehouse chosen and confirmed,
// its stock read from the REST double (in a thread of its own, its reply prepared, so the
// server's time is not the client's), every stock added as a count line under the working
// list, then the surplus and the deficit slip made and their bodies uploaded (the double
// refuses them, so the slips and lines stay to be counted).
// Two floors, measured in the same run on the same database:
//  - the raw one: the same lines, as stored, inserted with one prepared sqlite3 statement in
//    one transaction into a table of the same columns;
//  - the honest one: the raw inserts plus what any program that sends the slips as stored
//    must do: for each of the program's uploads, the same slips (headers and every column
//    of every line) read with one statement, written as JSON and form-encoded in one pass by
//    a plain encoder, and posted to the same double over loopback.
// The server's own time is taken out of the count's and of the honest floor's: once a
// slip's body is in, the double decodes its form (seconds for a body of a hundred
// megabytes) while the client only waits for the answer. That decoding is done again on the
// recorded bodies after the count (the least time of three runs) and its time subtracted;
// the double reading the body as it comes is left in both.
// The count runs three times, each pass followed at once by its floors on the same database
// (the machine's load moves them alike): each ratio is a pass against its own floor, the
// counters the middle of the three.
// Counters: x_floor (count time less the server's / raw floor time), x_honest (count time
// less the server's / honest floor time less the server's, goal <= 3), x_floor_sunuculu
// (with the server's time), sunucu_s (the server's decoding), govde_mb (the bodies sent),
// taban_govde_mb (the honest floor's bodies), en_uzun_bosluk_ms (the longest gap of a 10 ms
// timer during the count, goal < 100), satir (lines stored).
#include "benchcalistir.h"
#include "benchsunucu.h"
#include "business/bllstokfis.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "platform/platform.h"
#include "qevtestdialogservice.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <tuple>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
double saniye(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }
constexpr int kUrun = 20000;
constexpr int kDepo = 3;

QByteArray stokYaniti()
{
    Json liste = Json::array();
    for (int i = 0; i < kUrun; ++i) {
        // Every item has a stock: a third negative (surplus slip), the rest positive.
        const std::string miktar = i % 3 == 0 ? "-" + std::to_string(1 + i % 7) + ",5" : std::to_string(1 + i % 11);
        liste.push_back(Json{{"LOGICALREF", 1000 + i}, {"CODE", "STK." + std::to_string(1000 + i)},
                             {"NAME", "Ürün adı " + std::to_string(i)}, {"UNITLINEREF", 5}, {"UNITSETREF", 3},
                             {"UNITLINE_NAME", "ADET"}, {"VAT", 20.0}, {"CONVFACT1", 1.0}, {"CONVFACT2", 1.0},
                             {"OZEL_ALAN1", miktar}});
    }
    return QByteArray::fromStdString(Json{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", liste}}.dump());
}

QString g_adres;

bool hazirla(QTemporaryDir &dir)
{
    auto dirs = benchKlasorleriKur(dir.path());
    if (!QevSqlite::createAndOpenDatabase())
        return false;
    const DbStatus depo = QevSqlite::exec("insert into M_WAREHOUSE (LOGICALREF, NR, NAME) values (13, ?, 'Şube')",
                                          {kDepo});
    return depo.ok();
}

// The stored lines again, inserted raw in one transaction into a copy of the table.
double taban()
{
    sqlite3 *db = QevSqlite::handle();
    sqlite3_exec(db, "DROP TABLE IF EXISTS TABAN_SATIR; CREATE TABLE TABAN_SATIR AS SELECT * FROM M_ORDER_LINE WHERE 0",
                 nullptr, nullptr, nullptr);
    const Rows satirlar = *QevSqlite::query("select * from M_ORDER_LINE");
    std::vector<std::string> adlar;
    for (const auto &[k, v] : satirlar.front().items())
        adlar.push_back(k);
    std::string sql = "INSERT INTO TABAN_SATIR (", isaret;
    for (size_t i = 0; i < adlar.size(); ++i) {
        sql += (i ? "," : "") + QevSqlite::quoteName(adlar[i]);
        isaret += i ? ",?" : "?";
    }
    sql += ") VALUES (" + isaret + ")";
    const auto t0 = Clock::now();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    for (const Json &r : satirlar) {
        int i = 1;
        for (const auto &[k, v] : r.items()) {
            if (v.is_number_integer())
                sqlite3_bind_int64(st, i, v.get<qint64>());
            else if (v.is_number())
                sqlite3_bind_double(st, i, v.get<double>());
            else if (v.is_string())
                sqlite3_bind_text(st, i, v.get_ref<const std::string &>().c_str(), -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(st, i);
            ++i;
        }
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return saniye(t0, Clock::now());
}

// A plain form encoder: every byte but the unreserved ones as %XX, the blank as '+'.
struct FormYazici
{
    std::string out;
    // The form of each byte: its length and up to three characters.
    struct Bicim
    {
        char n, c[3];
    };
    static const std::array<Bicim, 256> &bicimler()
    {
        static const std::array<Bicim, 256> t = [] {
            std::array<Bicim, 256> r{};
            static constexpr char hex[] = "0123456789ABCDEF";
            for (int b = 0; b < 256; ++b) {
                if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-' || b == '.'
                    || b == '_' || b == '~')
                    r[size_t(b)] = {1, {char(b), 0, 0}};
                else if (b == ' ')
                    r[size_t(b)] = {1, {'+', 0, 0}};
                else
                    r[size_t(b)] = {3, {'%', hex[b >> 4], hex[b & 0xF]}};
            }
            return r;
        }();
        return t;
    }
    void ham(std::string_view t)
    {
        const auto &f = bicimler();
        const size_t bas = out.size();
        if (out.capacity() < bas + 3 * t.size())
            out.reserve(std::max(bas + 3 * t.size(), 2 * out.capacity()));
        out.resize(bas + 3 * t.size());
        char *p = out.data() + bas;
        for (const char c : t) {
            const Bicim &b = f[static_cast<unsigned char>(c)];
            p[0] = b.c[0];
            p[1] = b.c[1];
            p[2] = b.c[2];
            p += b.n;
        }
        out.resize(size_t(p - out.data()));
    }
    void metin(std::string_view t)
    {
        out += "%22";
        size_t bas = 0;
        for (size_t i = 0; i < t.size(); ++i) {
            const auto c = static_cast<unsigned char>(t[i]);
            if (c >= 0x20 && c != '"' && c != '\\')
                continue;
            ham(t.substr(bas, i - bas));
            bas = i + 1;
            char kacis[8];
            const int n = c == '"' ? std::snprintf(kacis, sizeof kacis, "\\\"")
                          : c == '\\' ? std::snprintf(kacis, sizeof kacis, "\\\\")
                                      : std::snprintf(kacis, sizeof kacis, "\\u%04x", unsigned(c));
            ham(std::string_view(kacis, size_t(n)));
        }
        ham(t.substr(bas));
        out += "%22";
    }
    // The encoded keys of the statement's columns ("NAME":), written once.
    static std::vector<std::string> anahtarlar(sqlite3_stmt *st)
    {
        std::vector<std::string> r;
        for (int i = 0, n = sqlite3_column_count(st); i < n; ++i) {
            FormYazici k;
            k.metin(sqlite3_column_name(st, i));
            k.ham(":");
            r.push_back(std::move(k.out));
        }
        return r;
    }
    // The row of the stepped statement as a JSON object of every column.
    void satir(sqlite3_stmt *st, const std::vector<std::string> &adlar)
    {
        out += "%7B";
        for (int i = 0, n = sqlite3_column_count(st); i < n; ++i) {
            if (i)
                out += "%2C";
            out += adlar[size_t(i)];
            char buf[32];
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER:
                out.append(buf, size_t(std::to_chars(buf, buf + sizeof buf, sqlite3_column_int64(st, i)).ptr - buf));
                break;
            case SQLITE_FLOAT:
                ham(std::string_view(buf, size_t(std::to_chars(buf, buf + sizeof buf, sqlite3_column_double(st, i)).ptr - buf)));
                break;
            case SQLITE_TEXT:
                metin(std::string_view(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                                       size_t(sqlite3_column_bytes(st, i))));
                break;
            default:
                out += "null";
            }
        }
        out += "%7D";
    }
};

// The honest floor's sending: for the k-th upload of the count the first k slips, each its
// header and every column of its lines (the floor's own copy of them), as one form posted
// to the double. The bodies' size in MB; `kodlama` gets the time of reading and encoding.
double slipleriGonder(const BenchSunucu &sv, QNetworkAccessManager &nam, double &kodlama)
{
    kodlama = 0;
    sqlite3 *db = QevSqlite::handle();
    std::vector<qint64> fisler;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT PK_ID FROM M_ORDER_FICHE WHERE M_TYPE = 98 ORDER BY PK_ID", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        fisler.push_back(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    sqlite3_stmt *baslik = nullptr, *satirlar = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM M_ORDER_FICHE WHERE PK_ID = ?", -1, &baslik, nullptr);
    sqlite3_prepare_v2(db, "SELECT * FROM TABAN_SATIR WHERE ORDFICHEREF = ? ORDER BY PK_ID", -1, &satirlar, nullptr);
    double mb = 0;
    FormYazici y;
    std::vector<std::string> adlar;
    for (size_t k = 1; k <= fisler.size(); ++k) {
        const auto t0 = Clock::now();
        y.out.clear();
        y.out += "sayim_fisleri=";
        y.ham("[");
        for (size_t i = 0; i < k; ++i) {
            y.ham(i ? ",{\"ORDER_FICHE\":" : "{\"ORDER_FICHE\":");
            sqlite3_bind_int64(baslik, 1, fisler[i]);
            if (sqlite3_step(baslik) == SQLITE_ROW)
                y.satir(baslik, FormYazici::anahtarlar(baslik));
            sqlite3_reset(baslik);
            y.ham(",\"ORDER_DETAILS\":[");
            sqlite3_bind_int64(satirlar, 1, fisler[i]);
            for (bool ilk = true; sqlite3_step(satirlar) == SQLITE_ROW; ilk = false) {
                if (ilk)
                    adlar = FormYazici::anahtarlar(satirlar);
                else
                    y.out += "%2C";
                y.satir(satirlar, adlar);
            }
            sqlite3_reset(satirlar);
            y.ham("]}");
        }
        y.ham("]");
        y.out += "&kaynak_depo=" + std::to_string(kDepo) + "&hedef_depo=0";
        kodlama += saniye(t0, Clock::now());
        const QByteArray govde = QByteArray::fromRawData(y.out.data(), qsizetype(y.out.size()));
        benchmark::DoNotOptimize(sv.hamPost(nam, QStringLiteral("/api/Belge/SayimGirisCikisIslemleri"), govde));
        mb += double(y.out.size()) / 1e6;
    }
    sqlite3_finalize(baslik);
    sqlite3_finalize(satirlar);
    return mb;
}

// The double's decoding of the recorded slip bodies from the `ilk`-th on (the least of
// three runs each: a run slowed by the other programs of the machine would take more out
// of a time than the server took), and their size in MB.
std::pair<double, double> sunucununCozmesi(BenchSunucu &sv, qsizetype ilk)
{
    double sunucu = 0, govde = 0;
    sv.icinde([&](RestDouble &d) {
        const QList<RestRequest> istekler = d.requestsTo(QStringLiteral("/api/Belge/SayimGirisCikisIslemleri"));
        for (qsizetype i = ilk; i < istekler.size(); ++i) {
            const RestRequest &r = istekler[i];
            double enAz = -1;
            for (int k = 0; k < 3; ++k) {
                const auto t = Clock::now();
                const RestFields alanlar = RestDouble::decodeForm(r.body);
                benchmark::DoNotOptimize(alanlar.size());
                const double s = saniye(t, Clock::now());
                enAz = enAz < 0 ? s : std::min(enAz, s);
            }
            sunucu += std::max(enAz, 0.0);
            govde += double(r.body.size()) / 1e6;
        }
    });
    return {sunucu, govde};
}

qsizetype slipIstekleri(BenchSunucu &sv)
{
    qsizetype n = 0;
    sv.icinde([&n](RestDouble &d) { n = d.requestsTo(QStringLiteral("/api/Belge/SayimGirisCikisIslemleri")).size(); });
    return n;
}

void BM_SifirSayim(benchmark::State &state)
{
    const QByteArray yanit = stokYaniti();
    BenchSunucu sv([&](RestDouble &d) {
        d.setRecordLimit(4);
        d.setDefault(QStringLiteral("/api/Malzeme/StokDepoDurum"), RestReply(200, yanit));
        d.setDefault(QStringLiteral("/api/Belge/SayimGirisCikisIslemleri"),
                     RestReply(200, R"({"Sonuc":2,"SonucMesaji":"reddedildi"})"));
    });
    QevLocalStorage depo;
    QCoro::waitFor(depo.storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(sv.adres())}}));
    QCoro::waitFor(depo.storagePersonelEkle(Json{{"ID", 7}, {"WAREHOUSE_REF", kDepo}}));

    QNetworkAccessManager nam;
    double sure = 0, bosluk = 0, govde = 0, tabanGovde = 0;
    std::vector<double> oranlar, durustOranlar, sunuculuOranlar, sureler, sunucular, tabanlar, durustTabanlar, kodlamalar, bosluklar;
    qint64 satir = 0;
    for (auto _ : state) {
        QevSqlite::exec("delete from M_ORDER_LINE");
        QevSqlite::exec("delete from M_ORDER_FICHE");
        // Each pass counts only its own bodies.
        sv.icinde([](RestDouble &d) { d.clearRequests(); });
        QevTestDialogService dialogs;
        dialogs.cevapla(kDepo);
        dialogs.cevapla(true);
        BllStokFis bll;
        BoslukOlcer olcum;
        const auto t0 = Clock::now();
        QCoro::waitFor(bll.stokSifirlamaIslemleri(nullptr));
        sure = saniye(t0, Clock::now());
        bosluk = olcum.durdur();
        satir = QevSqlite::query("select count(*) as N from M_ORDER_LINE")->front().at("N").get<qint64>();
        double sunucu = 0;
        std::tie(sunucu, govde) = sunucununCozmesi(sv, 0);
        state.PauseTiming();
        const double tabanSure = taban();
        const qsizetype programinki = slipIstekleri(sv);
        const auto t1 = Clock::now();
        double kodlama = 0;
        tabanGovde = slipleriGonder(sv, nam, kodlama);
        kodlamalar.push_back(kodlama);
        const double gonderme = saniye(t1, Clock::now());
        const double tabanSunucu = sunucununCozmesi(sv, programinki).first;
        state.ResumeTiming();
        if (satir != kUrun)
            break;
        const double durustTaban = tabanSure + std::max(gonderme - tabanSunucu, 0.0);
        oranlar.push_back((sure - sunucu) / tabanSure);
        durustOranlar.push_back((sure - sunucu) / durustTaban);
        sunuculuOranlar.push_back(sure / tabanSure);
        sureler.push_back(sure);
        sunucular.push_back(sunucu);
        tabanlar.push_back(tabanSure);
        durustTabanlar.push_back(durustTaban);
        bosluklar.push_back(bosluk);
    }
    if (satir != kUrun) {
        state.SkipWithError("the count stored the wrong number of lines");
        return;
    }
    state.counters["x_floor"] = medyan(oranlar);
    state.counters["x_honest"] = medyan(durustOranlar);
    state.counters["hedef"] = 3;
    state.counters["x_floor_sunuculu"] = medyan(sunuculuOranlar);
    state.counters["sayim_s"] = medyan(sureler);
    state.counters["sunucu_s"] = medyan(sunucular);
    state.counters["taban_s"] = medyan(tabanlar);
    state.counters["durust_taban_s"] = medyan(durustTabanlar);
    state.counters["taban_kodlama_s"] = medyan(kodlamalar);
    state.counters["en_uzun_bosluk_ms"] = *std::max_element(bosluklar.begin(), bosluklar.end());
    state.counters["en_uzun_bosluk_ms_siniri"] = 100;
    state.counters["govde_mb"] = govde;
    state.counters["taban_govde_mb"] = tabanGovde;
    state.counters["satir"] = double(satir);
}
BENCHMARK(BM_SifirSayim)->Iterations(3)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv) { return benchCalistir(argc, argv, hazirla); }
