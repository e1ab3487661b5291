// An item's serial/lot definitions and their bulk add against the REST double: the search
// and the pick, the question before a run, the lines sent one by one exactly as typed, the
// messages of the run, a failed line, and a page that closes during a run.
#include "seriallotfixture.h"
#include "ui/qwsayfatablosu.h"
#include "pages/belge_islemleri/seri_lot/serilottanimlamalaripage.h"
#include "pages/belge_islemleri/seri_lot/topluseriloteklepage.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwsearchbar.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolButton>

using namespace serilottest;

namespace {

// The item every test here works for. Its LOGICALREF returns as urunID in a search and as ITEMREF
// in a sent record, and its NAME is the NAME of each sent record, so changing it changes the
// expected texts below.
const Json kSutStok{{"LOGICALREF", 1009}, {"TRACKTYPE", 1}, {"NAME", "Günlük Süt"}};
const QString kTanimlarYolu = QStringLiteral("/api/malzeme/SeriLotAraHamKayitlar");
const QString kEkleYolu = QStringLiteral("/api/Malzeme/SeriLotEkleGuncelle");

// Makes a definition as the server would return it. The code also serves as the name, and ITEMREF
// matches kSutStok. The picking test compares the whole record, so a field added here must come
// back from the page as well.
Json sutTanimi(const char *kod) { return Json{{"CODE", kod}, {"SLTYPE", 1}, {"ITEMREF", 1009}, {"NAME", kod}}; }

// Collects the message texts as the user sees them, from the labels whose object name starts with
// "mesaj". The search goes through all descendants, and the result is compared with mesajlar(), so
// the labels must also stand in the order of the run.
QStringList kirmiziMesajlar(QWidget *p)
{
    QStringList l;
    for (QLabel *e : p->findChildren<QLabel *>())
        if (e->objectName().startsWith(QLatin1String("mesaj")))
            l << e->text();
    return l;
}

} // namespace

// Each test gets a fresh server side and a fresh dialog double from init(), so recorded requests,
// recorded dialogs and queued answers do not pass from one test to the next. tanimlar() and
// toplu() open the two pages through the page table, as callers that know only the name would.
class SeriLotTanimTest : public QObject
{
    Q_OBJECT
    Makine m;
    // Records the dialogs that pages ask for and answers them from the queue filled by cevapla().
    // Answers have to be queued before the click that leads to the question.
    std::unique_ptr<QevTestDialogService> dialogs;

    // Opens the definitions page and returns after its first load, or after the wait has run out.
    // The outcome of the wait is not passed on, so callers must check the requests or rows
    // themselves. Returns null if the table gives no page of this type.
    SeriLotTanimlamalariPage *tanimlar(int mod, const QString &aranan = QString())
    {
        Json a{{"mod", mod}, {"stok", kSutStok}, {"aranan", toStd(aranan)}};
        auto *p = qobject_cast<SeriLotTanimlamalariPage *>(QwSayfaTablosu::sayfa(QStringLiteral("SeriLotTanimlamalariPage"), a));
        if (!p)
            return nullptr;
        // The spy has to exist before the page is shown, or a load that ends early would be missed
        // and the wait would run to its end.
        QSignalSpy yuklendi(p, &SeriLotTanimlamalariPage::yuklendi);
        m.goster(p);
        bekle(yuklendi);
        return p;
    }
    // Opens the bulk add page with its text already in place. The text goes in through the
    // controller, not as key strokes, so line breaks and blanks arrive unchanged. Nothing is sent
    // until the check button is clicked.
    TopluSeriLotEklePage *toplu(const QString &metin)
    {
        auto *p = qobject_cast<TopluSeriLotEklePage *>(QwSayfaTablosu::sayfa(QStringLiteral("TopluSeriLotEklePage"), Json{{"stok", kSutStok}}));
        m.goster(p);
        p->girdi()->controller()->setText(metin);
        return p;
    }
    // Returns the record of each request as raw text, in the order received. It is not parsed,
    // because parsing would hide differences in escaping and in the order of the keys.
    static QStringList gonderilenler(const QList<RestRequest> &istekler)
    {
        QStringList l;
        for (const RestRequest &r : istekler)
            l << r.field("seriLotJson");
        return l;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        dialogs = std::make_unique<QevTestDialogService>();
    }
    // Undoes init() in reverse order: the dialog double goes first, while the rest of the set-up
    // still stands.
    void cleanup()
    {
        dialogs.reset();
        m.kapat();
    }

