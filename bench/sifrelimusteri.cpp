// The customers under the field cipher (`SIFRELEME_KULLAN`) at sign-in and in the keystroke
// search, at 20,000 and 100,000 cards, every one with its fifteen fields enciphered as the
// server sends them.
//
// `BM_Giris`: the sign-in's step (`OrtakNative::musterilerinSifresiniCoz`, the search index
// made on workers) with the window's event loop running. `giris_ms` is what it adds to the
// sign-in (goal 300 at most, `giris_ms_siniri`), `en_uzun_bosluk_ms` the longest gap of a
// 10 ms timer meanwhile (goal under 100), `bellek_MB` the largest growth of the resident
// memory while it runs and the index kept (goal 60 at most). Its floor `BM_Taban`, measured
// in the same run, is the unavoidable work done raw on one thread: the key and the title of
// every card read with sqlite3 and each title deciphered once; `taban_orani` is the step
// against it (no goal: the step runs in parallel parts).
//
// `BM_Arama`: `BllCariKart::cariAra` as the customer list calls it at a keystroke, for a
// text few cards hold, a common text, one letter and a text no card holds, with the row
// limit of 100; `arama_ms` a search (goal 10 at most, `arama_ms_siniri`), `satir` its rows.
// Also one and two letters that one card in 4,000 holds, and two letters none holds (the
// index's pairs of characters answer those). `BM_AramaTaban` is the floor of each search:
// the cards it gives read whole by their keys and deciphered, raw; `taban_orani` the
// search against it.
#include "benchcalistir.h"
#include "business/bllcarikart.h"
#include "classes/ortaknative.h"
#include "classes/qevalansifreleyici.h"
#include "classes/qevsqlite.h"
#include "classes/sifrelimusteridizini.h"
#include "classes/static.h"

#include <QCoroTask>
#include <map>

