// A 300-line invoice printed from its design, over a database of real size (200,000
// items with their units, 20,000 customers; bench/gercekveri.h).
// `BM_Doldurma` fills the built-in document design (header from the header view, the
// lines priced and totalled, each line's item rows for its unit conversions) and reports
// `taban_orani` against `BM_HamOkuma`, the raw sqlite3 reads of the same rows in the same
// run (the header view row, the 300 lines, every item's unit rows; goal: 3 at most).
// `BM_Yazdirma` runs the whole print against the REST double in a thread of its own,
// whose reply is a PDF of about 2 MB in base64, and reports the longest gap of a 10 ms
// timer meanwhile as `en_uzun_bosluk_ms` (goal: under 100: the form encoding and the
// base64 decode run off the window's thread).
// `BM_DemoCizim/N` is the demo server's rendering of a page of N lines (QTextDocument
// into QPdfWriter), as its worker does it.
#include "benchcalistir.h"
#include "benchsunucu.h"
#include "business/view/bllviewsiparisbaslik.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/baserepository.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "demosunucu.h"
#include "models/m_order_line.h"
#include "platform/printingservice.h"
#include "printing/btyazici.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sqlite3.h>

#include "gercekveri.h"

namespace {

constexpr int kSatir = 300;
constexpr qint64 kBaslik = 1;
double g_tabanNs = 0;

struct SayanYazici final : PrintingService
{
    qint64 bayt = 0;
    QCoro::Task<bool> printPdf(QByteArray pdf, QString) override
    {
        bayt += pdf.size();
        co_return true;
    }
    QCoro::Task<bool> sharePdf(QByteArray pdf, QString) override
    {
        bayt += pdf.size();
        co_return true;
    }
};

bool hazirla(QTemporaryDir &dir)
{
    if (!benchVeritabaniKur(dir.path()) || !gercek::urunlerVeCariler(QevSqlite::handle())
        || !QCoro::waitFor(BllViewStokKarti().createStokKartiView(false))
        || !QCoro::waitFor(BllViewSiparisBaslik().createOrderFicheView(false)))
        return false;
    if (!BaseRepository("M_ORDER_FICHE")
             .insertOrUpdate(Json{{"PK_ID", kBaslik}, {"M_TYPE", 2}, {"TRCODE", 8}, {"CLIENTREF", 77},
                                  {"FICHENO", "F-2026-000300"}, {"DOCODE", "D-300"}}))
        return false;
    std::vector<Json> rows;
    for (int i = 0; i < kSatir; ++i) {
        M_ORDER_LINE l;
        l.set("ORDFICHEREF", kBaslik);
        l.set("STOCKREF", 1001 + 37 * i);
        l.set("CLIENTREF", 77);
        l.set("TRCODE", 8);
        l.set("AMOUNT", 1 + i % 7);
        l.set("PRICE", 3.75 + i * 1.13);
        l.set("VAT", i % 3 == 0 ? 10.0 : 20.0);
        l.set("VATINC", 0);
        l.set("DISCOUNT1", double(i % 4) * 2.5);
        l.set("UOMREF", 1);
        l.set("UINFO1", 1.0);
        l.set("UINFO2", 1.0);
        l.set("TRCURR", 0);
        l.set("TRRATE", 1.0);
        l.set("STOCK_CODE", "STK." + std::to_string(1001 + 37 * i));
        l.set("STOCK_NAME", "Ürün adı " + std::to_string(i) + " (500 g) & Şürekası");
        l.set("UNITLINE_NAME", "Adet");
        l.set("UNIT_BARCODE", "869" + std::to_string(1000000000 + i));
        rows.push_back(l.toJson());
    }
    if (!BaseRepository("M_ORDER_LINE").bulkInsert(rows).ok())
        return false;
    Static::ayarlarJson()["PRINTER_TYPE"] = 1;
    return QCoro::waitFor(QevLocalStorage().setLocalStorageString("personel", QStringLiteral("{\"ID\": 4}")));
}

// The raw reads: the header view row, the lines, and each line's item rows.
size_t oku(sqlite3_stmt *st)
{
    size_t bayt = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        bayt += hamSutunlariOku(st);
    sqlite3_reset(st);
    return bayt;
}

void BM_HamOkuma(benchmark::State &state)
{
    sqlite3 *db = QevSqlite::handle();
    sqlite3_stmt *baslik = nullptr, *satir = nullptr, *stok = nullptr;
    sqlite3_prepare_v2(db, "select * from VW_ORDER_FICHE where PK_ID = ?", -1, &baslik, nullptr);
    sqlite3_prepare_v2(db, "select * from M_ORDER_LINE where ORDFICHEREF = ?", -1, &satir, nullptr);
    sqlite3_prepare_v2(db, "select * from VW_ITEMS where LOGICALREF = ?", -1, &stok, nullptr);
    double toplamNs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        sqlite3_bind_int64(baslik, 1, kBaslik);
        size_t bayt = oku(baslik);
        sqlite3_bind_int64(satir, 1, kBaslik);
        bayt += oku(satir);
        for (int i = 0; i < kSatir; ++i) {
            sqlite3_bind_int64(stok, 1, 1001 + 37 * i);
            bayt += oku(stok);
        }
        benchmark::DoNotOptimize(bayt);
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }
    sqlite3_finalize(baslik);
    sqlite3_finalize(satir);
    sqlite3_finalize(stok);
    g_tabanNs = toplamNs / double(state.iterations());
}
BENCHMARK(BM_HamOkuma)->Unit(benchmark::kMillisecond);

