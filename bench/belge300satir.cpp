// A 300-line document as the point of sale handles it on every change: the program's
// line totals (the lines read into their records, each priced by the line formula and
// given its amounts, the totals and VAT groups summed) and the totals with every line
// encoded as the text the customer display gets.
// The database is of real size, with a salesman's history: 200,000 items, 20,000
// customers and 300,000 lines of 3,000 earlier documents (bench/gercekveri.h).
// The floor does the same work raw in the same run: the rows read with sqlite3 calls
// (every column of every row), priced by the same formula, the same totals summed and the
// same text written straight from the columns; the full pass reports its time as
// `taban_orani` against it (goal: 3 at most, and `gecis_ms` under 10). `BM_SadeceOkuma`
// is the raw read alone. `BM_RozetSayimi` is the home screen's badge recount on the same
// database (goal: under 5 ms).
// The document editor over the same document (opened as the stored document it is):
// `BM_EditorYenidenYukleme` is its reload of the 300 lines with their totals and order,
// reported as `okuma_orani` against the raw read (goal: 1.5 at most);
// `BM_EditorEkleYukleCiz` adds one item, reloads and redraws the list, reporting the
// longest gap of a 10 ms timer meanwhile as `en_uzun_bosluk_ms` (goal: under 100);
// `BM_EditorCiz` is the redraw of the 300 rows alone (rows are kept between drawings),
// `BM_EditorAcilis` the opening until every row is there, with the time to the first
// drawing (`ilk_cizim_ms`) and the longest timer gap meanwhile (goal: under 100).
#include "benchcalistir.h"
#include "business/bllsiparisbaslik.h"
#include "business/bllsiparisdetay.h"
#include "business/blltahsilatodeme.h"
#include "business/view/bllviewsiparisdetay.h"
#include "business/view/bllviewstokkarti.h"
#include "pages/fatura_fis/faturafisdurumu.h"
#include "pages/fatura_fis/faturafisislemleripage.h"
#include "pages/fatura_fis/faturafissatirlistesi.h"
#include "classes/baserepository.h"
#include "classes/ortak.h"
#include "classes/qevkayitokuyucu.h"
#include "classes/qevsqlite.h"
#include "models/line_details.h"
#include "models/m_order_line.h"
#include "platform/platform.h"
#include "platform/standarddirectories.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <qcorotask.h>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <map>
#include <optional>
#include <cstdio>
#include <sqlite3.h>

#include "gercekveri.h"