namespace {

using Clock = std::chrono::steady_clock;
double g_tabanMs = 0;

const char *const kAdlar[] = {"Öztürk", "Yılmaz", "Kaya", "Demir", "Şahin", "Çelik", "Yıldız", "Aydın", "Özdemir", "Arslan",
                              "Doğan", "Kılıç", "Aslan", "Çetin", "Kara", "Koç", "Kurt", "Özkan", "Şimşek", "Polat"};
const char *const kIsler[] = {"GIDA", "İNŞAAT", "TEKSTİL", "Ticaret", "Otomotiv", "Kırtasiye", "Mobilya", "Züccaciye"};

// Cards up to `n`, each field of the fifteen enciphered (a title like "Öztürk GIDA Ltd.
// Şti. 1234"), in one transaction of raw statements.
bool kartlariTamamla(int n)
{
    sqlite3 *db = QevSqlite::handle();
    const int var = int(QevSqlite::query("SELECT count(*) AS n FROM M_CLCARD").valueOr({}).at(0).at("n").get<qint64>());
    if (var >= n)
        return true;
    const QevAlanSifreleyici s = QevAlanSifreleyici::cihazSifreleyici();
    std::string sql = "INSERT INTO M_CLCARD (LOGICALREF, CODE, CITY, TOWN, DEBIT, CREDIT, ACTIVE";
    for (const char *alan : OrtakNative::sifreliMusteriAlanlari())
        sql += std::string(", ") + alan;
    sql += ") VALUES (?, ?, ?, ?, ?, 0, 0";
    for (size_t i = 0; i < OrtakNative::sifreliMusteriAlanlari().size(); ++i)
        sql += ", ?";
    sql += ")";
    sqlite3_stmt *st = nullptr;
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        return false;
    bool ok = true;
    for (int i = var + 1; ok && i <= n; ++i) {
        const QString ad = QString::fromUtf8(kAdlar[i % 20]);
        const QString is = QString::fromUtf8(kIsler[(i / 20) % 8]);
        // One card in 4,000 holds letters no other one holds ("f", "fj").
        const QString unvan = QStringLiteral("%1 %2 Ltd. Şti. %3%4").arg(ad, is).arg(i).arg(QLatin1String(i % 4000 ? "" : " Fjord"));
        sqlite3_bind_int(st, 1, i);
        const std::string kod = "120." + std::to_string(i);
        sqlite3_bind_text(st, 2, kod.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, "İSTANBUL", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 4, "KADIKÖY", -1, SQLITE_STATIC);
        sqlite3_bind_double(st, 5, double(i % 997));
        int k = 6;
        for (const char *alan : OrtakNative::sifreliMusteriAlanlari()) {
            const QString acik = std::string_view(alan) == "DEFINITION_" ? unvan : QStringLiteral("%1 %2").arg(QLatin1String(alan), ad);
            const std::string sifreli = s.sifrele(acik).toStdString();
            sqlite3_bind_text(st, k++, sifreli.c_str(), int(sifreli.size()), SQLITE_TRANSIENT);
        }
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    return ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool hazirla(QTemporaryDir &dir)
{
    auto dirs = benchKlasorleriKur(dir.path());
    QFile f(QevDeployment::dosyaYolu());
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(R"({"YEREL_DEPO_ANAHTARI":"dGVzdC1vbmx5LWtleS1kby1ub3QtZGVwbG95LTMyYnk=",)"
            R"("CIHAZ_SIFRELEME_ANAHTARI":"TESTONLYdeviceCipherKey32chars!!"})");
    f.close();
    QevDeployment::yukle();
    if (!QevSqlite::createAndOpenDatabase() || !QevAlanSifreleyici::cihazSifreleyici().hazir())
        return false;
    Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = true;
    Static::ayarlarJson()["LIST_AMOUNT"] = 100;
    return true;
}

void BM_Taban(benchmark::State &state)
{
    if (!kartlariTamamla(int(state.range(0)))) {
        state.SkipWithError("the cards could not be written");
        return;
    }
    const QevAlanSifreleyici s = QevAlanSifreleyici::cihazSifreleyici();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(qPrintable(QevSqlite::databasePath()), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("no raw connection");
        return;
    }
    double toplam = 0;
    size_t bayt = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT PK_ID, DEFINITION_ FROM M_CLCARD", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
            bayt += size_t(sqlite3_column_int64(st, 0)) +
                    size_t(s.sifrecoz(QString::fromUtf8(t, sqlite3_column_bytes(st, 1))).size());
        }
        sqlite3_finalize(st);
        toplam += msArasi(t0, Clock::now());
    }
    benchmark::DoNotOptimize(bayt);
    sqlite3_close(db);
    g_tabanMs = toplam / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["taban_ms"] = g_tabanMs;
}

void BM_Giris(benchmark::State &state)
{
    if (!kartlariTamamla(int(state.range(0)))) {
        state.SkipWithError("the cards could not be written");
        return;
    }
    double toplam = 0, enUzun = 0, artis = 0;
    for (auto _ : state) {
        SifreliMusteriDizini::etkin().reset();
        BellekTepesi bellek;
        BoslukOlcer olcer;
        const auto t0 = Clock::now();
        OrtakNative native;
        const bool ok = QCoro::waitFor(native.musterilerinSifresiniCoz());
        toplam += msArasi(t0, Clock::now());
        enUzun = std::max(enUzun, olcer.durdur());
        artis = std::max(artis, bellek.durdur());
        if (!ok || !SifreliMusteriDizini::etkin() || SifreliMusteriDizini::etkin()->boyut() != size_t(state.range(0))) {
            state.SkipWithError("the index was not made whole");
            break;
        }
    }
    const double ort = toplam / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["giris_ms"] = ort;
    state.counters["giris_ms_siniri"] = 300;
    if (g_tabanMs > 0)
        state.counters["taban_orani"] = ort / g_tabanMs;
    state.counters["en_uzun_bosluk_ms"] = enUzun;
    state.counters["en_uzun_bosluk_ms_siniri"] = 100;
    state.counters["bellek_MB"] = artis;
    state.counters["bellek_MB_siniri"] = 60;
    if (SifreliMusteriDizini::etkin())
        state.counters["dizin_MB"] = double(SifreliMusteriDizini::etkin()->bellek()) / 1e6;
}

// The index made straight on this thread, without the sign-in's worker and event loop.
void BM_Kur(benchmark::State &state)
{
    const QevAlanSifreleyici s = QevAlanSifreleyici::cihazSifreleyici();
    size_t n = 0;
    for (auto _ : state) {
        auto dizin = SifreliMusteriDizini::kur(s);
        n = dizin ? (*dizin)->boyut() : 0;
    }
    state.counters["kart"] = double(n);
}

// The floor of a search: what it cannot do without, raw on this thread: the cards the
// search gives read whole by their keys and their fifteen fields deciphered.
std::map<std::string, double> g_aramaTabanMs;

void BM_AramaTaban(benchmark::State &state, const char *metin)
{
    if (!SifreliMusteriDizini::etkin() || SifreliMusteriDizini::etkin()->boyut() != size_t(state.range(0))) {
        state.SkipWithError("no index of this size (BM_Giris runs first)");
        return;
    }
    std::string liste = "[";
    for (const qint64 k : SifreliMusteriDizini::etkin()->ara(QString::fromUtf8(metin), 100))
        liste += (liste.size() > 1 ? "," : "") + std::to_string(k);
    liste += "]";
    const QevAlanSifreleyici s = QevAlanSifreleyici::cihazSifreleyici();
    sqlite3 *db = QevSqlite::handle();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM M_CLCARD WHERE PK_ID IN (SELECT value FROM json_each(?))", -1, &st, nullptr);
    std::vector<int> sifreli;
    for (int c = 0; st && c < sqlite3_column_count(st); ++c)
        for (const char *alan : OrtakNative::sifreliMusteriAlanlari())
            if (std::string_view(sqlite3_column_name(st, c)) == alan)
                sifreli.push_back(c);
    double toplam = 0;
    size_t bayt = 0, satir = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        sqlite3_bind_text(st, 1, liste.c_str(), int(liste.size()), SQLITE_STATIC);
        satir = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            bayt += hamSutunlariOku(st);
            for (const int c : sifreli)
                bayt += size_t(s.sifrecoz(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                                                            sqlite3_column_bytes(st, c)))
                                   .size());
            ++satir;
        }
        sqlite3_reset(st);
        toplam += msArasi(t0, Clock::now());
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(bayt);
    const double ms = toplam / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    g_aramaTabanMs[std::string(metin) + std::to_string(state.range(0))] = ms;
    state.counters["taban_ms"] = ms;
    state.counters["satir"] = double(satir);
}