    void definitionsAreSearchedAndPicked()
    {
        // The answer depends on the search text: "B" finds one definition, any other text two. The
        // row count therefore shows which search the page has taken in.
        m.sv->setHandler(kTanimlarYolu, [](const RestRequest &r) {
            return zarf(1, r.field("aranan") == "B" ? Json::array({sutTanimi("LOT-B")})
                                                    : Json::array({sutTanimi("LOT-A"), sutTanimi("LOT-B")}));
        });
        SeriLotTanimlamalariPage *p = tanimlar(2, QStringLiteral("LOT"));
        QVERIFY(p);
        auto istekler = m.sv->requestsTo(kTanimlarYolu);
        QCOMPARE(istekler.size(), 1);
        // The names are compared as a full list, so an extra field fails the test as much as a
        // missing one.
        QCOMPARE(istekler[0].fieldNames(), (QStringList{"aranan", "urunID", "slType"}));
        QCOMPARE(istekler[0].field("aranan"), QStringLiteral("LOT"));
        QCOMPARE(istekler[0].field("urunID"), QStringLiteral("1009"));
        QCOMPARE(istekler[0].field("slType"), QStringLiteral("-1"));
        QCOMPARE(p->aramaMetni()->text(), QStringLiteral("LOT"));
        QCOMPARE(p->satirlar().size(), size_t(2));

        // This spy is made after the first load, so it can only be satisfied by the search that
        // the enter key starts.
        QSignalSpy yuklendi(p, &SeriLotTanimlamalariPage::yuklendi);
        yaz(p->aramaCubugu()->field(), QStringLiteral("B"));
        enter(p->aramaCubugu()->field());
        QVERIFY(bekle(yuklendi));
        QCOMPARE(p->satirlar().size(), size_t(1));

        // The result is checked right after the click without waiting, so the collector must be
        // attached beforehand and the page must hand back its pick within the click itself.
        auto kapandi = sonuclar(p);
        const QRect r = p->liste()->satirAlani(0, true);
        QTest::mouseClick(p->liste()->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(kapandi->size(), size_t(1));
        QCOMPARE((*kapandi)[0], sutTanimi("LOT-B"));
    }

    // In mode 1 a tap on a row neither closes the page nor returns a result, unlike mode 2 in the
    // test above.
    void browsingTapsDoNothingAndAFailureShowsNoRows()
    {
        m.sv->setDefault(kTanimlarYolu, zarf(1, Json::array({sutTanimi("LOT-A")})));
        SeriLotTanimlamalariPage *p = tanimlar(1);
        auto kapandi = sonuclar(p);
        p->dokunuldu(0);
        QVERIFY(kapandi->empty());
        QVERIFY(p->isVisible());

        // The page already holds LOT-A from the first load. The failed reload must clear that row
        // and raise no alert.
        m.sv->setDefault(kTanimlarYolu, RestReply(500, "hata"));
        QSignalSpy yuklendi(p, &SeriLotTanimlamalariPage::yuklendi);
        enter(p->aramaCubugu()->field());
        QVERIFY(bekle(yuklendi));
        QVERIFY(p->satirlar().empty());
        QVERIFY(dialogs->cagrilar("alert").empty());

        QTest::mouseClick(p->ekleButonu(), Qt::LeftButton);
        QTRY_COMPARE(dialogs->cagrilar("page").size(), size_t(1));
        QCOMPARE(dialogs->cagrilar("page")[0].baslik, QStringLiteral("TopluSeriLotEklePage"));
    }

    // A single "no" is queued. The run ends with bitti even so, which is why the test can wait for
    // that signal before it checks that no request went out.
    void noSendsNothingAndKeepsTheText()
    {
        TopluSeriLotEklePage *p = toplu(QStringLiteral("A\nB"));
        dialogs->cevapla(false);
        QSignalSpy bitti(p, &TopluSeriLotEklePage::bitti);
        QTest::mouseClick(p->onayButonu(), Qt::LeftButton);
        QVERIFY(bekle(bitti));
        QCOMPARE(dialogs->cagrilar("alert")[0].metin, Static::getLangData("islem_devam_text"));
        QCOMPARE(dialogs->cagrilar("alert")[0].butonlar.size(), 2);
        QVERIFY(m.sv->requestsTo(kEkleYolu).isEmpty());
        QCOMPARE(p->girdi()->text(), QStringLiteral("A\nB"));
    }

    void everyLineIsSentAsTypedAndTheRunsMessagesListed()
    {
        // The server refuses a code it has; one line finds no server at all.
        m.sv->setHandler(kEkleYolu, [](const RestRequest &r) {
            const Json k = Json::parse(r.field("seriLotJson").toStdString());
            if (k["CODE"] == "OLAN")
                return zarf(2, Json("OLAN zaten tanımlı."));
            // A reply with status 200 whose body is not JSON stands for the lost server. It must
            // count as a failure of this line only: the line after KOPUK is still sent.
            if (k["CODE"] == "KOPUK")
                return RestReply(200, "<html>");
            return zarf(1);
        });
        // Split at the line breaks this gives six pieces: A-1, an empty one, two blanks, OLAN,
        // KOPUK and a code with a quote and a backslash. Five requests follow, since only the
        // empty piece is dropped.
        TopluSeriLotEklePage *p = toplu(QStringLiteral("A-1\n\n  \nOLAN\nKOPUK\nQ\"\\x"));
        // Two answers are needed: the first for the question before the run, the second for the
        // closing notice.
        dialogs->cevapla(true);
        dialogs->cevapla(true);
        QSignalSpy bitti(p, &TopluSeriLotEklePage::bitti);
        QTest::mouseClick(p->onayButonu(), Qt::LeftButton);
        QVERIFY(bekle(bitti));

        // The empty piece is skipped, the blank one sent; each record is written in order
        // and escaped by the JSON writer.
        QCOMPARE(gonderilenler(m.sv->requestsTo(kEkleYolu)),
                 (QStringList{"{\"ITEMREF\":1009,\"SLTYPE\":1,\"CODE\":\"A-1\",\"NAME\":\"Günlük Süt\"}",
                              "{\"ITEMREF\":1009,\"SLTYPE\":1,\"CODE\":\"  \",\"NAME\":\"Günlük Süt\"}",
                              "{\"ITEMREF\":1009,\"SLTYPE\":1,\"CODE\":\"OLAN\",\"NAME\":\"Günlük Süt\"}",
                              "{\"ITEMREF\":1009,\"SLTYPE\":1,\"CODE\":\"KOPUK\",\"NAME\":\"Günlük Süt\"}",
                              "{\"ITEMREF\":1009,\"SLTYPE\":1,\"CODE\":\"Q\\\"\\\\x\",\"NAME\":\"Günlük Süt\"}"}));
        // A refusal is listed with the server's own text, while a failed line gets its code and a
        // general error. Lines that succeed leave no message.
        const QStringList beklenen{"OLAN zaten tanımlı.", "KOPUK: İşlem sırasında bir hata oluştu!"};
        QCOMPARE(p->mesajlar(), beklenen);
        QCOMPARE(kirmiziMesajlar(p), beklenen);
        const auto uyarilar = dialogs->cagrilar("alert");
        QCOMPARE(uyarilar.size(), size_t(2));
        QCOMPARE(uyarilar[1].baslik, QStringLiteral("Bilgi"));
        QCOMPARE(uyarilar[1].metin, Static::getLangData("islem_basarili"));
        QVERIFY(p->girdi()->text().isEmpty());

        // The next run lists only its own messages.
        p->girdi()->controller()->setText(QStringLiteral("OLAN"));
        dialogs->cevapla(true);
        dialogs->cevapla(true);
        QTest::mouseClick(p->onayButonu(), Qt::LeftButton);
        // The spy still holds the signal of the first run, so the end of the second one brings the
        // count to 2.
        QTRY_COMPARE(bitti.count(), 2);
        QCOMPARE(p->mesajlar(), QStringList{"OLAN zaten tanımlı."});
    }

    void aClosedPageStopsItsRun()
    {
        // The delay keeps the first line's request unanswered long enough to delete the page in
        // the middle of its run.
        RestReply yavas = zarf(1);
        yavas.delay = std::chrono::milliseconds(300);
        m.sv->setDefault(kEkleYolu, yavas);
        QPointer<TopluSeriLotEklePage> p(new TopluSeriLotEklePage(kSutStok));
        p->show();
        p->girdi()->controller()->setText(QStringLiteral("A\nB\nC"));
        dialogs->cevapla(true);
        QTest::mouseClick(p->onayButonu(), Qt::LeftButton);
        // Waits until the first line has reached the server; deleting earlier would only show that
        // a run which never began sends nothing.
        QTRY_COMPARE(m.sv->requestsTo(kEkleYolu).size(), 1);
        delete p.data();
        // With 300 ms for each answer, a run that went on would send B after about 300 ms and C
        // after about 600 ms, both within this wait.
        QTest::qWait(700);
        QCOMPARE(m.sv->requestsTo(kEkleYolu).size(), 1);
        QCOMPARE(dialogs->cagrilar("alert").size(), size_t(1)); // no closing notice
    }
};

QEV_TEST_CLASS(SeriLotTanimTest)
#include "serilottanimtest.moc"
