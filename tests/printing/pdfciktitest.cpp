// The output step: what goes on the wire to "/Belge/PdfOlustur", what the share and print
// facilities get for each printer type, pages one after the other, a reply without a PDF;
// the editor's and the collection entry's print reaching it through `BllYazici`; the
// demo server's rendering by its structure.
#include "business/bllyazici.h"
#include "demosunucu.h"
#include "printingfixture.h"
#include "qevtestregistry.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtConcurrent/QtConcurrentRun>

using namespace baski;

namespace {

// Not a complete PDF, only a recognisable start. That is enough where the tests compare the bytes
// handed on and nothing has to draw them.
const QByteArray kPdf = QByteArray("%PDF-1.4\n% sayfa\n");

// The PDF travels as base64 text inside the server's envelope. Code 1 stands for success in these
// tests; sayfalarSiraylaVeHatadaDurur uses 99 for a refusal.
RestReply pdfYaniti(const QByteArray &pdf = kPdf) { return zarf(1, Json(pdf.toBase64().toStdString())); }

// The empty header element matters: it is the place where the output step inserts the style sheet.
QString sayfa(const char *govde) { return QStringLiteral("<html><header></header><body>%1</body></html>").arg(govde); }

int sayfaSayisi(const QByteArray &pdf)
{
    // Counts page objects and skips the page tree, whose type is "/Pages"; a tree node with two
    // pages gives 2. Latin-1 maps every byte to one character, so binary parts of the file do no
    // harm.
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

// The first page's box in points, rounded; empty when the PDF names none.
QSize sayfaKutusu(const QByteArray &pdf)
{
    // PDF writers give fractions, so A4 with 595.28 by 841.89 points becomes 595 by 842. The
    // pattern expects the box to start at 0 0 with single spaces between the numbers.
    const auto e = QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]")).match(QString::fromLatin1(pdf));
    return e.hasMatch() ? QSize(qRound(e.captured(1).toDouble()), qRound(e.captured(2).toDouble())) : QSize();
}

} // namespace

// Most tests put finished pages into FisArgs::tasarimlar and call yazdir with -1 for all three
// numbers, which leaves out the filling of designs. They then look at three records: requests at
// m.o.sv, outputs at m.yazici and messages at m.dialogs.
class PdfCiktiTest : public QObject
{
    Q_OBJECT

    Makine m;
    const QString yol = QStringLiteral("/api/Belge/PdfOlustur");

private slots:
    void init() { QVERIFY(m.ac()); }
    void cleanup()
    {
        // The printer behind BllYazici is shared by the whole process, and ekranlarinBaskisiCikar
        // installs one. It is taken out before the machine closes, so that no later print can
        // reach a closed machine through it.
        BllYazici::setYazdirici({});
        m.kapat();
    }

    void istekAlanlariVePaylasim()
    {
        // Both values differ from 0, so the test can tell settings that were really sent from
        // defaults.
        Static::ayarlarJson()["PDF_SAYFA_TIPI"] = 2;
        Static::ayarlarJson()["PDF_SAYFA_YONU"] = 1;
        m.o.sv->setDefault(yol, pdfYaniti());
        BtYazici::FisArgs a;
        // The second "<header>" in the body is ordinary text, there to catch a replacement that
        // hits every occurrence.
        a.tasarimlar = {sayfa("bir <header> iki")};
        m.yazdir(-1, -1, -1, a);

        const auto istekler = m.o.sv->requestsTo(yol);
        QCOMPARE(istekler.size(), 1);
        QCOMPARE(istekler[0].method, QByteArray("POST"));
        // The names are compared as a list, so the order of the fields counts as well as their
        // presence.
        QCOMPARE(istekler[0].fieldNames(), (QStringList{"html", "size", "orientation"}));
        QCOMPARE(istekler[0].field("size"), QStringLiteral("2"));
        QCOMPARE(istekler[0].field("orientation"), QStringLiteral("1"));
        // The style sheet goes into the first "<header>" only.
        const QString stil = BtYazici::defaultTasarimlar(QStringLiteral("bootstrap")).value();
        QCOMPARE(istekler[0].field("html"),
                 QStringLiteral("<html><header><style>") + stil
                     + QStringLiteral("</style></header><body>bir <header> iki</body></html>"));
        QCOMPARE(m.yazici->ciktilar.size(), size_t(1));
        QCOMPARE(m.yazici->ciktilar[0].tur, QStringLiteral("share"));
        QCOMPARE(m.yazici->ciktilar[0].ad, QStringLiteral("document.pdf"));
        QCOMPARE(m.yazici->ciktilar[0].pdf, kPdf);
    }

