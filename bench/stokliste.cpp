// The item list's keystroke path over a real company's tables (200,000 items, 300,000
// units; see gercekveri.h) at the row limits 100 and 2,000: what one Enter in the search
// field costs on the shown screen, against the search alone (`BllViewStokKarti::stokAra`
// with the same conditions) and against the quickest of the search's statements run with
// raw sqlite3 calls in the same run, every column of every row read (the floor of
// bench/stokarama).
//
// The keystrokes follow a clerk's typing (see durumlar): what the screen keeps from one
// list to the next is only what the list before would have left. The text is typed, and
// the field shows it, before the Enter comes: the field's own painting is not the Enter's.
//
// Counters:
// - `model_orani` the keystroke path / the search alone: from the Enter until the list's
//   body begins to paint the new content: the search with the filter's further
//   conditions, the grouping under the items, the sort of the stored code (names), the
//   list model's new content and its rows laid out (goal: 1.3 at 100 rows, 1.5 at 2,000);
// - `ekran_orani` the same with that painting added (until the body's first painting of
//   the new content has ended);
// - `model_orani_esli`, `ekran_orani_esli` the same two against the search alone timed
//   again in the same iterations, between the screen's Enters (`esli_arama_ms`), as the
//   search alone is timed above: the search before it untimed, the rows freed after;
// - `cizim_ms` the painting and what follows it in its turn;
// - `taban_orani` the screen's path with the painting / the floor;
// - `en_uzun_durak_ms` the longest the event loop was held (10 ms timer) while the path
//   ran and while the list was then scrolled to its end;
// - `kaydirma_ms` the scroll to the end alone.
#include "benchcalistir.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/baserepository.h"
#include "classes/qevdeployment.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "classes/trigramindeksi.h"
#include "gercekveri.h"
#include "pages/stok/stoklisteback.h"
#include "pages/stok/stoklistepage.h"
#include "platform/platform.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwtextcontroller.h"

#include <QApplication>
#include <QCoroTask>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <sqlite3.h>

