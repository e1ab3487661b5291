// The menu of controlled dispatch: the accessible children of the user's dispatch page
// (never the one numbered 4223, nor another culture's or an inaccessible one), their
// icons, the fixed tile of request fulfilment, and the routes the tiles open.
#include "sevkfixture.h"
#include "classes/qevrotalar.h"
#include "classes/yetki.h"
#include "pages/belge_islemleri/sevk_islemleri/sevkislemlerianasayfapage.h"
#include "qevtestregistry.h"
#include "ui/qwsmallcard.h"

using namespace sevktest;

namespace sevkmenutest {

// Stands in for the route root so that a click can be checked without building a page: pushNamed
// logs the route name and finishes at once with a null result. The remaining overrides do nothing
// and log nothing, so a tile that opened its page another way would leave itilen short.
struct KayitliKok final : QevRotaKoku
{
    QStringList itilen;
    QCoro::Task<Json> pushNamed(QString ad) override
    {
        itilen << ad;
        co_return Json();
    }
    bool pushNamedAndRemoveAll(QString) override { return false; }
    std::vector<QString> rotaTablosu() const override { return {}; }
    QCoro::Task<Json> pushSayfa(QString) override { co_return Json(); }
};

// ekler is merged last, so its keys replace the defaults: a bare call gives an accessible tr-TR
// entry with both icons null, and a test names only what differs, such as C_ACCESS false.
Json girdi(qint64 id, qint64 ust, const char *ad, const char *sayfa, const Json &ekler = Json::object())
{
    Json g{{"PAGE_ID", id},        {"PARENT_PAGE_ID", ust}, {"PAGE_NAME", ad},          {"PAGE_COMPONENT", sayfa},
           {"CULTURE", "tr-TR"},    {"C_ACCESS", true},      {"PAGE_ION_ICON", nullptr}, {"PAGE_FA_ICON", nullptr}};
    g.update(ekler);
    return g;
}

QStringList adlar(const Json &girdiler)
{
    QStringList l;
    for (const Json &g : girdiler)
        l << QevAlan::duzMetin(g, "PAGE_NAME");
    return l;
}

} // namespace sevkmenutest

using namespace sevkmenutest;

class SevkMenuTest : public QObject
{
    Q_OBJECT
    SevkMakinesi m;

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup()
    {
        // The page list is reached through a static call and so outlives the test object; emptying
        // it here keeps one test's menu from showing up in the next.
        Yetki::sayfalar() = Json::array();
        m.kapat();
    }

