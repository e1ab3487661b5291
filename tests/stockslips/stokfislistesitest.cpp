// The day's ERP slips for controlled handling against the REST stand-in: the slip list
// (its title from the page entry, a search, a picked day, replies that fail or come too
// late, a row opening its approval and the list loading again) and the stage list (its
// segments and titles, a slip without a customer).
#include "sevkfixture.h"
#include "classes/ortak.h"
#include "classes/qevgorev.h"
#include "classes/yetki.h"
#include "pages/belge_islemleri/sevk_islemleri/kontrolluonaystokfismanuelpage.h"
#include "pages/belge_islemleri/sevk_islemleri/kontrolluonaystokfispage.h"
#include "pages/belge_islemleri/sevk_islemleri/kontrollusevkstokfisirsaliyekontrolpage.h"
#include "pages/belge_islemleri/sevk_islemleri/kontrollusevkstokfispage.h"
#include "qevtestregistry.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwinputfield.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace sevktest;

namespace stokfislistesitest {

const char *const kGunlukListe = "/Belge/LogoStokFisListesi";

// One slip for each kind of code: empty, "WEB", "HAZIR", "OK", unknown and null. The slip list
// shows all six, while the stage list sorts them by code.
Json gunlukFisler()
{
    // The first number also gives the slip number shown, so 1 becomes IRS-1. The sixth overrides
    // its code with null, to be treated like an empty one.
    return Json::array({fis(1, 501, ""), fis(2, 502, "WEB"), fis(3, 503, "HAZIR"), fis(4, 504, "OK"),
                        fis(5, 505, "X"), fis(6, 506, "", Json{{"SPECODE", nullptr}})});
}

// The numbers are read from the row widgets in the order shown, so comparing the result checks
// both the filter and the order.
QStringList numaralar(const QList<QWidget *> &satirlar)
{
    QStringList l;
    for (QWidget *s : satirlar)
        l << etiketMetni(s, "altBaslik");
    return l;
}

} // namespace stokfislistesitest

using namespace stokfislistesitest;

// The tests share the reply with six slips and the page entry that init() sets up. A test that
// needs other slips replaces the reply before the load that should receive it.
class StokFisListesiTest : public QObject
{
    Q_OBJECT
    SevkMakinesi m;

    // A template, so that the caller gets its own page type back and can still reach what only the
    // stage list has, such as segment(). It returns after the first load, or after three seconds
    // without one.
    template <class P>
    P *ac(P *p)
    {
        // Connected before the page is shown, for a load that ends at once would otherwise be
        // missed.
        QSignalSpy y(p, &P::yuklendi);
        m.it(p);
        if (y.isEmpty())
            y.wait(3000);
        return p;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        // The list finds its title by matching PAGE_COMPONENT with the name given to its
        // constructor, and shows that entry's PAGE_NAME.
        Yetki::sayfalar() = Json::array(
            {Json{{"PAGE_ID", 51}, {"PARENT_PAGE_ID", 50}, {"PAGE_NAME", "İrsaliyeden Faturaya"}, {"CULTURE", "tr-TR"},
                  {"C_ACCESS", true}, {"PAGE_COMPONENT", "KontrolluSevkStokFisPageIrsaliyeFatura"}}});
        m.cevap(kGunlukListe, zarf(1, gunlukFisler()));
    }
    void cleanup()
    {
        // The page entries are static and outlive the fixture, so they are emptied here to keep
        // them out of later tests.
        Yetki::sayfalar() = Json::array();
        m.kapat();
    }

