// The distribution menu, the routes its tiles open, and the driver list of the local
// constants.
#include "dagitimfixture.h"
#include "main/lumar.h"
#include "pages/belge_islemleri/dagitim/aractanimipage.h"
#include "pages/belge_islemleri/dagitim/sevkvedagitimpage.h"
#include "pages/belge_islemleri/dagitim/soforbilgileripage.h"
#include "qevtestregistry.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsmallcard.h"

#include <QLabel>

using namespace dagitimtest;

// Each test starts from a fresh DagitimMakinesi, opened in init and closed in cleanup. A test
// registers the replies it needs, shows a page, and then reads back what the fixture recorded:
// requests by path, dialogs by kind and alert texts. The menu test builds its own Lumar root so
// that tile clicks go through real route handling, while the driver test shows its page through
// the fixture.
class DagitimMenuTest : public QObject
{
    Q_OBJECT
    DagitimMakinesi m;

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    void theTenTilesOpenTheirRoutes()
    {
        // The vehicle page asks for this list as soon as its tile opens it, so the reply has to be
        // in place before the click further down.
        m.cevap("/Tanimlamalar/AracListesi", zarf(1, Json::array()));
        Lumar kok;
        kok.resize(600, 800);
        kok.navigator()->setSayfaGecisi(false);
        kok.show();
        QVERIFY(QTest::qWaitForWindowExposed(&kok));
        auto *p = new SevkveDagitimPage;
        kok.pushAndRemoveAll(p);
        QCOMPARE(p->findChild<QLabel *>("baslik")->text(), QStringLiteral("Sevk ve Dağıtım"));
        const QStringList sayfalar{"DagitimEmriPage",  "TeslimatListesiPage", "MusteriDagilimiPage", "UrunToplamaPage",
                                   "AracYuklemePage",  "UrunTeslimatPage",    "AracTanimiPage",      "DagitimRotasiPage",
                                   "SoforBilgileriPage", "AracKonumPage"};
        const QStringList metinler{"Dağıtım Emirleri", "Teslimat Listesi", "Müşteri Dağılımı", "Ürün Toplama",
                                   "Araç Yükleme",     "Ürün Teslimat",    "Araç Tanımları",   "Dağıtım Rotaları",
                                   "Şoför Bilgileri",  "Araç Konumu"};
        // The count is checked before the loop because i indexes both expected lists; an extra
        // menu entry would otherwise read past their ends.
        QCOMPARE(int(SevkveDagitimPage::girdiler().size()), 10);
        int i = 0;
        for (const auto &g : SevkveDagitimPage::girdiler()) {
            // Position matters as much as content: entry i must carry route i and title i, so
            // reordering the menu means reordering both lists here.
            QCOMPARE(QString::fromLatin1(g.sayfa), sayfalar[i]);
            QVERIFY2(QwEkranIkonu::bilinir(QString::fromLatin1(g.ikon)), g.ikon);
            // A tile is found by "kart_" plus its route name, for example kart_DagitimEmriPage.
            // The clicks below depend on the same naming.
            auto *k = p->findChild<QwSmallCard *>(QStringLiteral("kart_") + sayfalar[i]);
            QVERIFY(k);
            QCOMPARE(k->titleLabel()->text(), metinler[i]);
            QVERIFY(k->titleLabel()->wordWrap());
            QCOMPARE(k->height(), 130);
            ++i;
        }
        // Three to a row, in order.
        auto *k1 = p->findChild<QwSmallCard *>("kart_DagitimEmriPage");
        auto *k3 = p->findChild<QwSmallCard *>("kart_MusteriDagilimiPage");
        auto *k4 = p->findChild<QwSmallCard *>("kart_UrunToplamaPage");
        // The first and third tiles share a y, and the fourth returns to the first one's x on a
        // lower line. Together this fixes the row break after the third tile.
        QCOMPARE(k1->y(), k3->y());
        QVERIFY(k3->x() > k1->x());
        QCOMPARE(k4->x(), k1->x());
        QVERIFY(k4->y() > k1->y());

        // A route that no screen has: the generic alert, nothing opens.
        for (const char *yok : {"kart_AracYuklemePage", "kart_AracKonumPage"}) {
            // The recorded dialogs are cleared on each pass because the comparison expects exactly
            // one alert; the second route would otherwise find two.
            m.dialogs->temizle();
            QTest::mouseClick(p->findChild<QwSmallCard *>(yok), Qt::LeftButton);
            QTRY_COMPARE(m.uyarilar(), QStringList{"Uyarı/İşlem sırasında bir hata oluştu!"});
            QCOMPARE(kok.navigator()->topPage(), p);
        }
        QTest::mouseClick(p->findChild<QwSmallCard *>("kart_AracTanimiPage"), Qt::LeftButton);
        QTRY_COMPARE(kok.navigator()->topPage()->objectName(), QStringLiteral("AracTanimiPage"));
        // Opened from the menu, the page must be in its standard mode, not in the selecting mode
        // that a caller waiting for a vehicle would use.
        QCOMPARE(qobject_cast<AracTanimiPage *>(kok.navigator()->topPage())->sayfaTuru(), EnmSayfaTip::standart);
        QVERIFY(m.istekBekle("/Tanimlamalar/AracListesi", 1));
        // The menu has to be the top page again before the next tile can be clicked.
        kok.navigator()->pop();
        QTest::mouseClick(p->findChild<QwSmallCard *>("kart_SoforBilgileriPage"), Qt::LeftButton);
        QTRY_COMPARE(kok.navigator()->topPage()->objectName(), QStringLiteral("SoforBilgileriPage"));
    }