namespace {
constexpr int kSatir = 300;
// The document being handled comes after the history's.
constexpr qint64 kBaslik = gercek::kGecmisBelge + 1;
double g_tabanNs = 0; // one floor pass, in nanoseconds
double g_okumaNs = 0; // one raw read of the lines, in nanoseconds
// The item the editor adds: not on the document.
constexpr int kEklenenUrun = 5000;

bool hazirla(QTemporaryDir &dir)
{
    auto dirs = benchKlasorleriKur(dir.path());
    if (!QevSqlite::createAndOpenDatabase() || !gercek::urunlerVeCariler(QevSqlite::handle()) ||
        !gercek::gecmisBelgeler(QevSqlite::handle()) || !QCoro::waitFor(BllViewStokKarti().createStokKartiView(false)))
        return false;
    std::vector<Json> rows;
    for (int i = 0; i < kSatir; ++i) {
        M_ORDER_LINE l;
        l.set("ORDFICHEREF", kBaslik);
        l.set("STOCKREF", 1000 + i);
        l.set("CLIENTREF", 77);
        l.set("TRCODE", 7);
        l.set("LINENO_", 1);
        l.set("AMOUNT", 1 + i % 7);
        l.set("PRICE", 3.75 + i * 1.13);
        l.set("TPRICE", 3.75 + i * 1.13);
        l.set("VAT", i % 3 == 0 ? 10.0 : 20.0);
        l.set("VATINC", 1);
        l.set("DISCOUNT1", double(i % 4) * 2.5);
        l.set("DISCOUNT2", i % 5 == 0 ? 5.0 : 0.0);
        l.set("DISCOUNT3", 1.0);
        l.set("ADDTAXCONVFACT", i % 6 == 0 ? 0.25 : 0.0);
        l.set("EFFECTKDV", 1.0);
        l.set("UOMREF", 5);
        l.set("USREF", 3);
        l.set("UINFO1", 1.0);
        l.set("UINFO2", 1.0);
        l.set("SOURCEINDEX", 0);
        l.set("GUID", "5c1e9a7b-1d2f-4a3b-9c8d-" + std::to_string(100000000000 + i));
        l.set("STOCK_CODE", "STK." + std::to_string(1000 + i));
        l.set("STOCK_NAME", "Ürün adı " + std::to_string(i) + " (500 g)");
        l.set("UNITLINE_CODE", "ADET");
        l.set("UNIT_BARCODE", "869" + std::to_string(1000000000 + i));
        l.set("SPEC_FIELD2", "Ürün adı " + std::to_string(i) + " (500 g)");
        rows.push_back(l.toJson());
    }
    if (!BaseRepository("M_ORDER_LINE").bulkInsert(rows).ok())
        return false;
    // Two documents under way, and a history of collections (a tenth of them unsent).
    sqlite3 *db = QevSqlite::handle();
    sqlite3_stmt *satir = nullptr, *tahsilat = nullptr;
    const std::string sql = std::string("INSERT INTO M_ORDER_LINE (") + gercek::satirKolonlari() +
                            ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    sqlite3_prepare_v2(db, sql.c_str(), -1, &satir, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO M_COLLECTION_PAYMENT (CLCARD_ID, M_TYPE, TOTAL, IS_SYNC) VALUES (?, 1, 10.0, ?)",
                       -1, &tahsilat, nullptr);
    bool ok = satir && tahsilat && gercek::calistir(db, "BEGIN");
    for (int i = 0; ok && i < 20; ++i)
        ok = gercek::satirYaz(satir, -1, i < 10 ? 11 : 12, i, 0);
    for (int i = 0; ok && i < 3000; ++i) {
        sqlite3_bind_int(tahsilat, 1, 1 + i % gercek::kCari);
        sqlite3_bind_int(tahsilat, 2, i % 10 == 0 ? 0 : 1);
        ok = gercek::adim(tahsilat);
    }
    sqlite3_finalize(satir);
    sqlite3_finalize(tahsilat);
    return ok && gercek::calistir(db, "COMMIT");
}

// The raw read alone: the same rows with sqlite3 calls, every column read as its own type.
void BM_SadeceOkuma(benchmark::State &state)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(QevSqlite::handle(), "select * from M_ORDER_LINE where ORDFICHEREF = ?", -1, &st, nullptr);
    double toplamNs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        sqlite3_bind_int64(st, 1, kBaslik);
        int satir = 0;
        size_t bayt = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            bayt += hamSutunlariOku(st);
            ++satir;
        }
        sqlite3_reset(st);
        benchmark::DoNotOptimize(bayt);
        benchmark::DoNotOptimize(satir);
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }
    sqlite3_finalize(st);
    g_okumaNs = toplamNs / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * kSatir);
}
BENCHMARK(BM_SadeceOkuma)->Unit(benchmark::kMicrosecond);

// The editor on the document, shown (offscreen) with its 300 rows built once.
FaturaFisIslemleriPage *editor()
{
    static QPointer<FaturaFisIslemleriPage> p;
    if (!p) {
        M_CLCARD cari;
        cari.set("LOGICALREF", 77);
        p = new FaturaFisIslemleriPage(cari, 2, 1, kBaslik);
        p->resize(480, 900);
        p->show();
        while (!p->satirListesi()->tamamlandi())
            QCoreApplication::processEvents();
    }
    return p;
}