    void theSlipListShowsEverySlipOfTheDay()
    {
        // Taken before the page exists, as the reference for the time that its first load sends.
        const QDateTime once = QDateTime::currentDateTime();
        auto *p = ac(new KontrolluSevkStokFisPage(1, QStringLiteral("KontrolluSevkStokFisPageIrsaliyeFatura")));
        QCOMPARE(p->baslik(), QStringLiteral("İrsaliyeden Faturaya"));
        QCOMPARE(p->satirlar().size(), 6);
        QCOMPARE(etiketMetni(p->satirlar()[0], "baslik"), QStringLiteral("Kaya Market"));
        QCOMPARE(numaralar(p->satirlar()).first(), QStringLiteral("IRS-1"));
        QCOMPARE(p->tarihButonu()->text(), Ortak::formatDatetime(once));
        // The first load asks for this moment, invoices never in this mode.
        const RestRequest ilk = m.istekler(kGunlukListe).first();
        const QDateTime gonderilen = QDateTime::fromString(ilk.field("tarih1"), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        QVERIFY(gonderilen.isValid());
        // The moment is taken inside the page, a little after the reference, so a gap of up to
        // five seconds is accepted instead of equality.
        QVERIFY(qAbs(gonderilen.msecsTo(once)) < 5000);
        QCOMPARE(ilk.field("belge_turu"), QStringLiteral("0"));

        // A search sends the text; a day picked is sent as its midnight.
        m.cevap(kGunlukListe, zarf(1, Json::array({fis(7, 507, "")})));
        // One spy serves both loads below, since each wait() needs a new signal and isn't
        // satisfied by an earlier one.
        QSignalSpy y(p, &KontrolluSevkStokFisPage::yuklendi);
        p->aranan()->setText(QStringLiteral("Ege"));
        QTest::keyClick(p->arama()->field()->lineEdit(), Qt::Key_Return);
        QVERIFY(y.wait(3000));
        QCOMPARE(m.istekler(kGunlukListe).last().field("aranan"), QStringLiteral("Ege"));
        QCOMPARE(numaralar(p->satirlar()), QStringList{"IRS-7"});
        // The date picker gets this answer, so it must be set before the click that opens the
        // picker.
        m.dialogs->cevapla("2026-11-03");
        QTest::mouseClick(p->tarihButonu(), Qt::LeftButton);
        QVERIFY(y.wait(3000));
        QCOMPARE(m.istekler(kGunlukListe).last().field("tarih1"), QStringLiteral("2026-11-03 00:00:00.000"));
        QCOMPARE(m.istekler(kGunlukListe).last().field("tarih2"), QStringLiteral("2026-11-03 00:00:00.000"));
        QCOMPARE(p->tarihButonu()->text(), QStringLiteral("03.11.2026"));
        // A cancelled picker loads nothing.
        const int sayi = m.istekler(kGunlukListe).size();
        // No answer was laid ready this time, which the picker takes as cancelled; the number of
        // requests must stay the same.
        QTest::mouseClick(p->tarihButonu(), Qt::LeftButton);
        QTest::qWait(200);
        QCOMPARE(m.istekler(kGunlukListe).size(), sayi);
    }

    void aFailedReplyKeepsTheRowsAndALateOneIsDropped()
    {
        auto *p = ac(new KontrolluSevkStokFisPage(4, QStringLiteral("KontrolluSevkStokFisPageTransferKontrol")));
        QCOMPARE(p->satirlar().size(), 6);
        // Three ways to fail: an error code in a well-formed reply, a body that isn't JSON
        // although the status is 200, and a success whose data is an object where an array is
        // expected. Each must leave the six rows as they are.
        for (const RestReply &r : {zarf(99, Json()), RestReply(200, "<html>"), zarf(1, Json::object())}) {
            m.cevap(kGunlukListe, r);
            runTask(p->fisleriGetir());
            QCOMPARE(p->satirlar().size(), 6);
        }
        // None of the three failures raises an alert.
        QVERIFY(m.cagrilar("alert").empty());

        // The slow reply of an older load does not replace the newer one's rows.
        RestReply gec = zarf(1, Json::array({fis(8, 508, "")}));
        // The two replies are queued in order: the first load gets the one held back for 400 ms,
        // the second the immediate one.
        gec.delay = std::chrono::milliseconds(400);
        m.sunucu->enqueue(api(kGunlukListe), gec);
        m.sunucu->enqueue(api(kGunlukListe), zarf(1, Json::array({fis(9, 509, "")})));
        QevGorev::baslat(p->fisleriGetir());
        // Gives the first request time to go out, so that it, and not the newer load, takes the
        // delayed reply.
        QTest::qWait(50);
        runTask(p->fisleriGetir());
        // Longer than the delay of 400 ms, so the older reply has come in by the time the rows are
        // read.
        QTest::qWait(600);
        QCOMPARE(numaralar(p->satirlar()), QStringList{"IRS-9"});
    }

    void aTappedSlipOpensItsApprovalAndTheListLoadsAgain()
    {
        auto *p = ac(new KontrolluSevkStokFisPage(1, QStringLiteral("KontrolluSevkStokFisPageIrsaliyeFatura")));
        m.cevap("/Belge/LogoStokFisHareketleri", zarf(1, Json::array()));
        // Opening the page has already loaded once, so the reload is counted from here.
        const int once = m.istekler(kGunlukListe).size();
        QSignalSpy kapandi(p, &KontrolluSevkStokFisPage::fisKapandi);
        // The third row is slip 3, the number that the request for its lines must carry.
        QTest::mouseClick(p->satirlar()[2], Qt::LeftButton);
        QVERIFY(m.bekle([&] { return m.nav->findChild<KontrolluOnayStokFisPage *>() != nullptr; }));
        auto *onay = m.nav->findChild<KontrolluOnayStokFisPage *>();
        QCOMPARE(onay->ustBaslik(), QStringLiteral("Kaya Market"));
        QVERIFY(m.bekle([&] { return m.istekler("/Belge/LogoStokFisHareketleri").size() == 1; }));
        QCOMPARE(m.istekler("/Belge/LogoStokFisHareketleri").last().field("stok_fis_id"), QStringLiteral("3"));
        m.nav->pop();
        // The signal may come during pop() itself; wait() would then see no new one, and the count
        // accepts it instead.
        QVERIFY(kapandi.wait(3000) || kapandi.size() == 1);
        QVERIFY(m.bekle([&] { return m.istekler(kGunlukListe).size() == once + 1; }));
    }

    // Mode 3 handles dispatch notes and sends document type 0, mode 2 invoices and type 1. Within
    // a mode, segment 0 shows the slips still to prepare and segment 1 those marked "HAZIR". Of
    // the six samples, 1, 2 and 6 fall into the first, 3 into the second, and 4 and 5 into
    // neither.
    void theStageListShowsOneStage_data()
    {
        QTest::addColumn<int>("mod");
        QTest::addColumn<int>("segment");
        QTest::addColumn<QString>("baslik");
        QTest::addColumn<QString>("belgeTuru");
        QTest::addColumn<QStringList>("gorunen");
        // A slip without a code counts as not yet prepared; "OK" and unknown codes never show.
        QTest::newRow("dispatch notes to prepare") << 3 << 0 << "İrsaliye kontrol" << "0"
                                                   << QStringList{"IRS-1", "IRS-2", "IRS-6"};
        QTest::newRow("dispatch notes prepared") << 3 << 1 << "İrsaliye kontrol" << "0" << QStringList{"IRS-3"};
        QTest::newRow("invoices to prepare") << 2 << 0 << "Fatura kontrol" << "1" << QStringList{"IRS-1", "IRS-2", "IRS-6"};
        QTest::newRow("invoices prepared") << 2 << 1 << "Fatura kontrol" << "1" << QStringList{"IRS-3"};
    }
    void theStageListShowsOneStage()
    {
        QFETCH(int, mod);
        QFETCH(int, segment);
        QFETCH(QString, baslik);
        QFETCH(QString, belgeTuru);
        QFETCH(QStringList, gorunen);
        auto *p = ac(new KontrolluSevkStokFisIrsaliyeKontrolPage(mod));
        QCOMPARE(p->baslik(), baslik);
        // The page opens on segment 0, so only the other one needs a click. Changing the segment
        // loads the list again, which is why the rows are read after a new signal.
        if (segment == 1) {
            QSignalSpy y(p, &KontrolluSevkStokFisPage::yuklendi);
            QTest::mouseClick(p->segmentButonu(1), Qt::LeftButton);
            QVERIFY(y.wait(3000));
            QVERIFY(p->segmentButonu(1)->isChecked());
        }
        QCOMPARE(p->segment(), segment);
        QCOMPARE(numaralar(p->satirlar()), gorunen);
        QCOMPARE(m.istekler(kGunlukListe).last().field("belge_turu"), belgeTuru);
    }

    // The row without a customer is tapped first, while no scan check is open, so that finding
    // none afterwards proves that the tap was refused.
    void aStageRowOpensTheScanCheckUnlessItNamesNoCustomer()
    {
        // The second slip has no customer but is still listed; it is refused only when tapped.
        m.cevap(kGunlukListe, zarf(1, Json::array({fis(1, 501, ""), fis(2, std::nullopt, "")})));
        m.cevap("/Belge/LogoStokFisHareketleri", zarf(1, Json::array()));
        auto *p = ac(new KontrolluSevkStokFisIrsaliyeKontrolPage(3));
        QCOMPARE(p->satirlar().size(), 2);
        // Without a customer its lines would join the warehouse transfer's: nothing opens.
        QTest::mouseClick(p->satirlar()[1], Qt::LeftButton);
        QVERIFY(m.bekle([&] { return m.cagrilar("alert").size() == 1; }));
        QCOMPARE(m.cagrilar("alert")[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        QVERIFY(!m.nav->findChild<KontrolluOnayStokFisManuelPage *>());

        QTest::mouseClick(p->satirlar()[0], Qt::LeftButton);
        QVERIFY(m.bekle([&] { return m.nav->findChild<KontrolluOnayStokFisManuelPage *>() != nullptr; }));
        auto *kontrol = m.nav->findChild<KontrolluOnayStokFisManuelPage *>();
        // The scan check takes over the mode of the stage list, and its customer comes from the
        // tapped slip.
        QCOMPARE(kontrol->mod(), 3);
        QCOMPARE(kontrol->cari().getInt("LOGICALREF"), std::optional<qint64>(501));
    }
};

QEV_TEST_CLASS(StokFisListesiTest)
#include "stokfislistesitest.moc"
