// A 300-line document as the point of sale handles it on every change: the lines read
// from the database, each made a record and written back to its map, priced by the line
// formula and totalled, and the totals encoded as the text the customer display gets.
// The database is of real size, with a salesman's history: 200,000 items, 20,000
// customers and 300,000 lines of 3,000 earlier documents (bench/gercekveri.h).
// The floor does the same work raw in the same run: the rows read with sqlite3 calls
// (every column of every row), each made a map of its columns, priced by the same
// formula, and the same kind of text encoded from them; the full pass reports its time as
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
#include "business/blltahsilatodeme.h"
#include "business/view/bllviewsiparisdetay.h"
#include "business/view/bllviewstokkarti.h"
#include "pages/fatura_fis/faturafisdurumu.h"
#include "pages/fatura_fis/faturafisislemleripage.h"
#include "pages/fatura_fis/faturafissatirlistesi.h"
#include "classes/baserepository.h"
#include "classes/ortak.h"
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
#include <chrono>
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

double sutun(const Json &row, const char *k)
{
    auto it = row.find(k);
    return it != row.end() && it->is_number() ? it->get<double>() : 0.0;
}

// Floor: the pass's work without the record engine. The rows read raw, each a map of its
// columns by their types, priced by the same formula with its five line amounts added,
// the totals summed, and the map of the totals and the lines encoded as JSON text.
void BM_Taban(benchmark::State &state)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(QevSqlite::handle(), "select * from M_ORDER_LINE where ORDFICHEREF = ?", -1, &st, nullptr);
    std::vector<std::string> adlar;
    for (int c = 0; c < sqlite3_column_count(st); ++c)
        adlar.emplace_back(sqlite3_column_name(st, c));
    double toplamNs = 0;
    size_t metin = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        sqlite3_bind_int64(st, 1, kBaslik);
        Json satirlar = Json::array();
        double toplam = 0, ara = 0, genel = 0, kdv = 0, iskonto = 0, ekVergi = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            Json row = Json::object();
            for (int c = 0; c < int(adlar.size()); ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: row[adlar[size_t(c)]] = sqlite3_column_int64(st, c); break;
                case SQLITE_FLOAT: row[adlar[size_t(c)]] = sqlite3_column_double(st, c); break;
                case SQLITE_TEXT:
                    row[adlar[size_t(c)]] = std::string(reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                                                        size_t(sqlite3_column_bytes(st, c)));
                    break;
                default: row[adlar[size_t(c)]] = nullptr; break;
                }
            }
            const auto vatinc = row.find("VATINC");
            const Price p = Ortak::fiyatHesapla(
                sutun(row, "PRICE"), sutun(row, "AMOUNT"), sutun(row, "VAT"), sutun(row, "DISCOUNT1"),
                sutun(row, "DISCOUNT2"), sutun(row, "DISCOUNT3"), sutun(row, "DISCOUNT4"), sutun(row, "DISCOUNT5"),
                sutun(row, "DISCOUNT6"), vatinc != row.end() && vatinc->is_number_integer() ? vatinc->get<qint64>() : 0,
                7, sutun(row, "ADDTAXCONVFACT"), sutun(row, "ADDTAXRATE"), sutun(row, "EFFECTKDV"));
            row["SATIR_TOPLAM"] = p.toplam;
            row["SATIR_ARA_TOPLAM"] = p.araToplam;
            row["SATIR_GENELTOPLAM"] = p.genelToplam;
            row["SATIR_KDV_TOPLAM"] = p.toplamKdv;
            row["SATIR_ISKONTO_TOPLAM"] = p.toplamIskonto;
            toplam += p.toplam;
            ara += p.araToplam;
            genel += p.genelToplam;
            kdv += p.toplamKdv;
            iskonto += p.toplamIskonto;
            ekVergi += p.toplamEkVergi;
            satirlar.push_back(std::move(row));
        }
        sqlite3_reset(st);
        Json d = Json::object();
        d["DETAYLAR"] = std::move(satirlar);
        d["TOPLAM"] = toplam;
        d["ARA_TOPLAM"] = ara;
        d["GENEL_TOPLAM"] = genel;
        d["TOPLAM_KDV"] = kdv;
        d["TOPLAM_ISKONTO"] = iskonto;
        d["TOPLAM_EK_VERGI"] = ekVergi;
        const std::string text = d.dump();
        metin = text.size();
        benchmark::DoNotOptimize(text.data());
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }
    sqlite3_finalize(st);
    g_tabanNs = toplamNs / double(state.iterations());
    state.counters["gecis_ms"] = g_tabanNs / 1e6;
    state.counters["ekran_metni_kb"] = double(metin) / 1024;
    state.SetItemsProcessed(state.iterations() * kSatir);
}
BENCHMARK(BM_Taban)->Unit(benchmark::kMillisecond);

