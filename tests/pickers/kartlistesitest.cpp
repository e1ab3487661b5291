// The payment-plan and bank-account pickers: three cards to a row of their fixed heights,
// the DEFINITION_ bold on its lines, a tap returning the entry itself, an empty list an
// empty grid, a close returning nothing.
#include "pages/belge_islemleri/bankahesaplistesipage.h"
#include "pages/belge_islemleri/odemeplanlistesipage.h"
#include "pickersfixture.h"
#include "qevtestregistry.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwkartizgarasi.h"

#include <QLabel>

using namespace secici;

namespace {

// Builds an account with just the fields the tests read. For ref 12 the CODE becomes "POS-12".
// With nullopt the DEFINITION_ is never set, so it stays null rather than turning into an empty
// text, and bankaHesabi can check that difference with isNull.
M_BANK_ACC hesap(qint64 ref, std::optional<const char *> tanim)
{
    M_BANK_ACC h;
    h.set("LOGICALREF", ref);
    h.set("CODE", "POS-" + std::to_string(ref));
    if (tanim)
        h.set("DEFINITION_", *tanim);
    return h;
}

} // namespace

// The tests start a picker through its static sec over a.ilk, find the opened page under the
// navigator, work it with mouse clicks and then read what the awaited task gave back.
class KartListesiTest : public QObject
{
    Q_OBJECT
    SeciciOrtami a;

    // QTRY_VERIFY leaves the enclosing function with a plain return, which would not compile in a
    // function returning P*. Inside the lambda a timeout leaves just the lambda, so p comes back
    // null and the caller has to check it before use.
    template <class P>
    P *acilan()
    {
        P *p = nullptr;
        [&] { QTRY_VERIFY((p = a.acik<P>())); }();
        return p;
    }
    // Rows and columns of the cards as they stand in the grid.
    static QList<QPoint> yerler(const QwKartIzgarasi *g)
    {
        QList<QPoint> l;
        for (QwDokunmaAlani *k : g->kartlar())
            l << k->geometry().topLeft();
        return l;
    }

private Q_SLOTS:
    void init() { QVERIFY(a.ac()); }
    void cleanup() { a.kapat(); }

    void odemePlani()
    {
        const Json planlar = Json::array({Json{{"LOGICALREF", 1}, {"CODE", "PESIN"}, {"DEFINITION_", "Peşin"}},
                                          Json{{"LOGICALREF", 2}, {"DEFINITION_", "30 Gün Vadeli"}},
                                          Json{{"LOGICALREF", 3}, {"DEFINITION_", "60 Gün"}},
                                          Json{{"LOGICALREF", 4}, {"DEFINITION_", "90 Gün"}}});
        // Two optionals are nested here: the outer one, s.deger, is filled when the task ends, and
        // the inner one tells a chosen entry from a closed picker. That is why the test first
        // waits for has_value and then compares the inner value.
        Sonuc<std::optional<Json>> s(OdemePlanListesiPage::sec(a.ilk, planlar));
        auto *p = acilan<OdemePlanListesiPage>();
        QVERIFY(p);
        QCOMPARE(p->findChild<QLabel *>("baslikCubugu")->text(), Static::getLangData("odeme_plani"));
        QwKartIzgarasi *g = p->izgara();
        QCOMPARE(g->kartlar().size(), 4);
        const QList<QPoint> y = yerler(g);
        // Three to a row: the fourth starts the second row under the first.
        QVERIFY(y[0].y() == y[1].y() && y[1].y() == y[2].y() && y[0].x() < y[1].x() && y[1].x() < y[2].x());
        QCOMPARE(y[3].x(), y[0].x());
        QVERIFY(y[3].y() > y[0].y());
        for (QwDokunmaAlani *k : g->kartlar())
            QCOMPARE(k->height(), 96);
        QCOMPARE(g->metin(1)->text(), QStringLiteral("30 Gün Vadeli"));
        QVERIFY(g->metin(1)->font().bold());
        QVERIFY(g->metin(1)->alignment() & Qt::AlignHCenter);
        QCOMPARE(g->metin(1)->maximumHeight(), QFontMetrics(g->metin(1)->font()).lineSpacing() * 3);

        QTest::mouseClick(g->kartlar()[0], Qt::LeftButton);
        QTRY_VERIFY(s.deger.has_value());
        QCOMPARE(*s.deger, std::optional<Json>(planlar[0]));
    }

    void bankaHesabi()
    {
        Sonuc<std::optional<M_BANK_ACC>> s(
            BankaHesapListesiPage::sec(a.ilk, {hesap(11, "Ziraat POS Hesabı"), hesap(12, std::nullopt)}));
        auto *p = acilan<BankaHesapListesiPage>();
        QVERIFY(p);
        QCOMPARE(p->findChild<QLabel *>("baslikCubugu")->text(), Static::getLangData("banka_hesap_listesi"));
        QwKartIzgarasi *g = p->izgara();
        QCOMPARE(g->kartlar().size(), 2);
        QCOMPARE(g->kartlar()[0]->height(), 80);
        QCOMPARE(g->metin(0)->text(), QStringLiteral("Ziraat POS Hesabı"));
        QCOMPARE(g->metin(1)->text(), QString()); // no DEFINITION_
        QCOMPARE(g->metin(0)->maximumHeight(), QFontMetrics(g->metin(0)->font()).lineSpacing() * 2);

        QTest::mouseClick(g->kartlar()[1], Qt::LeftButton);
        QTRY_VERIFY(s.deger.has_value());
        // The outer optional only says that the picker finished; this one says that an entry was
        // chosen.
        QVERIFY(s.deger->has_value());
        QCOMPARE((*s.deger)->getInt("LOGICALREF"), std::optional<qint64>(12));
        QCOMPARE((*s.deger)->getText("CODE"), std::optional<std::string>("POS-12"));
        QVERIFY((*s.deger)->isNull("DEFINITION_"));
    }

    void bosListeVeKapatma_data()
    {
        QTest::addColumn<bool>("banka");
        QTest::newRow("payment plans") << false;
        QTest::newRow("bank accounts") << true;
    }
    void bosListeVeKapatma()
    {
        QFETCH(bool, banka);
        bool bitti = false, bosDondu = false;
        // The closure holds references to banka, a, bitti and bosDondu, and the coroutine uses
        // them after it resumes. The closure and these locals therefore have to live until bitti
        // is true.
        auto bekle = [&]() -> QCoro::Task<void> {
            if (banka) {
                // A named list lives in the coroutine frame, so it is still there while the picker
                // is open.
                std::vector<M_BANK_ACC> hic;
                auto t = BankaHesapListesiPage::sec(a.ilk, hic);
                bosDondu = !(co_await std::move(t)).has_value();
            } else {
                const Json hic = Json::array();
                auto t = OdemePlanListesiPage::sec(a.ilk, hic);
                bosDondu = !(co_await std::move(t)).has_value();
            }
            // Set last, so a test that has seen bitti can rely on bosDondu being written.
            bitti = true;
        };
        QCoro::Task<void> g = bekle();
        // Looked up by the common page type, so the same lines serve both data rows.
        KartListesiPage *p = nullptr;
        QTRY_VERIFY((p = a.acik<KartListesiPage>()));
        QVERIFY(p->izgara()->kartlar().isEmpty());
        SeciciOrtami::disariTikla(QwModalRoute::of(p));
        QTRY_VERIFY(bitti);
        QVERIFY(bosDondu);
    }
};

QEV_TEST_CLASS(KartListesiTest)
#include "kartlistesitest.moc"