void BM_EditorYenidenYukleme(benchmark::State &state)
{
    FaturaFisIslemleriPage *p = editor();
    double toplamNs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        QCoro::waitFor(p->durum()->detayListele(false));
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }
    if (g_okumaNs > 0 && state.iterations() > 0)
        state.counters["okuma_orani"] = toplamNs / double(state.iterations()) / g_okumaNs;
    state.counters["okuma_orani_siniri"] = 1.5;
    state.counters["satir"] = p->durum()->satirSayisi;
}
BENCHMARK(BM_EditorYenidenYukleme)->Unit(benchmark::kMillisecond);

void BM_EditorEkleYukleCiz(benchmark::State &state)
{
    FaturaFisIslemleriPage *p = editor();
    const DbResult<Rows> urunler = BllViewStokKarti().stokGetirIDBazli(kEklenenUrun);
    if (!urunler || urunler->empty()) {
        state.SkipWithError("the item to add is not in the item view");
        return;
    }
    const Json urun = urunler->front();
    // The first add of the run also reads the item's price and stock for the first time.
    double enUzunMs = 0, toplamNs = 0, ilkBosluk = -1, sonrakiEnUzunMs = 0;
    for (auto _ : state) {
        BoslukOlcer olcer;
        const auto t0 = std::chrono::steady_clock::now();
        QCoro::waitFor(p->siparisDetayEkle(urun));
        QCoreApplication::processEvents();
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        const double bosluk = olcer.durdur();
        if (ilkBosluk < 0)
            ilkBosluk = bosluk;
        else
            sonrakiEnUzunMs = std::max(sonrakiEnUzunMs, bosluk);
        enUzunMs = std::max(enUzunMs, bosluk);
        state.PauseTiming();
        BaseRepository("M_ORDER_LINE")
            .execRawQuery("delete from M_ORDER_LINE where ORDFICHEREF = ? and STOCKREF = ?", {kBaslik, kEklenenUrun});
        QCoro::waitFor(p->durum()->detayListele());
        state.ResumeTiming();
    }
    state.counters["en_uzun_bosluk_ms"] = enUzunMs;
    state.counters["ilk_ekleme_bosluk_ms"] = ilkBosluk;
    state.counters["en_uzun_bosluk_ms_siniri"] = 100;
    state.counters["sonraki_en_uzun_bosluk_ms"] = sonrakiEnUzunMs;
    if (state.iterations() > 0)
        state.counters["gecis_ms"] = toplamNs / double(state.iterations()) / 1e6;
}
BENCHMARK(BM_EditorEkleYukleCiz)->Unit(benchmark::kMillisecond)->Iterations(20);