    void theDriversAreTheCarrierConstantsByTitle()
    {
        // Before any download the list is empty.
        {
            auto *p = m.it(new SoforBilgileriPage);
            // An empty list gives no change to poll for, so a short fixed wait lets a wrongly
            // filled one show itself.
            QTest::qWait(50);
            QVERIFY(p->satirlar().empty());
            m.nav->pop();
        }
        // Veli comes before Ali here, so the order expected below can only come from sorting by
        // title. The second record has just a code and a title, which covers missing fields.
        const Json soforler = Json::array(
            {Json{{"CODE", "S2"}, {"TITLE", "Veli"}, {"DEFINITION_", "Şoför"}, {"NAME", "Veli"}, {"SURNAME", "Kaya"},
                  {"ADDR1", "Alsancak"}, {"COUNTRY", "TR"}, {"CITY", "İzmir"}, {"TOWN", "Konak"}, {"TCNO", "1"}, {"TAXNR", "2"}},
             Json{{"CODE", "S1"}, {"TITLE", "Ali"}}});
        // The drivers are stored as JSON text inside the JSON_OBJECT field of a single constants
        // row, hence the dump().
        QVERIFY(m.koy("M_SABIT", Json{{"TYPE", 2}, {"CODE", "TASIYICILAR"}, {"JSON_OBJECT", soforler.dump()}}));
        auto *p = m.it(new SoforBilgileriPage);
        QTRY_COMPARE(p->satirlar().size(), size_t(2));
        QCOMPARE(p->baslik(), QStringLiteral("Şoför Bilgileri"));
        QCOMPARE(basliklar(p), (QStringList{"Kodu", "Açıklama", "Ünvan", "Adı", "Soyadı", "Adres", "Ülke", "İl", "İlçe",
                                            "TC", "Vkn"}));
        QCOMPARE(sutunMetinleri(p, "TITLE"), (QStringList{"Ali", "Veli"}));
        // Ali sorts first and has no TAXNR, so the missing field shows as an empty cell in front
        // of Veli's "2".
        QCOMPARE(sutunMetinleri(p, "TAXNR"), (QStringList{"", "2"}));
        QVERIFY(!p->ekleButonu());
        // Enter in the search field asks nothing and keeps the rows.
        const int once = m.sunucu->requestCount();
        yaz(p->aramaCubugu(), QStringLiteral("Ali"), true);
        QTest::qWait(100);
        QCOMPARE(m.sunucu->requestCount(), once);
        // Only one driver matches "Ali", yet both rows stay: the search text does not filter this
        // list either.
        QCOMPARE(p->satirlar().size(), size_t(2));
        // A row does nothing.
        satiraTikla(p, 0);
        QTest::qWait(50);
        QVERIFY(m.cagrilar("page").empty() && m.cagrilar("alert").empty());
    }
};

QEV_TEST_CLASS(DagitimMenuTest)
#include "menutest.moc"