namespace {

bool hazirla(QTemporaryDir &dir)
{
    auto dirs = benchKlasorleriKur(dir.path());
    if (!benchDagitimiYaz())
        return false;
    if (!QevSqlite::createAndOpenDatabase())
        return false;
    if (!gercek::urunlerVeCariler(QevSqlite::handle()))
        return false;
    if (!TrigramIndeksi::hepsiniGuncelle())
        return false;
    if (!QCoro::waitFor(BllViewStokKarti().createStokKartiView(true)))
        return false;
    // The list sorts by name, as a clerk who chose "adi_a_z" sees it.
    QevLocalStorage().setSiralama(QStringLiteral("stok"), 3);
    return true;
}

// The filter of the keystrokes: items with at least one piece left.
Json filtre()
{
    Json f = StokListeBack::varsayilanFiltre();
    f["MIKTAR"] = 1;
    f["OPERATOR"] = 2;
    return f;
}

// A clerk's typing: the list of no text, "ka" and Enter, one more letter and Enter, the
// field cleared and Enter, and so on. Each case's text follows the text before it in
// that order (`once`), and the list shows that text's hits when the case's Enter comes.
struct Durum
{
    std::string ad;
    QString metin;
    QString once;
};
const std::vector<Durum> &durumlar()
{
    static const std::vector<Durum> d = {{"bos", QString(), QStringLiteral("kal")},
                                         {"kisa", QStringLiteral("ka"), QString()},
                                         {"uc_harf", QStringLiteral("kal"), QStringLiteral("ka")}};
    return d;
}

std::map<std::string, double> g_taban;  // case/limit -> raw pass of the quickest statement, ns
std::map<std::string, double> g_stokAra; // case/limit -> the search alone, ns

void limitKoy(int n) { Static::ayarlarJson()["LIST_AMOUNT"] = n; }

double hamGecis(const std::string &sql, const DbParams &params, int tekrar)
{
    sqlite3_stmt *st = nullptr;
    if (sql.empty() || sqlite3_prepare_v2(QevSqlite::handle(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        return 0;
    double toplam = 0;
    for (int t = 0; t < tekrar; ++t) {
        const auto t0 = std::chrono::steady_clock::now();
        for (size_t i = 0; i < params.size(); ++i) {
            const Json &p = params[i];
            if (p.is_string()) {
                const std::string s = p.get<std::string>();
                sqlite3_bind_text(st, int(i + 1), s.c_str(), int(s.size()), SQLITE_TRANSIENT);
            } else if (p.is_number_integer()) {
                sqlite3_bind_int64(st, int(i + 1), p.get<qint64>());
            } else if (p.is_number()) {
                sqlite3_bind_double(st, int(i + 1), p.get<double>());
            }
        }
        size_t bayt = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                bayt += size_t(sqlite3_column_bytes(st, c));
        sqlite3_reset(st);
        benchmark::DoNotOptimize(bayt);
        toplam += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }
    sqlite3_finalize(st);
    return toplam / tekrar;
}

void tabanOlc(benchmark::State &state, const Durum &d, int limit)
{
    limitKoy(limit);
    BllViewStokKarti repo;
    const StokAraEkKosul ek = StokListeBack::ekKosullar(filtre(), {}, std::nullopt);
    auto q = repo.stokAraKatliSorgulari(d.metin, ek, -1, {});
    if (!q) {
        state.SkipWithError("the statements could not be made");
        return;
    }
    double enAz = 0;
    for (auto _ : state) {
        double ns = 0;
        for (const auto &[sql, deger] : {std::pair{q->sirali, q->siraliDegerler}, std::pair{q->adaydan, q->adayDegerleri},
                                         std::pair{q->dizinden, q->dizindenDegerleri}}) {
            const double t = hamGecis(sql, deger, 1);
            if (t > 0 && (ns == 0 || t < ns))
                ns = t;
        }
        enAz = enAz == 0 ? ns : std::min(enAz, ns);
    }
    const std::string k = d.ad + "/" + std::to_string(limit);
    g_taban[k] = enAz;
    state.counters["taban_ms"] = enAz / 1e6;
}

// The search alone of the case's text, after the search of the text before it (untimed; the
// benchmark's own clock paused for it when `saat` is given), in ns.
double yalnizArama(const BllViewStokKarti &repo, const StokAraEkKosul &ek, const Durum &d,
                   benchmark::State *saat = nullptr, size_t *satir = nullptr)
{
    if (saat)
        saat->PauseTiming();
    benchmark::DoNotOptimize(repo.stokAra(d.once, ek, -1));
    if (saat)
        saat->ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    auto rows = repo.stokAra(d.metin, ek, -1);
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    if (satir)
        *satir = rows ? rows->size() : 0;
    return ns;
}

void stokAraOlc(benchmark::State &state, const Durum &d, int limit)
{
    limitKoy(limit);
    BllViewStokKarti repo;
    const StokAraEkKosul ek = StokListeBack::ekKosullar(filtre(), {}, std::nullopt);
    double toplam = 0;
    size_t satir = 0;
    for (auto _ : state)
        toplam += yalnizArama(repo, ek, d, &state, &satir);
    const double ns = state.iterations() ? toplam / double(state.iterations()) : 0;
    const std::string k = d.ad + "/" + std::to_string(limit);
    g_stokAra[k] = ns;
    state.counters["satir"] = double(satir);
    state.counters["arama_ms"] = ns / 1e6;
    if (g_taban[k] > 0)
        state.counters["taban_orani"] = ns / g_taban[k];
}

// Counts the paintings of the list's body that show rows (or an empty list), and when the
// last began: a painting before the list has laid out its rows shows none.
struct CizimSayaci : QObject
{
    QwModelListesi *liste = nullptr;
    int n = 0;
    std::chrono::steady_clock::time_point baslangic;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::Paint)
            return false;
        // The time is taken first: the check below is the benchmark's, not the screen's.
        const auto simdi = std::chrono::steady_clock::now();
        if (liste->satirSayisi() == 0 || liste->indexAt(QPoint(1, 1)).isValid()) {
            ++n;
            baslangic = simdi;
        }
        return false;
    }
};

void ekranOlc(benchmark::State &state, const Durum &d, int limit)
{
    limitKoy(limit);
    StokListeArgumanlari a;
    a.onlineArama = false;
    a.filtreParametreleri = filtre();
    StokListePage sayfa(a);
    sayfa.resize(480, 800);
    sayfa.show();
    QCoreApplication::processEvents();
    // The new content is shown once the body has painted it.
    QwModelListesi *liste = sayfa.liste();
    CizimSayaci cizimler;
    cizimler.liste = liste;
    liste->viewport()->installEventFilter(&cizimler);
    double toplam = 0, model = 0, kaydirma = 0, durak = 0, yalniz = 0;
    // The search alone again, in the same iterations as the screen: a machine that runs
    // faster or slower for a while does so for both.
    BllViewStokKarti repo;
    const StokAraEkKosul ek = StokListeBack::ekKosullar(filtre(), {}, std::nullopt);
    auto ara = [&](const QString &metin) {
        sayfa.aramaMetni()->setText(metin);
        const int once = cizimler.n;
        QCoro::waitFor(sayfa.stokAra(false));
        for (int i = 0; i < 400 && cizimler.n == once; ++i)
            QCoreApplication::processEvents();
    };
    for (auto _ : state) {
        // The Enter before, not measured: its list is on the screen when the case's comes,
        // and what the screen does once it is shown is done (the clerk reads the list).
        state.PauseTiming();
        yalniz += yalnizArama(repo, ek, d);
        ara(d.once);
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        // The clerk types the text: the field shows it before the Enter.
        sayfa.aramaMetni()->setText(d.metin);
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        state.ResumeTiming();
        BoslukOlcer olcer;
        const auto t0 = std::chrono::steady_clock::now();
        const int once = cizimler.n;
        QCoro::waitFor(sayfa.stokAra(false));
        for (int i = 0; i < 400 && cizimler.n == once; ++i)
            QCoreApplication::processEvents();
        const auto t1 = std::chrono::steady_clock::now();
        model += std::chrono::duration<double, std::nano>((cizimler.n == once ? t1 : cizimler.baslangic) - t0).count();
        // Scrolled to the end: the rows are laid out a part per turn and painted as they
        // come into view.
        QScrollBar *c = liste->verticalScrollBar();
        const int n = liste->satirSayisi();
        for (int i = 0; i < 400 && n > 0; ++i) {
            c->setValue(c->maximum());
            QCoreApplication::processEvents();
            const QRect son = liste->satirAlani(n - 1);
            if (!son.isEmpty() && son.intersects(liste->viewport()->rect()))
                break;
        }
        const auto t2 = std::chrono::steady_clock::now();
        durak = std::max(durak, olcer.durdur());
        toplam += std::chrono::duration<double, std::nano>(t1 - t0).count();
        kaydirma += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    const double n = state.iterations() ? double(state.iterations()) : 1;
    const std::string k = d.ad + "/" + std::to_string(limit);
    state.counters["girdi"] = double(sayfa.liste()->satirSayisi());
    state.counters["arama_ms"] = toplam / n / 1e6;
    state.counters["cizim_ms"] = (toplam - model) / n / 1e6;
    state.counters["kaydirma_ms"] = kaydirma / n / 1e6;
    state.counters["en_uzun_durak_ms"] = durak;
    if (g_stokAra[k] > 0) {
        state.counters["ekran_orani"] = toplam / n / g_stokAra[k];
        state.counters["model_orani"] = model / n / g_stokAra[k];
    }
    if (g_taban[k] > 0)
        state.counters["taban_orani"] = toplam / n / g_taban[k];
    if (yalniz > 0) {
        state.counters["esli_arama_ms"] = yalniz / n / 1e6;
        state.counters["model_orani_esli"] = model / yalniz;
        state.counters["ekran_orani_esli"] = toplam / yalniz;
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The heap kept as the program keeps it.
    BellekAyari::uygula();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid() || !hazirla(dir)) {
        std::fprintf(stderr, "the benchmark database could not be prepared\n");
        return 1;
    }
    for (const int limit : {100, 2000})
        for (const Durum &d : durumlar()) {
            const std::string ek = d.ad + "/" + std::to_string(limit);
            benchmark::RegisterBenchmark(("BM_Taban/" + ek).c_str(), [d, limit](benchmark::State &s) { tabanOlc(s, d, limit); })
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_StokAra/" + ek).c_str(),
                                         [d, limit](benchmark::State &s) { stokAraOlc(s, d, limit); })
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_Ekran/" + ek).c_str(), [d, limit](benchmark::State &s) { ekranOlc(s, d, limit); })
                ->Unit(benchmark::kMillisecond);
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QevSqlite::closeDatabase();
    return 0;
}
