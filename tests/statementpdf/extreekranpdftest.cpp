// The statement screen's two exports reach the statement PDF: the screen's state as it
// stands, the detailed rows handed back to the screen.
#include "business/bllcarikart.h"
#include "pages/musteri/musteri_raporlar/musteriextrepage.h"
#include "platform/platform.h"
#include "platform/printingservice.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "screens/screensfixture.h"

#include <QTest>

using namespace ekran;

namespace {

// Takes the place of the platform's printing: each shared document is kept in pdfler and reported
// as done, so a test can count exports by the size of the list.
struct PaylasilanPdf final : PrintingService
{
    QList<QByteArray> pdfler;
    QCoro::Task<bool> printPdf(QByteArray, QString) override { co_return false; }
    QCoro::Task<bool> sharePdf(QByteArray pdf, QString) override
    {
        pdfler << pdf;
        co_return true;
    }
};

// The payment plan and the item lines are texts that hold an empty JSON list, not lists
// themselves.
Json satir(const char *tarih, int trcode, const char *no, double borc, double alacak)
{
    return Json{{"DATE_", tarih}, {"TRANNO", no},     {"ISLEM_ADI", "Fatura"}, {"LINEEXP", ""},
                {"TRCODE", trcode}, {"TRCURR", 160}, {"DEBIT", borc},        {"CREDIT", alacak},
                {"DEBIT_CUR", 0.0}, {"CREDIT_CUR", 0.0}, {"PAYTRANS_JSON", "[]"}, {"DETAYLAR_JSON", "[]"}};
}

} // namespace

// Runs pdfIste on a shown page with the real export behind it, up to the bytes handed to the
// sharing service. The page has to be shown and its currency settled, and the server replies set,
// before an export is asked for.
class ExtreEkranPdfTest : public QObject
{
    Q_OBJECT
    Ortam o;
    std::unique_ptr<QevTestDialogService> dialogs;
    // Platform holds the same object, so what the export shares can be read through this pointer.
    std::shared_ptr<PaylasilanPdf> pdf;

private Q_SLOTS:
    void init()
    {
        QVERIFY(o.ac());
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}, {"AUTH_ID", 1}}));
        QVERIFY(o.servisSec());
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
        dialogs = std::make_unique<QevTestDialogService>();
        pdf = std::make_shared<PaylasilanPdf>();
        Platform::install<PrintingService>(pdf);
    }
    void cleanup()
    {
        // The installed service is global, so the desktop one is put back for the tests that
        // follow.
        Platform::install<PrintingService>(PrintingService::desktopDefault());
        dialogs.reset();
        o.kapat();
    }

    void bothExportsPrintTheScreensStatement()
    {
        const Json satirlar = Json::array({satir("2021-05-01T10:00:00", 38, "ESKI-1", 100, 0),
                                           satir("2025-01-10T10:00:00", 38, "YENI-1", 250, 0),
                                           satir("2025-02-10T10:00:00", 1, "TAH-1", 0, 50)});
        auto extre = std::make_shared<CariExtre>(BllCariKart::extreHesapla(satirlar));
        // The figures agree with the rows: 100 + 250 = 350 in debit, 50 in credit, 300 left. A
        // single entry also means that no currency dialog waits for an answer.
        extre->Toplamlar = Json::array({Json{{"DovizKisaltma", "TL"}, {"DovizSimge", "₺"}, {"Borc", 350.0},
                                                  {"Alacak", 50.0}, {"ToplamBakiye", 300.0}, {"BorcAlacakBilgi", "(B)"}}});
        const M_CLCARD kart = *M_CLCARD::fromJson(Json{{"LOGICALREF", 501}, {"CODE", "120.01"}, {"DEFINITION_", "Kaya"}});
        auto *sayfa = new MusteriExtrePage(extre, kart);
        o.goster(sayfa);
        QVERIFY(QTest::qWaitFor([&] { return sayfa->dovizSecildi(); }));
        // The server returns all three rows, ESKI-1 included, so a row absent from the detailed
        // page was dropped by the export and not by the reply.
        o.sv->setDefault(QStringLiteral("/api/Musteri/CariExtreDetayli"), zarf(1, satirlar));
        o.sv->setDefault(QStringLiteral("/api/Belge/PdfOlustur"), zarf(1, QByteArray("%PDF-1.4").toBase64().toStdString()));

        // The detailed export: from the start date (2022 at first), the rows kept by the screen.
        sayfa->pdfIste(true);
        // The list is never emptied between the exports, so the first is awaited as size 1 and the
        // second as size 2.
        QVERIFY(QTest::qWaitFor([&] { return pdf->pdfler.size() == 1; }));
        QCOMPARE(o.sv->requestsTo(QStringLiteral("/api/Musteri/CariExtreDetayli")).last().field(QStringLiteral("logo_cari_id")),
                 QStringLiteral("501"));
        QString html = o.sv->requestsTo(QStringLiteral("/api/Belge/PdfOlustur")).last().field(QStringLiteral("html"));
        QVERIFY(html.contains(QStringLiteral("YENI-1")));
        QVERIFY(!html.contains(QStringLiteral("ESKI-1")));
        QVERIFY(html.contains(QStringLiteral("<tr><td><b>TL</b></td><td><b>350,00</b></td><td><b>50,00</b></td>"
                                             "<td><b>300,00</b></td></tr>")));
        // YENI-1 and TAH-1 remain, and the page keeps them after the export.
        QCOMPARE(sayfa->detayliSatirlar().size(), size_t(2));

        // The plain export: the screen's rows, before the start date too, in black.
        sayfa->pdfIste(false);
        QVERIFY(QTest::qWaitFor([&] { return pdf->pdfler.size() == 2; }));
        html = o.sv->requestsTo(QStringLiteral("/api/Belge/PdfOlustur")).last().field(QStringLiteral("html"));
        QVERIFY(html.contains(QStringLiteral("ESKI-1")));
        QVERIFY(html.contains(QStringLiteral("color:black")));
        QVERIFY(dialogs->cagrilar(QStringLiteral("alert")).empty());
        // The page is deleted while the dialog service and the environment it was shown in still
        // exist; cleanup takes both down.
        delete sayfa;
    }
};

QEV_TEST_CLASS(ExtreEkranPdfTest)
#include "extreekranpdftest.moc"