// Opening the editor on the document: the state, the loaders, the 300 rows built and shown.
void BM_EditorAcilis(benchmark::State &state)
{
    M_CLCARD cari;
    cari.set("LOGICALREF", 77);
    double ilkCizimNs = 0, enUzunMs = 0;
    for (auto _ : state) {
        BoslukOlcer olcer;
        const auto t0 = std::chrono::steady_clock::now();
        auto *p = new FaturaFisIslemleriPage(cari, 2, 1, kBaslik);
        p->resize(480, 900);
        p->show();
        QCoreApplication::processEvents();
        ilkCizimNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        while (!p->satirListesi()->tamamlandi())
            QCoreApplication::processEvents();
        enUzunMs = std::max(enUzunMs, olcer.durdur());
        state.PauseTiming();
        delete p;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["en_uzun_bosluk_ms"] = enUzunMs;
    if (state.iterations() > 0)
        state.counters["ilk_cizim_ms"] = ilkCizimNs / double(state.iterations()) / 1e6;
}
BENCHMARK(BM_EditorAcilis)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_EditorCiz(benchmark::State &state)
{
    FaturaFisIslemleriPage *p = editor();
    for (auto _ : state) {
        p->durum()->ciz();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_EditorCiz)->Unit(benchmark::kMillisecond);

// Floor: the pass's work done raw. The rows read with sqlite3 calls, each priced by the
// same formula from its columns, the totals, VAT groups and campaign-free discount summed,
// and the same text written straight from the columns: every column of every line with
// its eight amounts, then the totals, numbers as the JSON text writes them.
struct HamMetin
{
    std::string s;
    void anahtar(const char *k)
    {
        s += '"';
        s += k;
        s += "\":";
    }
    void metin(const char *t, size_t n)
    {
        s += '"';
        for (size_t i = 0; i < n; ++i) {
            const char c = t[i];
            if (c == '"' || c == '\\') {
                s += '\\';
                s += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                char kac[8];
                std::snprintf(kac, sizeof kac, "\\u%04x", unsigned(c));
                s += kac;
            } else {
                s += c;
            }
        }
        s += '"';
    }
    void tam(sqlite3_int64 v)
    {
        char b[24];
        s.append(b, size_t(std::to_chars(b, b + sizeof b, v).ptr - b));
    }
    void gercek(double v)
    {
        char b[64];
        char *son = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed).ptr;
        s.append(b, size_t(son - b));
        if (std::find(b, son, '.') == son)
            s += ".0";
    }
};

void BM_Taban(benchmark::State &state)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(QevSqlite::handle(), "select * from M_ORDER_LINE where ORDFICHEREF = ?", -1, &st, nullptr);
    const int n = sqlite3_column_count(st);
    std::vector<std::string> adlar;
    std::map<std::string, int> sira;
    for (int c = 0; c < n; ++c) {
        adlar.emplace_back(sqlite3_column_name(st, c));
        sira[adlar.back()] = c;
    }
    const auto yer = [&](const char *k) { return sira.count(k) ? sira[k] : -1; };
    const int price = yer("PRICE"), amount = yer("AMOUNT"), vat = yer("VAT"), vatinc = yer("VATINC"),
              addconv = yer("ADDTAXCONVFACT"), addrate = yer("ADDTAXRATE"), effect = yer("EFFECTKDV"),
              linetype = yer("LINETYPE"), siteid = yer("SITEID"), camp = yer("CAMPAIGNREFS1"), cmpg = yer("CMPGLINEREF");
    int iskonto[6];
    for (int i = 0; i < 6; ++i)
        iskonto[i] = yer(("DISCOUNT" + std::to_string(i + 1)).c_str());
    const auto sayi = [&](int c) { return c >= 0 ? sqlite3_column_double(st, c) : 0.0; };
    const auto tamsayi = [&](int c) { return c >= 0 ? sqlite3_column_int64(st, c) : 0; };
    double toplamNs = 0;
    size_t uzunluk = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        sqlite3_bind_int64(st, 1, kBaslik);
        HamMetin m;
        m.s += "{\"DETAYLAR\":[";
        double toplam = 0, ara = 0, genel = 0, kdv = 0, iskontoT = 0, ekVergi = 0, kampanyasiz = 0;
        std::vector<std::pair<double, double>> gruplar;
        bool ilk = true;
        while (sqlite3_step(st) == SQLITE_ROW) {
            m.s += ilk ? "{" : ",{";
            ilk = false;
            for (int c = 0; c < n; ++c) {
                if (c)
                    m.s += ',';
                m.anahtar(adlar[size_t(c)].c_str());
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: m.tam(sqlite3_column_int64(st, c)); break;
                case SQLITE_FLOAT: m.gercek(sqlite3_column_double(st, c)); break;
                case SQLITE_TEXT:
                    m.metin(reinterpret_cast<const char *>(sqlite3_column_text(st, c)), size_t(sqlite3_column_bytes(st, c)));
                    break;
                default: m.s += "null"; break;
                }
            }
            const Price p = Ortak::fiyatHesapla(sayi(price), sayi(amount), sayi(vat), sayi(iskonto[0]),
                                                sayi(iskonto[1]), sayi(iskonto[2]), sayi(iskonto[3]), sayi(iskonto[4]),
                                                sayi(iskonto[5]), tamsayi(vatinc), 7, sayi(addconv), sayi(addrate),
                                                sayi(effect));
            for (const auto &[k, v] : {std::pair{"SATIR_TOPLAM", p.toplam}, {"SATIR_ARA_TOPLAM", p.araToplam},
                                       {"SATIR_KDV_TOPLAM", p.toplamKdv}, {"SATIR_GENELTOPLAM", p.genelToplam},
                                       {"SATIR_ISKONTO_TOPLAM", p.toplamIskonto}, {"GENEL_TOPLAM", p.genelToplam},
                                       {"ARA_TOPLAM", p.araToplam}, {"ISKONTO_SATIRI", p.toplamIskonto > 0 ? 1.0 : 0.0}}) {
                m.s += ',';
                m.anahtar(k);
                m.gercek(v);
            }
            m.s += '}';
            toplam += p.toplam;
            if (tamsayi(linetype) != 5)
                ara += p.araToplam;
            genel += p.genelToplam;
            kdv += p.toplamKdv;
            iskontoT += p.toplamIskonto;
            ekVergi += p.toplamEkVergi;
            auto g = std::find_if(gruplar.begin(), gruplar.end(), [&](const auto &e) { return e.first == p.kdvOrani; });
            if (g != gruplar.end())
                g->second += p.toplamKdv;
            else
                gruplar.emplace_back(p.kdvOrani, p.toplamKdv);
            if (tamsayi(siteid) != 1) {
                double oran = sayi(iskonto[0]) + sayi(iskonto[1]) + sayi(iskonto[2]);
                oran -= tamsayi(camp) >= 1 ? sayi(iskonto[0]) : tamsayi(cmpg) >= 1 ? sayi(iskonto[1]) : 0.0;
                kampanyasiz += p.genelToplam * oran / 100;
            }
        }
        sqlite3_reset(st);
        m.s += ']';
        for (const auto &[k, v] : {std::pair{"TOPLAM", toplam}, {"ARA_TOPLAM", ara}, {"GENEL_TOPLAM", genel},
                                   {"TOPLAM_KDV", kdv}, {"TOPLAM_ISKONTO", iskontoT},
                                   {"KAMPANYASIZ_TOPLAM_ISKONTO", kampanyasiz}, {"TOPLAM_EK_VERGI", ekVergi},
                                   {"DOVIZ_GENEL_TOPLAM", genel}}) {
            m.s += ',';
            m.anahtar(k);
            m.gercek(v);
        }
        m.s += ",\"TOPLAM_KDV_GROUP\":[";
        for (size_t i = 0; i < gruplar.size(); ++i) {
            m.s += i ? ",{" : "{";
            m.anahtar("KDV_ORANI");
            m.gercek(gruplar[i].first);
            m.s += ',';
            m.anahtar("TOPLAM_KDV");
            m.gercek(gruplar[i].second);
            m.s += '}';
        }
        m.s += "]}";
        uzunluk = m.s.size();
        benchmark::DoNotOptimize(m.s.data());
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }
    sqlite3_finalize(st);
    g_tabanNs = toplamNs / double(state.iterations());
    state.counters["gecis_ms"] = g_tabanNs / 1e6;
    state.counters["ekran_metni_kb"] = double(uzunluk) / 1024;
    state.SetItemsProcessed(state.iterations() * kSatir);
}
BENCHMARK(BM_Taban)->Unit(benchmark::kMillisecond);

