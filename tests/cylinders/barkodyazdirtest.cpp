// Cylinder label printing against a stand-in label-printer service on its own port: the
// designs and printers it offers, the print job sent with the choices, its confirmations,
// and a silent service. Also the scanner's code page.
#include "classes/qevwebsocket.h"
#include "basma.h"
#include "classes/static.h"
#include "cihazkanallari.h"
#include "pages/nivro/tup_gaz_islem/render_barcode/renderbarcodepage.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_kartlari/barkodyazdirpage.h"
#include "qevtestregistry.h"
#include "tupekranfixture.h"
#include "ui/qwinputfield.h"
#include "ui/qwsearchbar.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

using namespace tupekran;

namespace {
const QString kYol = QStringLiteral("/tupBarkod");

// Builds the reply to a 601 request: the designs and the printers on offer, as the text of one
// frame.
QString liste601(const Json &tasarimlar, const Json &yazicilar)
{
    return toQString(Json{{"ISLEM", 601}, {"YAZICI_TASARIMLARI", tasarimlar}, {"YAZICI_LISTESI", yazicilar}}.dump());
}
// Two designs whose full path differs from the short one, so the tests can tell which of the two
// the page chooses and sends.
const Json kTasarimlar = Json::array({Json{{"FullPath", "tasarim/a.lbl"}, {"OriginalPath", "a"}},
                                      Json{{"FullPath", "tasarim/b.lbl"}, {"OriginalPath", "b"}}});
} // namespace

// Each test opens a page on a fresh machine and follows the frames between it and the printer
// service. Message 601 asks for the designs and printers, and 600 is both the print job and its
// confirmation. The page's state is read through its widgets, and its notices through a test
// dialog service.
class BarkodYazdirTest : public QObject
{
    Q_OBJECT
    Makine m;
    // Made in init once the machine is open, and released in cleanup before the machine closes.
    std::unique_ptr<DeviceDouble> servis;

    // The frames the page sent, decoded.
    std::vector<Json> gelenler() const
    {
        // Takes the frames of the label path in the order the service lists them, so index 0 is
        // the first request and index 1 the print job.
        std::vector<Json> v;
        for (const DeviceFrame &f : servis->framesOn(kYol))
            v.push_back(Json::parse(f.text.toStdString()));
        return v;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        // The printer address and the service have to be ready before a test builds a page, since
        // the page connects when it is shown.
        Static::ayarlarJson()["NIVRO_BARKOD_YAZICI_ADRESI"] = "127.0.0.1";
        servis = cihazCiftesi({QevWebSocket::Kanal::TupBarkodu});
        QVERIFY2(servis->isListening(), qPrintable(servis->errorString()));
    }
    void cleanup()
    {
        // Undoes init from the client side inwards: the channel first, then the ports, the
        // service, and the machine last.
        QevWebSocket::unut();
        cihazPortlariniBirak();
        servis.reset();
        m.kapat();
    }

    // Prints a single card: the page asks for the lists, takes the first design and the first
    // printer as its choices, and sends them with the number of copies.
    void tekKartYazdirilir()
    {
        // Set before the page is shown, because the page sends its question without being told to.
        servis->setDefaultAnswer(kYol, {liste601(kTasarimlar, Json::array({"Z1", "Z2"}))});
        auto *p = new BarkodYazdirPage(Json{{"ID", 57}, {"SERI_NO", "OX-57"}, {"TUP_STOK_ADI", "Oksijen"}}, Json());
        m.goster(p);
        QSignalSpy guncellendi(p, &BarkodYazdirPage::guncellendi);
        QVERIFY(bekle(guncellendi));
        QCOMPARE(servis->connectionsTo(kYol).size(), 1);
        QVERIFY(servis->connectionsTo(kYol)[0].query.startsWith(QStringLiteral("kb=")));
        QCOMPARE(gelenler().front(), (Json{{"ISLEM", 601}}));
        QCOMPARE(p->baslik(), QStringLiteral("Oksijen - OX-57"));
        QVERIFY(p->form()->isVisible());
        QVERIFY(!p->bosMetin()->isVisible());
        QCOMPARE(p->secilenTasarim(), QStringLiteral("tasarim/a.lbl"));
        QCOMPARE(p->secilenYazici(), QStringLiteral("Z1"));

        // "Miktar": a whole number is taken, anything else keeps the last one.
        auto *miktar = p->findChild<QwInputField *>(QStringLiteral("miktarAlani"));
        yaz(miktar, QStringLiteral("3"));
        // Clearing the field must not reset the amount; the 3 typed before stays and goes into the
        // print job.
        yaz(miktar, QString());
        QCOMPARE(p->miktar(), 3);

        // From here on the service confirms print jobs instead of sending the lists again.
        servis->setDefaultAnswer(kYol, {QStringLiteral("{\"ISLEM\":600}")});
        QevTestDialogService dialogs;
        QCOMPARE(Basma::bas(p->yazdirButonu()), QString());
        QVERIFY(servis->waitForFrames(2));
        // Compares the raw text and not parsed JSON, so the order of the keys and the empty
        // TUP_LISTESI for a single card are checked as well.
        QCOMPARE(servis->framesOn(kYol)[1].text,
                 QStringLiteral(R"({"ISLEM":600,"ID":57,"TASARIM":"tasarim/a.lbl","MIKTAR":3,"YAZICI":"Z1","TUP_LISTESI":[]})"));
        QTRY_COMPARE(dialogs.cagrilar(QStringLiteral("snackBar")).size(), size_t(1));
        const auto not1 = dialogs.cagrilar(QStringLiteral("snackBar"))[0];
        QCOMPARE(not1.baslik, QStringLiteral("Bilgi"));
        QCOMPARE(not1.metin, QStringLiteral("Yazıcıya gönderildi. Çıktıyı kontrol ediniz."));
        QCOMPARE(not1.sure, 4000);
        // Each confirmation is a notice.
        p->barkodYazdir();
        // The service double keeps counting, so the second confirmation makes two notices in
        // total.
        QTRY_COMPARE(dialogs.cagrilar(QStringLiteral("snackBar")).size(), size_t(2));
    }