    void yaziciTurleri_data()
    {
        // The column is Json and not int because one row needs a null value, which stands for a
        // setting that is absent.
        QTest::addColumn<Json>("tur");
        QTest::addColumn<int>("istek");
        QTest::addColumn<QString>("cikti");
        QTest::newRow("0 text printer: no PDF") << Json(0) << 0 << "";
        QTest::newRow("1 share") << Json(1) << 1 << "share:document.pdf";
        QTest::newRow("2 device service: no PDF") << Json(2) << 0 << "";
        QTest::newRow("3 print dialog") << Json(3) << 1 << "print:Document";
        QTest::newRow("unset is 1") << Json() << 1 << "share:document.pdf";
        QTest::newRow("another value: no PDF") << Json(7) << 0 << "";
    }
    void yaziciTurleri()
    {
        QFETCH(Json, tur);
        QFETCH(int, istek);
        QFETCH(QString, cikti);
        // A null row erases the key instead of storing null, since the case meant is a missing
        // setting. That case must behave like printer type 1.
        if (tur.is_null())
            Static::ayarlarJson().erase("PRINTER_TYPE");
        else
            Static::ayarlarJson()["PRINTER_TYPE"] = tur;
        m.o.sv->setDefault(yol, pdfYaniti());
        BtYazici::FisArgs a;
        a.tasarimlar = {sayfa("x")};
        m.yazdir(-1, -1, -1, a);
        QCOMPARE(int(m.o.sv->requestsTo(yol).size()), istek);
        // Joining the outputs into one text checks kind, name and number together: no output gives
        // an empty string, and an unwanted second one would show up after a comma.
        QStringList ciktilar;
        for (const Cikti &c : m.yazici->ciktilar)
            ciktilar << c.tur + ":" + c.ad;
        QCOMPARE(ciktilar.join(","), cikti);
        // The guard keeps index 0 out of an empty list for the types that send nothing. The
        // expected "0" is the size without a setting, so the 2 stored by istekAlanlariVePaylasim
        // must be gone by now.
        if (istek)
            QCOMPARE(m.o.sv->requestsTo(yol)[0].field("size"), QStringLiteral("0"));
    }

    void sayfalarSiraylaVeHatadaDurur()
    {
        // Two different PDFs are queued, so the check on the second output shows that the pages
        // come out in the order of the designs.
        m.o.sv->enqueue(yol, pdfYaniti("%PDF-1"));
        m.o.sv->enqueue(yol, pdfYaniti("%PDF-2"));
        BtYazici::FisArgs a;
        a.tasarimlar = {sayfa("1"), sayfa("2")};
        m.yazdir(-1, -1, -1, a);
        QCOMPARE(m.o.sv->requestsTo(yol).size(), 2);
        QVERIFY(m.o.sv->requestsTo(yol)[0].field("html").endsWith("<body>1</body></html>"));
        QCOMPARE(m.yazici->ciktilar.size(), size_t(2));
        QCOMPARE(m.yazici->ciktilar[1].pdf, QByteArray("%PDF-2"));
        QVERIFY(m.dialogs->cagrilar().empty());

        // A refused page ends the run there, and the user is told.
        m.o.sv->clear();
        m.yazici->ciktilar.clear();
        // A good reply waits behind the refusal. If the run went on to the second page it would be
        // used, so one request and no output prove the stop.
        m.o.sv->enqueue(yol, zarf(99, Json(), "Sunucu hatası"));
        m.o.sv->enqueue(yol, pdfYaniti());
        m.yazdir(-1, -1, -1, a);
        QCOMPARE(m.o.sv->requestsTo(yol).size(), 1);
        QVERIFY(m.yazici->ciktilar.empty());
        const auto uyarilar = m.dialogs->cagrilar(QStringLiteral("alert"));
        QCOMPARE(uyarilar.size(), size_t(1));
        QCOMPARE(uyarilar[0].baslik, QString::fromUtf8("Uyarı"));
        // The user sees a general message; the server's own "Sunucu hatası" does not appear.
        QCOMPARE(uyarilar[0].metin, QString::fromUtf8("İşlem sırasında bir hata oluştu!"));
    }

    void pdfOlmayanYanit_data()
    {
        QTest::addColumn<Json>("veri");
        QTest::newRow("no text") << Json(5);
        // Needs strict decoding. Qt's default base64 decoding skips foreign characters and would
        // still make bytes out of the letters in this text.
        QTest::newRow("no base64") << Json("%%% bu base64 değil %%%");
        QTest::newRow("empty") << Json("");
        QTest::newRow("missing") << Json();
    }
    void pdfOlmayanYanit()
    {
        QFETCH(Json, veri);
        // The envelope reports success in every row, so the refusal has to come from looking at
        // the data itself.
        m.o.sv->setDefault(yol, zarf(1, veri));
        BtYazici::FisArgs a;
        a.tasarimlar = {sayfa("x")};
        m.yazdir(-1, -1, -1, a);
        QVERIFY(m.yazici->ciktilar.empty());
        QCOMPARE(m.dialogs->cagrilar(QStringLiteral("alert")).size(), size_t(1));
    }

