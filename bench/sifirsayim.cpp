// A market books a warehouse of 20,000 items to zero: the warehouse chosen and confirmed,
// its stock read from the REST double (in a thread of its own, its reply prepared, so the
// server's time is not the client's), every stock added as a count line under the working
// list, then the surplus and the deficit slip made and their bodies uploaded (the double
// refuses them, so the slips and lines stay to be counted).
// Its floor, measured in the same run: the same lines, as stored, inserted with one prepared
// sqlite3 statement in one transaction into a table of the same columns.
// The server's own time is taken out of the count's: once a slip's body is in, the double
// decodes its form (seconds for a body of a hundred megabytes) while the client only waits
// for the answer. That decoding is done again on the recorded bodies after the count (the
// least time of three runs) and its time subtracted; the double reading the body as it
// comes is left in the count.
// The count runs three times, each pass followed at once by its floor on the same database
// (the machine's load moves both alike): each ratio is a pass against its own floor, the
// counters the middle of the three.
// Counters: x_floor (count time less the server's / floor time, goal <= 3), x_floor_sunuculu
// (with the server's time), sunucu_s (the server's decoding), govde_mb (the bodies sent), en_uzun_bosluk_ms (the longest
// gap of a 10 ms timer during the count, goal < 100), satir (lines stored).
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
#include <chrono>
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

    double sure = 0, tabanSure = 0, bosluk = 0, sunucu = 0, govde = 0;
    std::vector<double> oranlar, sunuculuOranlar, sureler, sunucular, tabanlar, bosluklar;
    qint64 satir = 0;
    for (auto _ : state) {
        QevSqlite::exec("delete from M_ORDER_LINE");
        QevSqlite::exec("delete from M_ORDER_FICHE");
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
        sunucu = 0;
        govde = 0;
        sv.icinde([&sunucu, &govde](RestDouble &d) {
            for (const RestRequest &r : d.requestsTo(QStringLiteral("/api/Belge/SayimGirisCikisIslemleri"))) {
                // The least of three runs: a run slowed by the other programs of the machine
                // would take more out of the count than the server took.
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
        state.PauseTiming();
        tabanSure = taban();
        state.ResumeTiming();
        if (satir != kUrun)
            break;
        oranlar.push_back((sure - sunucu) / tabanSure);
        sunuculuOranlar.push_back(sure / tabanSure);
        sureler.push_back(sure);
        sunucular.push_back(sunucu);
        tabanlar.push_back(tabanSure);
        bosluklar.push_back(bosluk);
    }
    if (satir != kUrun) {
        state.SkipWithError("the count stored the wrong number of lines");
        return;
    }
    state.counters["x_floor"] = medyan(oranlar);
    state.counters["hedef"] = 3;
    state.counters["x_floor_sunuculu"] = medyan(sunuculuOranlar);
    state.counters["sayim_s"] = medyan(sureler);
    state.counters["sunucu_s"] = medyan(sunucular);
    state.counters["taban_s"] = medyan(tabanlar);
    state.counters["en_uzun_bosluk_ms"] = *std::max_element(bosluklar.begin(), bosluklar.end());
    state.counters["en_uzun_bosluk_ms_siniri"] = 100;
    state.counters["govde_mb"] = govde;
    state.counters["satir"] = double(satir);
}
BENCHMARK(BM_SifirSayim)->Iterations(3)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv) { return benchCalistir(argc, argv, hazirla); }