void BM_Arama(benchmark::State &state, const char *metin)
{
    if (!SifreliMusteriDizini::etkin() || SifreliMusteriDizini::etkin()->boyut() != size_t(state.range(0))) {
        state.SkipWithError("no index of this size (BM_Giris runs first)");
        return;
    }
    const QString aranan = QString::fromUtf8(metin);
    size_t satir = 0;
    double toplam = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const Rows rows = BllCariKart().cariAra(aranan);
        toplam += msArasi(t0, Clock::now());
        satir = rows.size();
    }
    state.counters["arama_ms"] = toplam / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["arama_ms_siniri"] = 10;
    state.counters["satir"] = double(satir);
    if (const double taban = g_aramaTabanMs[std::string(metin) + std::to_string(state.range(0))]; taban > 0)
        state.counters["taban_orani"] = state.counters["arama_ms"] / taban;
}

void kaydet(int n)
{
    benchmark::RegisterBenchmark("BM_Taban", BM_Taban)->Arg(n)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("BM_Giris", BM_Giris)->Arg(n)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("BM_Kur", BM_Kur)->Arg(n)->Unit(benchmark::kMillisecond)->Iterations(3);
    for (const auto &[ad, metin] :
         {std::pair{"az", "Kara Kırtasiye Ltd. Şti. 1234"}, std::pair{"yaygin", "gıda"}, std::pair{"tek_harf", "ş"},
          std::pair{"yok", "qwxz"}, std::pair{"az_tek_harf", "f"}, std::pair{"az_iki_harf", "fj"},
          std::pair{"yok_iki_harf", "qw"}}) {
        benchmark::RegisterBenchmark((std::string("BM_AramaTaban/") + ad).c_str(), BM_AramaTaban, metin)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
        benchmark::RegisterBenchmark((std::string("BM_Arama/") + ad).c_str(), BM_Arama, metin)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
    }
}

} // namespace

int main(int argc, char **argv)
{
    return benchCalistir(argc, argv, hazirla, [] {
        kaydet(20000);
        kaydet(100000);
    });
}