    // The editor's "Yazdır" (a customer's working lines with a temporary header) and the
    // collection entry's print go through the process printer to the server and out.
    void ekranlarinBaskisiCikar()
    {
        // Installs the process printer, without which BllYazici has nothing to pass a print to;
        // cleanup removes it again.
        BllYazici::dagiticiyiKur();
        QVERIFY(BllYazici::yazdirabilir());
        m.o.sv->setDefault(yol, pdfYaniti());
        Static::ayarlarJson()["PRINTER_TYPE"] = 3;

        M_CLCARD cari;
        cari.set("LOGICALREF", 31);
        cari.set("DEFINITION_", "Deniz Market");
        YazdirArgs belge;
        belge.islemTuru = 2;
        // The customer exists only in memory at this point. The temporary header carries the name
        // to the page, and -1 below says that there is no stored document.
        belge.fis = BllYazici::tanimsizFisOlustur(cari);
        belge.fisDetaylari = Json::array({Json{{"STOCK_NAME", "Ayran"}, {"AMOUNT", 2.0}, {"PRICE", 7.5}, {"VAT", 10.0},
                                               {"TRRATE", 1.0}}});
        BllYazici yazici;
        calistir(yazici.yazdir(nullptr, -1, belge));
        // The print goes on after the dispatcher has taken its road.
        QTRY_COMPARE(m.yazici->ciktilar.size(), size_t(1));
        QCOMPARE(m.o.sv->requestsTo(yol).size(), 1);
        const QString html = m.o.sv->requestsTo(yol)[0].field("html");
        QVERIFY(html.contains("Deniz Market"));
        QVERIFY(html.contains("Ayran"));
        QVERIFY(html.contains("16,50")); // 2 x 7,50 + 10 % VAT

        // The collection entry is printed by its id, so this time the customer has to be in the
        // database, under the number used as CLCARD_ID.
        satirEkle("M_CLCARD", Json{{"LOGICALREF", 31}, {"DEFINITION_", "Deniz Market"}});
        auto id = BaseRepository("M_COLLECTION_PAYMENT")
                      .insertOrUpdate(Json{{"CP_TYPE", 1}, {"M_TYPE", 1}, {"CLCARD_ID", 31}, {"FICHE_NO", "T-77"},
                                           {"TOTAL", 250.0}, {"EXPIRY_DATE", "2026-03-05 00:00:00.000"}},
                                      {.insert = true});
        // Two levels are checked before the double dereference below: the insert has to succeed,
        // and it has to return an id.
        QVERIFY(id && *id);
        YazdirArgs tahsilat;
        tahsilat.belgeTur = 2;
        // The balances fit the entry: 500 before, less the 250 collected, leaves 250.
        tahsilat.eskiBakiye = 500;
        tahsilat.yeniBakiye = 250;
        calistir(yazici.yazdir(nullptr, **id, tahsilat));
        QTRY_COMPARE(m.yazici->ciktilar.size(), size_t(2));
        QCOMPARE(m.o.sv->requestsTo(yol).size(), 2);
        QVERIFY(m.o.sv->requestsTo(yol)[1].field("html").contains("T-77"));
        QCOMPARE(m.yazici->ciktilar.size(), size_t(2));
        QCOMPARE(m.yazici->ciktilar[1].tur, QStringLiteral("print"));
    }

    // The demo server renders the page itself, in the page size and orientation asked.
    void demoSunucusuCizer_data()
    {
        QTest::addColumn<int>("boyut");
        QTest::addColumn<int>("yon");
        QTest::addColumn<QSize>("kutu");
        // Boxes are in points, 72 to the inch: Letter is 8.5 x 72 = 612 by 11 x 72 = 792. Sizes 0
        // and 1 both give A4, and of the orientations only 1 turns the page, so 2 stays portrait.
        QTest::newRow("default: A4 portrait") << 0 << 0 << QSize(595, 842);
        QTest::newRow("A4 landscape") << 1 << 1 << QSize(842, 595);
        QTest::newRow("A3 portrait") << 2 << 2 << QSize(842, 1191);
        QTest::newRow("Letter") << 3 << 0 << QSize(612, 792);
    }
    void demoSunucusuCizer()
    {
        QFETCH(int, boyut);
        QFETCH(int, yon);
        QFETCH(QSize, kutu);
        QString satirlar;
        for (int i = 0; i < 120; ++i)
            satirlar += QStringLiteral("<tr><td>Satır %1</td><td>10,00</td></tr>").arg(i);
        // The pointer from qPrintable lives only until the end of this statement, which is enough
        // because sayfa copies the text into its own string.
        const QByteArray pdf = DemoSunucu::pdfCiz(sayfa(qPrintable("<table>" + satirlar + "</table>")), boyut, yon);
        QVERIFY(pdf.startsWith("%PDF-"));
        // 120 rows overflow one page. The exact number of pages depends on the fonts of the
        // machine, so only a lower bound is checked.
        QVERIFY(sayfaSayisi(pdf) >= 2);
        QCOMPARE(sayfaKutusu(pdf), kutu);
    }