// The stages of the full pass, each on its own, against the same floor.
Rows okunanSatirlar()
{
    auto rows = BaseRepository("M_ORDER_LINE").getAll({.entity = Json{{"ORDFICHEREF", kBaslik}}});
    return rows ? *rows : Rows{};
}

void oranYaz(benchmark::State &state, double toplamNs)
{
    if (g_tabanNs > 0 && state.iterations() > 0)
        state.counters["taban_orani"] = toplamNs / double(state.iterations()) / g_tabanNs;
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

void BM_Asama1_Okuma(benchmark::State &state)
{
    BaseRepository repo("M_ORDER_LINE");
    asama(state, [&] { benchmark::DoNotOptimize(repo.getAll({.entity = Json{{"ORDFICHEREF", kBaslik}}})); });
}
BENCHMARK(BM_Asama1_Okuma)->Unit(benchmark::kMillisecond);

void BM_Asama2_KayitDonusumu(benchmark::State &state)
{
    const Rows rows = okunanSatirlar();
    asama(state, [&] {
        for (const Json &row : rows) {
            auto l = M_ORDER_LINE::fromJson(row);
            benchmark::DoNotOptimize(l->toJson());
        }
    });
}
BENCHMARK(BM_Asama2_KayitDonusumu)->Unit(benchmark::kMillisecond);

std::vector<M_ORDER_LINE> satirKayitlari()
{
    std::vector<M_ORDER_LINE> lines;
    for (const Json &row : okunanSatirlar())
        lines.push_back(*M_ORDER_LINE::fromJson(row));
    return lines;
}

Price satirFiyati(const M_ORDER_LINE &l)
{
    auto r = [&](const char *k) { return l.getReal(k).value_or(0); };
    return Ortak::fiyatHesapla(r("PRICE"), r("AMOUNT"), r("VAT"), r("DISCOUNT1"), r("DISCOUNT2"), r("DISCOUNT3"),
                               r("DISCOUNT4"), r("DISCOUNT5"), r("DISCOUNT6"), l.getInt("VATINC").value_or(0), 7,
                               r("ADDTAXCONVFACT"), r("ADDTAXRATE"), r("EFFECTKDV"));
}

void BM_Asama3_FiyatHesapla(benchmark::State &state)
{
    const std::vector<M_ORDER_LINE> lines = satirKayitlari();
    asama(state, [&] {
        double toplam = 0;
        for (const M_ORDER_LINE &l : lines)
            toplam += satirFiyati(l).genelToplam;
        benchmark::DoNotOptimize(toplam);
    });
}
BENCHMARK(BM_Asama3_FiyatHesapla)->Unit(benchmark::kMillisecond);

void BM_Asama4_ToplamKodlama(benchmark::State &state)
{
    LINE_DETAILS d;
    d.DETAYLAR = satirKayitlari();
    asama(state, [&] { benchmark::DoNotOptimize(d.toJson().dump()); });
}
BENCHMARK(BM_Asama4_ToplamKodlama)->Unit(benchmark::kMillisecond);

void BM_Belge300Satir(benchmark::State &state)
{
    BaseRepository repo("M_ORDER_LINE");
    double toplamNs = 0;
    size_t metin = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto rows = repo.getAll({.entity = Json{{"ORDFICHEREF", kBaslik}}});
        if (!rows || rows->size() != size_t(kSatir)) {
            state.SkipWithError("lines not read");
            break;
        }
        LINE_DETAILS d;
        d.DETAYLAR.reserve(rows->size());
        for (const Json &row : *rows) {
            auto l = M_ORDER_LINE::fromJson(row);
            if (!l) {
                state.SkipWithError("line refused");
                break;
            }
            const Price p = satirFiyati(*l);
            l->set("SATIR_TOPLAM", p.toplam);
            l->set("SATIR_ARA_TOPLAM", p.araToplam);
            l->set("SATIR_GENELTOPLAM", p.genelToplam);
            l->set("SATIR_KDV_TOPLAM", p.toplamKdv);
            l->set("SATIR_ISKONTO_TOPLAM", p.toplamIskonto);
            d.ekle("TOPLAM", p.toplam);
            d.ekle("ARA_TOPLAM", p.araToplam);
            d.ekle("GENEL_TOPLAM", p.genelToplam);
            d.ekle("TOPLAM_KDV", p.toplamKdv);
            d.ekle("TOPLAM_ISKONTO", p.toplamIskonto);
            d.ekle("TOPLAM_EK_VERGI", p.toplamEkVergi);
            d.DETAYLAR.push_back(std::move(*l));
        }
        const std::string text = d.toJson().dump();
        metin = text.size();
        benchmark::DoNotOptimize(text.data());
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }
    const double gecisNs = toplamNs / double(state.iterations());
    if (g_tabanNs > 0)
        state.counters["taban_orani"] = gecisNs / g_tabanNs;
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
