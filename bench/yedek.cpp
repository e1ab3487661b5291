// The database backup of a real company: 100,000 items with 250,000 unit links and
// 300,000 price-list rows and 20,000 customers, every row as wide as its table (the
// tables the first synchronisation fills), copied by the backup of the settings screen
// (SQLite's backup interface from a connection of its own, in steps on a worker thread)
// while the window's event loop runs.
// Its floor, measured in the same run: a plain copy of the same file (read and write in
// 4 MB blocks, then fsync), after the log has been checkpointed into it.
// Counters: x_floor (backup time / copy time, goal <= 1.5), en_uzun_bosluk_ms (the longest
// gap between two ticks of a 10 ms timer during the backup, goal < 100), db_MB.
#include "benchcalistir.h"
#include "classes/qevascii.h"
#include "classes/qevdeployment.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/qevveritabaniyedegi.h"
#include "platform/platform.h"
#include "platform/standarddirectories.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <qcorotask.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
double saniye(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

QTemporaryDir &kok()
{
    static QTemporaryDir d;
    return d;
}

// The columns of a table but its key: {name, 0 text / 1 integer / 2 real}.
std::vector<std::pair<std::string, int>> sutunlar(const std::string &tablo)
{
    std::vector<std::pair<std::string, int>> s;
    auto rows = QevSqlite::query("SELECT name, type FROM pragma_table_info(?)", {tablo});
    for (const Json &r : *rows) {
        const std::string ad = r.at("name").get<std::string>();
        const std::string tip = Ascii::lowered(r.at("type").get<std::string>());
        if (ad == "PK_ID")
            continue;
        s.push_back({ad, tip.find("int") != std::string::npos ? 1
                         : tip.find("double") != std::string::npos || tip.find("real") != std::string::npos ? 2
                                                                                                            : 0});
    }
    return s;
}

void doldur(sqlite3 *db, const std::string &tablo, int n)
{
    const auto s = sutunlar(tablo);
    std::string sql = "INSERT INTO " + tablo + " (";
    std::string yer;
    for (size_t i = 0; i < s.size(); ++i) {
        sql += (i ? "," : "") + QevSqlite::quoteName(s[i].first);
        yer += i ? ",?" : "?";
    }
    sql += ") VALUES (" + yer + ")";
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    char metin[64];
    for (int r = 1; r <= n; ++r) {
        for (size_t i = 0; i < s.size(); ++i) {
            const int k = int(i + 1);
            if (s[i].second == 1)
                sqlite3_bind_int64(st, k, r * 7 + int(i));
            else if (s[i].second == 2)
                sqlite3_bind_double(st, k, r * 1.25 + double(i));
            else {
                const int len = snprintf(metin, sizeof metin, "%s-%08d-%s", s[i].first.c_str(), r, "abcdefghijklmnop");
                sqlite3_bind_text(st, k, metin, std::min(len, int(sizeof metin) - 1), SQLITE_TRANSIENT);
            }
        }
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

// The company's database, made once.
QString &veritabani()
{
    static QString yol;
    if (!yol.isEmpty())
        return yol;
    auto d = benchKlasorleriKur(kok().path() + QStringLiteral("/m"));
    QFile f(QevDeployment::dosyaYolu());
    f.open(QIODevice::WriteOnly);
    f.write(R"({"YEREL_DEPO_ANAHTARI":"dGVzdC1vbmx5LWtleS1kby1ub3QtZGVwbG95LTMyYnk="})");
    f.close();
    QevDeployment::yukle();
    QevSqlite::createAndOpenDatabase();
    sqlite3 *db = QevSqlite::handle();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    doldur(db, "M_ITEMS", 100000);
    doldur(db, "M_ITEM_UNIT", 250000);
    doldur(db, "M_ITEM_PRICE_LIST", 300000);
    doldur(db, "M_CLCARD", 20000);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    yol = QevVeritabaniYedegi::acikVeritabaniDosyasi();
    return yol;
}

double duzKopya(const QString &kaynak, const QString &hedef)
{
    const auto t0 = Clock::now();
    QFile k(kaynak), h(hedef);
    k.open(QIODevice::ReadOnly);
    h.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QByteArray blok(4 << 20, Qt::Uninitialized);
    for (qint64 n; (n = k.read(blok.data(), blok.size())) > 0;)
        h.write(blok.constData(), n);
    h.flush();
    ::fsync(h.handle());
    h.close();
    return saniye(t0, Clock::now());
}

void BM_Yedek(benchmark::State &state)
{
    const QString kaynak = veritabani();
    const QString hedef = kok().path() + QStringLiteral("/yedek.db");
    double sure = 0, taban = 0, bosluk = 0;
    bool hata = false;
    for (auto _ : state) {
        taban = duzKopya(kaynak, kok().path() + QStringLiteral("/duz.db"));
        QFile::remove(hedef);
        BoslukOlcer olcum;
        const auto t0 = Clock::now();
        const DbStatus s = QCoro::waitFor(QevVeritabaniYedegi::yedekle(hedef));
        sure = saniye(t0, Clock::now());
        bosluk = olcum.durdur();
        hata = !s.ok() || QFileInfo(hedef).size() < QFileInfo(kaynak).size() / 2;
    }
    if (hata)
        state.SkipWithError("the backup failed");
    state.counters["x_floor"] = sure / taban;
    state.counters["hedef"] = 1.5;
    state.counters["yedek_s"] = sure;
    state.counters["kopya_s"] = taban;
    state.counters["db_MB"] = double(QFileInfo(kaynak).size()) / 1e6;
    state.counters["en_uzun_bosluk_ms"] = bosluk;
    state.counters["en_uzun_bosluk_ms_siniri"] = 100;
}
BENCHMARK(BM_Yedek)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