    // What `scripts/run` does: the demo server renders the page itself, in a worker, in the
    // page size and orientation of the settings, and the PDF goes to the printer.
    void demoSunucusuUctanUca()
    {
        // Declared before the server on purpose: locals are destroyed in reverse order, so the
        // server is gone before the directory with its database is deleted.
        QTemporaryDir dizin;
        DemoSunucu sunucu;
        QString hata;
        QVERIFY2(sunucu.baslat({dizin.filePath("demo.sqlite")}, &hata), qPrintable(hata));
        // Registers the demo server's address in place of the test double, and must come before
        // the login that follows.
        QVERIFY(calistir(QevLocalStorage().storageServisBilgisiEkle(
            Json{{"Adres", toStd(sunucu.adres())}, {"ServisTanimi", "Demo"}})));
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 2}, {"SLSMAN_USERNAME", "ahmet"}, {"SLSMAN_PASSWORD", "ahmet123"}}));
        Static::ayarlarJson()["PRINTER_TYPE"] = 3;
        Static::ayarlarJson()["PDF_SAYFA_TIPI"] = 1;
        Static::ayarlarJson()["PDF_SAYFA_YONU"] = 1;
        BtYazici::FisArgs a;
        a.tasarimlar = {sayfa("<h1>Fatura</h1><table><tr><td>Su</td><td>12,00</td></tr></table>")};
        m.yazdir(-1, -1, -1, a);
        QCOMPARE(m.yazici->ciktilar.size(), size_t(1));
        const QByteArray &pdf = m.yazici->ciktilar[0].pdf;
        QVERIFY(pdf.startsWith("%PDF-"));
        QCOMPARE(sayfaSayisi(pdf), 1);
        QCOMPARE(sayfaKutusu(pdf), QSize(842, 595)); // A4 landscape
    }

    // The style sheet put into the page's header is one the demo renderer understands.
    void stilSayfasiAnlasilir()
    {
        const QString stil = BtYazici::defaultTasarimlar(QStringLiteral("bootstrap")).value();
        QTextDocument belge;
        belge.setHtml(QStringLiteral("<html><header><style>") + stil
                      + QStringLiteral("</style></header><body><p class=\"text-right\">a</p>"
                                       "<p class=\"font-weight-bold\">b</p></body></html>"));
        // The style sheet makes no text block of its own, so the first block is the right-aligned
        // paragraph and the next one the bold paragraph. Had the renderer dropped the rules,
        // alignment and weight would keep their defaults.
        const QTextBlock sag = belge.begin();
        QVERIFY(sag.blockFormat().alignment() & Qt::AlignRight);
        QCOMPARE(sag.next().begin().fragment().charFormat().fontWeight(), int(QFont::Bold));
    }

    // A reply made in a worker reaches its client while the server keeps answering.
    void ertelenmisYanit()
    {
        RestDouble &sv = *m.o.sv;
        // The html is copied out of the request before the worker starts and captured by value,
        // because the reference r is only good during the handler call while the worker may run
        // longer.
        sv.setHandler(yol, [](const RestRequest &r) {
            const QString html = r.field("html");
            return RestReply::deferred(QtConcurrent::run([html] {
                return zarf(1, Json(DemoSunucu::pdfCiz(html, 0, 0).toBase64().toStdString()));
            }));
        });
        BtYazici::FisArgs a;
        a.tasarimlar = {sayfa("<p>Merhaba</p>")};
        m.yazdir(-1, -1, -1, a);
        QCOMPARE(m.yazici->ciktilar.size(), size_t(1));
        QVERIFY(m.yazici->ciktilar[0].pdf.startsWith("%PDF-"));
        QCOMPARE(sayfaSayisi(m.yazici->ciktilar[0].pdf), 1);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it; without that line its meta-object code is missing at link time.
QEV_TEST_CLASS(PdfCiktiTest)
#include "pdfciktitest.moc"
