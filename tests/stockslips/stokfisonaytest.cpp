// The approval of an ERP stock slip without scanning: its lines and totals from the
// server and the slip row, the discount column, and "onayla" with its question, its
// success and failure, a second press while one runs, and a slip without a stage code.
#include "sevkfixture.h"
#include "pages/belge_islemleri/sevk_islemleri/kontrolluonaystokfispage.h"
#include "qevtestregistry.h"

#include <QPushButton>
#include <QTableWidget>

using namespace sevktest;

// Drives the approval page against scripted server replies and checks what it shows and sends.
// Replies for the line fetch have to be set before ac() is called, because ac() returns only once
// the page has reported its load or three seconds have passed. Dialog answers are queued before
// the click that raises the question. The machine m is opened before each test and closed after
// it, so replies and recorded calls belong to one test.
class StokFisOnayTest : public QObject
{
    Q_OBJECT
    SevkMakinesi m;

    // The spy is attached before the page is handed to m, so a load reported during that call is
    // counted. Waiting without the isEmpty check would then look for a second signal and use up
    // the full three seconds.
    KontrolluOnayStokFisPage *ac(int mod, const Json &fisRow)
    {
        auto *p = new KontrolluOnayStokFisPage(mod, fisRow);
        QSignalSpy y(p, &KontrolluOnayStokFisPage::yuklendi);
        m.it(p);
        if (y.isEmpty())
            y.wait(3000);
        return p;
    }
    // A cell without an item gives a null pointer; it reads as an empty text, so the comparison
    // fails instead of crashing.
    static QString hucre(KontrolluOnayStokFisPage *p, int r, int c)
    {
        auto *it = p->tablo()->item(r, c);
        return it ? it->text() : QString();
    }

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    void theDiscountColumn_data()
    {
        QTest::addColumn<double>("miktar");
        QTest::addColumn<double>("fiyat");
        QTest::addColumn<double>("net");
        QTest::addColumn<double>("oran");
        // 4 x 25 is 100 gross; a net of 90 is 10 less, which is 10 percent.
        QTest::newRow("a tenth off") << 4.0 << 25.0 << 90.0 << 10.0;
        QTest::newRow("none") << 2.0 << 5.0 << 10.0 << 0.0;
        // The gross is 0 x 5 = 0, so a plain ratio would divide by zero.
        QTest::newRow("nothing to take off: 0") << 0.0 << 5.0 << 0.0 << 0.0;
        QTest::newRow("a net without a gross is no number: 0") << 0.0 << 5.0 << 3.0 << 0.0;
    }
    void theDiscountColumn()
    {
        QFETCH(double, miktar);
        QFETCH(double, fiyat);
        QFETCH(double, net);
        QFETCH(double, oran);
        QCOMPARE(KontrolluOnayStokFisPage::indirimOrani(Json{{"AMOUNT", miktar}, {"PRICE", fiyat}, {"LINENET", net}}), oran);
    }

    void theSlipIsShownWithItsLinesAndTotals()
    {
        m.cevap("/Belge/LogoStokFisHareketleri",
                zarf(1, Json::array({fisSatiri(10, 5, 4, "Çay", Json{{"PRICE", 25.0}, {"LINENET", 90.0}}),
                                     Json{{"CODE", "K11"}, {"IS_DEFINITION", "Kahve"}, {"AMOUNT", 1.5}, {"PRICE", 1000.0}}})));
        // LOGICALREF is given as text, and the request must carry the same digits.
        KontrolluOnayStokFisPage *p = ac(4, fis(81003, 502, "", Json{{"LOGICALREF", "81003"}}));
        const RestRequest r = m.istekler("/Belge/LogoStokFisHareketleri").last();
        QCOMPARE(r.field("stok_fis_id"), QStringLiteral("81003"));
        QCOMPARE(p->ustBaslik(), QStringLiteral("Kaya Market"));
        QCOMPARE(p->altBaslik(), QStringLiteral("16.12.2026  |  IRS-81003"));
        QCOMPARE(p->tablo()->rowCount(), 2);
        QCOMPARE(p->tablo()->horizontalHeaderItem(0)->text(), Static::getLangData("malzeme_hizmet"));
        QCOMPARE(hucre(p, 0, 0), QStringLiteral("K10\nÜrün Çay"));
        QCOMPARE((QStringList{hucre(p, 0, 1), hucre(p, 0, 2), hucre(p, 0, 3), hucre(p, 0, 4)}),
                 (QStringList{"4,00", "25,00", "10,00", "90,00"}));
        // A line without a net shows 0 there and a full discount.
        QCOMPARE((QStringList{hucre(p, 1, 1), hucre(p, 1, 2), hucre(p, 1, 3), hucre(p, 1, 4)}),
                 (QStringList{"1,50", "1.000,00", "100,00", "0,00"}));
        // The totals are compared as ordered pairs: 120 - 20 = 100, and 100 + 18 = 118. The line
        // nets add up to 90, so the 100 cannot be their sum.
        const auto t = p->toplamlar();
        const std::vector<std::pair<QString, double>> beklenen{
            {"toplam", 120.0}, {"indirim_toplam", 20.0}, {"ara_toplam", 100.0}, {"kdv_toplam", 18.0}, {"genel_toplam", 118.0}};
        QCOMPARE(t, beklenen);
        QCOMPARE(p->findChild<QLabel *>(QStringLiteral("toplam_ara_toplam"))->text(), QStringLiteral("100,00"));
    }