void BM_Doldurma(benchmark::State &state)
{
    double toplamNs = 0;
    qsizetype uzunluk = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        BtYazici y;
        const std::optional<QString> sayfa =
            QCoro::waitFor(y.belge(kBaslik, 2, std::nullopt, std::nullopt, std::nullopt, -1, std::nullopt));
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        if (!sayfa) {
            state.SkipWithError("the page could not be built");
            return;
        }
        uzunluk = sayfa->size();
    }
    state.counters["sayfa_karakter"] = double(uzunluk);
    if (g_tabanNs > 0 && state.iterations() > 0)
        state.counters["taban_orani"] = toplamNs / double(state.iterations()) / g_tabanNs;
    state.counters["hedef"] = 3;
}
BENCHMARK(BM_Doldurma)->Unit(benchmark::kMillisecond);

void BM_Yazdirma(benchmark::State &state)
{
    QByteArray pdf("%PDF-1.4\n");
    pdf += QByteArray(2 * 1024 * 1024, 'x');
    const std::string yanit = Json{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", pdf.toBase64().toStdString()}}.dump();
    BenchSunucu sv([&](RestDouble &d) {
        RestReply r(200, QByteArray::fromStdString(yanit));
        r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
        d.setDefault(QStringLiteral("/api/Belge/PdfOlustur"), r);
    });
    QCoro::waitFor(QevLocalStorage().storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(sv.adres())}}));
    auto yazici = std::make_shared<SayanYazici>();
    Platform::install<PrintingService>(yazici);
    double enUzunMs = 0;
    for (auto _ : state) {
        BoslukOlcer olcer;
        BtYazici y;
        QCoro::waitFor(y.fisYazdir(kBaslik, 2, 1));
        enUzunMs = std::max(enUzunMs, olcer.durdur());
    }
    if (yazici->bayt == 0)
        state.SkipWithError("no PDF came out");
    state.counters["en_uzun_bosluk_ms"] = enUzunMs;
    state.counters["en_uzun_bosluk_ms_siniri"] = 100;
}
BENCHMARK(BM_Yazdirma)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DemoCizim(benchmark::State &state)
{
    QString satirlar;
    for (int i = 0; i < state.range(0); ++i)
        satirlar += QStringLiteral("<tr><td>STK.%1</td><td>Ürün adı %1 (500 g)</td><td>%2 Adet</td><td>12,50</td>"
                                   "<td>20.0</td><td>25,00</td></tr>")
                        .arg(i)
                        .arg(1 + i % 7);
    const QString sayfa = QStringLiteral("<html><header></header><body><h1>Fatura</h1><table>%1</table></body></html>")
                              .arg(satirlar);
    qsizetype bayt = 0;
    for (auto _ : state)
        bayt = DemoSunucu::pdfCiz(sayfa, 0, 0).size();
    state.counters["pdf_bayt"] = double(bayt);
}
BENCHMARK(BM_DemoCizim)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchCalistir<QGuiApplication>(argc, argv, hazirla);
}