void oranYaz(benchmark::State &state, double toplamNs)
{
    if (g_tabanNs > 0 && state.iterations() > 0)
        state.counters["taban_orani"] = toplamNs / double(state.iterations()) / g_tabanNs;
    state.counters["hedef"] = 3;
}

template <class F>
void asama(benchmark::State &state, F &&f)
{
    double toplamNs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }
    oranYaz(state, toplamNs);
}

// The document's lines totalled as the program does it on every change.
QCoro::Task<std::optional<DbResult<LINE_DETAILS>>> toplamlariOku()
{
    BllSiparisDetay satirlar;
    DetayListeleArgs args;
    args.params = {kBaslik};
    auto istek = satirlar.detayListele("ORDFICHEREF = ?", 7, std::move(args));
    DbResult<LINE_DETAILS> d = co_await std::move(istek);
    co_return std::move(d);
}

DbResult<LINE_DETAILS> toplamlar() { return *QCoro::waitFor(toplamlariOku()); }

// The stages of the full pass, each on its own, against the same floor: the lines read
// into their records, then also priced and totalled, and the text encoded.
void BM_Asama1_Okuma(benchmark::State &state)
{
    asama(state, [&] {
        std::vector<M_ORDER_LINE> satirlar;
        const DbStatus s = QevKayitOkuyucu::oku("select * from M_ORDER_LINE where ORDFICHEREF = ?", {kBaslik},
                                                M_ORDER_LINE::schema(), [&satirlar]() -> Record & {
                                                    Record::SkipDefaultsForRead okunacak;
                                                    satirlar.emplace_back();
                                                    return satirlar.back();
                                                });
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(satirlar.data());
    });
}
BENCHMARK(BM_Asama1_Okuma)->Unit(benchmark::kMillisecond);