    void theTilesAreTheAccessibleChildrenAndTheFixedOne()
    {
        // Page 50 is the parent whose children count. Four entries each fail for one reason: the
        // number 4223, C_ACCESS false, the culture en-US, and the parent 20. That leaves 52, 51
        // and 56, and with the fixed tile four cards. Entry 52 stands before 51 on purpose: the
        // expected names follow the order of this list, not PAGE_ID.
        Yetki::sayfalar() = Json::array({
            girdi(50, 0, "Sevk İşlemleri", "SevkIslemleriPage"),
            girdi(52, 50, "İrsaliye Kontrol", "KontrolluSevkStokFisPageIrsaliyeKontrol", Json{{"PAGE_FA_ICON", "fa fa-check-circle"}}),
            girdi(4223, 50, "Gizli", "KontrolluSevkPageSiparisKontrol"),
            girdi(53, 50, "Yetkisiz", "KontrolluSevkStokFisPageFaturaKontrol", Json{{"C_ACCESS", false}}),
            girdi(54, 50, "Transfer", "KontrolluSevkStokFisPageTransferKontrol", Json{{"CULTURE", "en-US"}}),
            girdi(55, 20, "Başka menü", "KontrolluSevkStokFisPageIrsaliyeFatura"),
            girdi(51, 50, "İrsaliyeden Faturaya", "KontrolluSevkStokFisPageIrsaliyeFatura",
                  Json{{"PAGE_ION_ICON", "fa fa-exchange"}, {"PAGE_FA_ICON", "fa fa-check-circle"}}),
            girdi(56, 50, "İkonsuz", "KontrolluSevkPageSiparisFatura", Json{{"PAGE_ION_ICON", "bilinmeyen-ikon"}}),
        });
        auto *p = m.it(new SevkIslemleriAnasayfaPage);
        QCOMPARE(adlar(p->girdiler()),
                 (QStringList{"İrsaliye Kontrol", "İrsaliyeden Faturaya", "İkonsuz", "Ambar transferi karşıla"}));
        // The icon of PAGE_ION_ICON, else of PAGE_FA_ICON, which then stands for it.
        QCOMPARE(p->girdiler()[0]["PAGE_ION_ICON"], Json("fa fa-check-circle"));
        QCOMPARE(p->girdiler()[1]["PAGE_ION_ICON"], Json("fa fa-exchange"));
        QCOMPARE(p->girdiler()[3]["PAGE_ION_ICON"], Json("fa fa-train"));
        const QList<QwSmallCard *> kartlar = p->kartlar();
        QCOMPARE(kartlar.size(), 4);
        // Cards are found by object name, "kart_" followed by the page component, so renaming
        // either part makes findChild return null and the lines below dereference it.
        auto kart = [&](const char *ad) { return p->findChild<QwSmallCard *>(QStringLiteral("kart_") + QString::fromLatin1(ad)); };
        QVERIFY(kart("KontrolluSevkStokFisPageIrsaliyeKontrol")->property("ikonVar").toBool());
        // An icon name that isn't known does not remove the tile; the card is shown with ikonVar
        // false.
        QVERIFY(!kart("KontrolluSevkPageSiparisFatura")->property("ikonVar").toBool());
        QVERIFY(kart("KarsilanacakTalepFisleriPage")->property("ikonVar").toBool());
        QCOMPARE(kart("KarsilanacakTalepFisleriPage")->titleLabel()->text(), QStringLiteral("Ambar transferi karşıla"));
        QCOMPARE(kart("KarsilanacakTalepFisleriPage")->height(), 130);

        KayitliKok kok;
        // The root is a local variable, so it must be registered before the clicks and released by
        // kokuBirak before the function ends, or the routes would keep a pointer to a dead object.
        QevRotalar::setKok(&kok);
        QTest::mouseClick(kart("KarsilanacakTalepFisleriPage"), Qt::LeftButton);
        QTest::mouseClick(kart("KontrolluSevkStokFisPageIrsaliyeKontrol"), Qt::LeftButton);
        QevRotalar::kokuBirak(&kok);
        // The route is the component name behind a slash, and the two entries must come in click
        // order.
        QCOMPARE(kok.itilen, (QStringList{"/KarsilanacakTalepFisleriPage", "/KontrolluSevkStokFisPageIrsaliyeKontrol"}));
    }

    void withoutChildrenOnlyTheFixedTileShows()
    {
        Yetki::sayfalar() = Json::array({girdi(50, 0, "Sevk İşlemleri", "SevkIslemleriPage"),
                                         girdi(51, 50, "Kapalı", "KontrolluSevkStokFisPageIrsaliyeFatura",
                                               Json{{"C_ACCESS", false}})});
        // kutular() builds the entries without a page. The fixed tile doesn't depend on the user's
        // pages: it is there when the only child is closed and also, below, when the list is
        // empty.
        QCOMPARE(adlar(SevkIslemleriAnasayfaPage::kutular()), QStringList{"Ambar transferi karşıla"});
        Yetki::sayfalar() = Json::array();
        QCOMPARE(adlar(SevkIslemleriAnasayfaPage::kutular()), QStringList{"Ambar transferi karşıla"});
    }
};

QEV_TEST_CLASS(SevkMenuTest)
#include "sevkmenutest.moc"