    void aFailedFetchLeavesTheTableEmptyButTheTotals()
    {
        // No reply is set for the lines, so the fetch fails while the totals still come from the
        // slip row.
        KontrolluOnayStokFisPage *p = ac(4, fis(5, 502, ""));
        QCOMPARE(p->tablo()->rowCount(), 0);
        QCOMPARE(p->findChild<QLabel *>(QStringLiteral("toplam_genel_toplam"))->text(), QStringLiteral("118,00"));
    }

    void onaylaAsksAndMovesTheSlip()
    {
        m.cevap("/Belge/LogoStokFisHareketleri", zarf(1, Json::array()));
        KontrolluOnayStokFisPage *p = ac(1, fis(82003, 501, "", Json{{"SPECODE", nullptr}}));
        // Turns null if the page is deleted, so the later checks never touch a dead page.
        QPointer<KontrolluOnayStokFisPage> q(p);

        // No: nothing is sent.
        m.dialogs->cevapla(false);
        QTest::mouseClick(p->onaylaButonu(), Qt::LeftButton);
        QVERIFY(m.bekle([&] { return m.cagrilar("alert").size() == 1; }));
        QCOMPARE(m.cagrilar("alert")[0].baslik, Static::getLangData("uyari"));
        QCOMPARE(m.cagrilar("alert")[0].metin, Static::getLangData("islem_tamamlanacaktir"));
        // Comparing two lookups would also pass if both returned the bare key.
        QVERIFY(m.cagrilar("alert")[0].metin != QStringLiteral("islem_tamamlanacaktir"));
        // Leaves time for a wrongly sent request to arrive before the list is checked as empty.
        QTest::qWait(100);
        QVERIFY(m.istekler("/Belge/LogoIrsaliyedenFaturayaDonustur").isEmpty());

        // Refused: the notice, the page stays; a slip without a code is sent as not prepared.
        m.cevap("/Belge/LogoIrsaliyedenFaturayaDonustur", zarf(2, Json()));
        m.dialogs->cevapla(true);
        QSignalSpy bitti(p, &KontrolluOnayStokFisPage::onaylandi);
        QTest::mouseClick(p->onaylaButonu(), Qt::LeftButton);
        QVERIFY(bitti.wait(3000));
        QCOMPARE(bitti[0][0].toBool(), false);
        QCOMPARE(m.istekler("/Belge/LogoIrsaliyedenFaturayaDonustur").last().field("specode"), QStringLiteral("HAZIR"));
        QVERIFY(m.bekle([&] { return m.cagrilar("snackBar").size() == 1; }));
        QCOMPARE(m.cagrilar("snackBar")[0].baslik, Static::getLangData("uyari"));
        QCOMPARE(m.cagrilar("snackBar")[0].metin, Static::getLangData("islem_hata"));
        QCOMPARE(m.cagrilar("snackBar")[0].sure, 1000);
        QVERIFY(q);

        // Done, and a second press while it runs sends nothing more: the page closes.
        RestReply yavas = zarf(1, Json());
        // The first request is still running when the second press comes 50 ms later.
        yavas.delay = std::chrono::milliseconds(300);
        m.cevap("/Belge/LogoIrsaliyedenFaturayaDonustur", yavas);
        m.dialogs->cevapla(true);
        // A second yes is queued so that a second question, if asked, would be answered and its
        // request counted.
        m.dialogs->cevapla(true);
        QTest::mouseClick(p->onaylaButonu(), Qt::LeftButton);
        QTest::qWait(50);
        QTest::mouseClick(p->onaylaButonu(), Qt::LeftButton);
        // Closing may delete the page or only hide it; both count as closed.
        QVERIFY(m.bekle([&] { return !q || q->isHidden(); }));
        // One request from the refused attempt and one from this one.
        QCOMPARE(m.istekler("/Belge/LogoIrsaliyedenFaturayaDonustur").size(), 2);
        QCOMPARE(m.cagrilar("snackBar").back().metin, Static::getLangData("islem_basariyla_tamamlandi"));
        QCOMPARE(m.cagrilar("snackBar").back().baslik, Static::getLangData("bilgi"));
    }
};

QEV_TEST_CLASS(StokFisOnayTest)
#include "stokfisonaytest.moc"