void BM_Asama2_OkumaVeToplam(benchmark::State &state)
{
    asama(state, [&] { benchmark::DoNotOptimize(toplamlar()); });
}
BENCHMARK(BM_Asama2_OkumaVeToplam)->Unit(benchmark::kMillisecond);

void BM_Asama3_MetinKodlama(benchmark::State &state)
{
    const DbResult<LINE_DETAILS> d = toplamlar();
    if (!d) {
        state.SkipWithError("lines not read");
        return;
    }
    asama(state, [&] { benchmark::DoNotOptimize(d->jsonMetni()); });
}
BENCHMARK(BM_Asama3_MetinKodlama)->Unit(benchmark::kMillisecond);

// The full pass: the program's line totals of the document, and the text of the totals
// with every line that the customer display gets.
void BM_Belge300Satir(benchmark::State &state)
{
    double toplamNs = 0;
    size_t metin = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const DbResult<LINE_DETAILS> d = toplamlar();
        if (!d || d->DETAYLAR.size() != size_t(kSatir)) {
            state.SkipWithError("lines not read");
            break;
        }
        const std::string text = d->jsonMetni();
        metin = text.size();
        benchmark::DoNotOptimize(text.data());
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }
    const double gecisNs = toplamNs / double(state.iterations());
    if (g_tabanNs > 0)
        state.counters["taban_orani"] = gecisNs / g_tabanNs;
    state.counters["hedef"] = 3;
    state.counters["gecis_ms"] = gecisNs / 1e6;
    state.counters["ekran_metni_kb"] = double(metin) / 1024;
    state.SetItemsProcessed(state.iterations() * kSatir);
}
BENCHMARK(BM_Belge300Satir)->Unit(benchmark::kMillisecond);

// The home screen's badge recount: the customers with a document under way, the unsent
// collections, the unsent documents by kind and the failed ones.
void BM_RozetSayimi(benchmark::State &state)
{
    int toplam = 0;
    for (auto _ : state) {
        const int bekleyen = BllViewSiparisDetay().bekleyenCariSayisi().valueOr(-1);
        const int tahsilat = BllTahsilatOdeme().gonderilmeyenSayisi().valueOr(-1);
        BllSiparisBaslik basliklar;
        int belge = 0;
        if (auto b = basliklar.gonderilmeyenSayilari())
            for (const auto &t : *b)
                belge += t.second;
        const int hatali = basliklar.hataliSayisi().valueOr(-1);
        toplam = bekleyen + tahsilat + belge;
        benchmark::DoNotOptimize(hatali);
    }
    state.counters["toplam"] = toplam;
}
BENCHMARK(BM_RozetSayimi)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchCalistir<QApplication>(argc, argv, hazirla);
}