    // Prints a list of cards. The title joins their serial numbers, "A" and "B" giving "A,B", and
    // the job carries the whole list.
    void listeYazdirilir()
    {
        const Json kartlar = Json::array({Json{{"ID", 1}, {"SERI_NO", "A"}}, Json{{"ID", 2}, {"SERI_NO", "B"}}});
        servis->setDefaultAnswer(kYol, {liste601(kTasarimlar, Json::array())});
        auto *p = new BarkodYazdirPage(Json(), kartlar);
        m.goster(p);
        QSignalSpy guncellendi(p, &BarkodYazdirPage::guncellendi);
        QVERIFY(bekle(guncellendi));
        QCOMPARE(p->baslik(), QStringLiteral("A,B"));
        // Designs without a printer: no form; the print still sends the first design.
        QVERIFY(!p->form()->isVisible());
        QCOMPARE(p->bosMetin()->text(), QStringLiteral("Barkod tasarımı bulunamadı"));
        QCOMPARE(Basma::bas(p->yazdirButonu()), QString());
        QVERIFY(servis->waitForFrames(2));
        const Json mesaj = gelenler()[1];
        // There is no single card in this mode, so ID is -1 and the cards travel in TUP_LISTESI.
        QCOMPARE(mesaj["ID"], Json(-1));
        QCOMPARE(mesaj["TASARIM"], Json("tasarim/a.lbl"));
        // The printer list was empty, so the job goes out with an empty printer name.
        QCOMPARE(mesaj["YAZICI"], Json(""));
        QCOMPARE(mesaj["TUP_LISTESI"], kartlar);
    }

    // The service is given no answer at first, so the page has sent its question and has nothing
    // to show.
    void sessizServisFormGostermez()
    {
        auto *p = new BarkodYazdirPage(Json{{"ID", 5}, {"SERI_NO", "X"}}, Json());
        m.goster(p);
        QVERIFY(servis->waitForFrames(1));
        // Leaves time for an answer that should not come; checking at once would prove nothing.
        QTest::qWait(100);
        QVERIFY(!p->form()->isVisible());
        QVERIFY(p->bosMetin()->isVisible());
        // The card has no TUP_STOK_ADI, so "Yeni kayıt" takes its place in front of the serial
        // number.
        QCOMPARE(p->baslik(), QStringLiteral("Yeni kayıt - X"));
        // Opening again drops the earlier connection and asks on a new one.
        auto *ikinci = new BarkodYazdirPage(Json{{"ID", 5}, {"SERI_NO", "X"}}, Json());
        m.goster(ikinci);
        QVERIFY(servis->waitForConnections(2));
        // Connections are numbered from 1: the first page had 1, the second page has 2.
        QTRY_VERIFY(!servis->connection(1).open);
        // A connection the service closes is dropped; the print opens a new one and its
        // confirmation is shown too.
        servis->closeConnection(2);
        // The close arrives through the event loop, so the channel is polled until it is gone;
        // printing before that could still use the old connection.
        QTRY_COMPARE(QevWebSocket::kanal(QevWebSocket::Kanal::TupBarkodu), nullptr);
        servis->setDefaultAnswer(kYol, {QStringLiteral("{\"ISLEM\":600}")});
        QevTestDialogService dialogs;
        QCOMPARE(Basma::bas(ikinci->yazdirButonu()), QString());
        QVERIFY(servis->waitForConnections(3));
        QTRY_COMPARE(dialogs.cagrilar(QStringLiteral("snackBar")).size(), size_t(1));
    }

    // The expected text lists byte values and not characters. "A\rç" has three characters but
    // gives four numbers, because "ç" takes two bytes in UTF-8, 195 and 167.
    void taranankodlar_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<QString>("kodlar");
        QTest::newRow("AB") << "AB" << "[65,66]";
        QTest::newRow("boş") << "" << "[]";
        QTest::newRow("ayraçlı ve Türkçe") << QString::fromUtf8("A\rç") << "[65,13,195,167]";
    }
    void taranankodlar()
    {
        QFETCH(QString, metin);
        QFETCH(QString, kodlar);
        auto *p = new RenderBarcodePage;
        m.goster(p);
        p->aramaMetni()->setText(metin);
        // Enter changes nothing.
        enter(p->aramaCubugu()->field());
        // Still empty after Enter; the codes appear with the button click that follows.
        QCOMPARE(p->kodlar()->toPlainText(), QString());
        QTest::mouseClick(p->gosterButonu(), Qt::LeftButton);
        QCOMPARE(p->kodlar()->toPlainText(), kodlar);
        // A carriage return is shown as a line break in the text box, while the code list keeps it
        // as 13.
        QCOMPARE(p->metin()->toPlainText(), QString(metin).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        // The search field is cleared after showing, ready for the next scan.
        QCOMPARE(p->aramaMetni()->text(), QString());
    }
};

QEV_TEST_CLASS(BarkodYazdirTest)
#include "barkodyazdirtest.moc"
