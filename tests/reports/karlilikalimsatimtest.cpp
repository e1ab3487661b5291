// The profitability analysis, the purchase/sales totals and the sales analysis: the monthly
// figures grouped per item, customer, invoice or salesman with their columns, a picked day
// sent at once, the periods of each part with their cards, the manager's salesman choice,
// and the sales lines replaced only by a reply of code 1.
#include "raporfixture.h"
#include "basma.h"

#include "classes/ortak.h"
#include "classes/qevsatirdeposu.h"
#include "qevtestregistry.h"
#include "pages/raporlar/raporlar.back/raporsatirislemleri.h"
#include "pages/raporlar/rapor_alim_satim/alimsatimraporlaripage.h"
#include "pages/raporlar/rapor_karlilik/karlilikanaliziraporlaripage.h"
#include "pages/raporlar/rapor_satis_analiz/raporsatisanalizpage.h"
#include "ui/qwinputfield.h"
#include "ui/qwsearchbar.h"
#include "ui/qwselectbox.h"

#include <QLabel>
#include <QToolButton>

using namespace rapor;

namespace {

// Writes each column as "header=type", with "/width" added when a width is set, so one string
// comparison covers all three. The type is the number of the enum value, as in "Cari Ünvan=0/350".
QStringList sutunTurleri(const QwAdvancedTable *t)
{
    QStringList l;
    for (const QwCell &c : *t->columns())
        l << c.header + QLatin1Char('=') + QString::number(int(c.cellType)) + (c.width ? QStringLiteral("/%1").arg(*c.width) : QString());
    return l;
}

// Rows made here differ in item and months but share the customer, invoice and salesman. Grouping
// by item therefore keeps different codes apart, while any of the other groupings folds them into
// one row. A null month leaves its field out.
Json karlilikSatiri(Json kod, const char *ad, Json ocak, Json subat)
{
    Json r{{"ITMSC_CODE", kod}, {"ITMSC_NAME", ad}, {"CLNTC_CODE", "C1"}, {"CLNTC_DEFINITION_", "Kaya"},
           {"CLNTC_SPECODE", "S"}, {"INVFC_FICHENO", "F-1"}, {"SLSMC_CODE", "SE"}, {"SLSMC_DEFINITION_", "Elif"}};
    if (!ocak.is_null())
        r["A_Ocak"] = ocak;
    if (!subat.is_null())
        r["A_Subat"] = subat;
    return r;
}

// One month's totals of one kind: TUR_ID 0 goes to the sales table and 1 to the purchases. The
// discount of 10 and the VAT of 20.5 are fixed, so their sums show how many months were added.
Json donem(int tur, int ay, double genel)
{
    return Json{{"TUR_ID", tur},     {"AY", ay},          {"YIL", 2024},           {"TOPLAM", genel},
                {"INDIRIM_TOPLAM", 10}, {"KDV_TOPLAM", 20.5}, {"GENEL_TOPLAM", genel}, {"IADE_TOPLAM", 0}};
}

} // namespace

// Each page sends its request on opening, so replies, users and rows it depends on are put in
// place before it is created.
class KarlilikAlimSatimTest : public QObject
{
    Q_OBJECT
    Makine m;

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    // Follows one page through its life: grouping and columns from the first reply, then the
    // layout, a picked day, a cancelled picker and an empty reply. The steps build on each other,
    // since the request counts run on from step to step.
    void profitabilityIsGroupedPerItem()
    {
        const char *yol = "/Raporlar/KarlilikAnalizRaporu";
        // The data holds the awkward cases: an item under two names, a month left out, an amount
        // as text with a comma, and a text that is no number.
        m.o.sv->setDefault(api(yol), zarf(1, Json::array({karlilikSatiri(100, "Çay", 10, 2), karlilikSatiri(100, "Başka", 5, Json()),
                                                          karlilikSatiri(200, "Kahve", "12,5", "x")})));
        auto *p = m.ac(new KarlilikAnaliziRaporlariPage(1));
        QTRY_VERIFY(p->tablo() && p->bekleyen() == 0);
        QCOMPARE(p->baslikEtiketi()->text(), QStringLiteral("Analiz"));
        QCOMPARE(alanlar(m.istekler(yol)[0]),
                 (QStringList{"aranan=", "tarih1=2000-01-01 00:00:00.000", "tarih2=2100-01-01 00:00:00.000"}));
        QVERIFY(!m.cagrilar("loading").empty());
        QCOMPARE(p->baslangicDugmesi()->text(), QStringLiteral("01.01.2000"));
        const auto d = p->satirlar();
        QCOMPARE(d->satirSayisi(), size_t(2));
        const Json ilk = d->satir(0);
        // The numeric code 100 is read back as text. The two rows of this item become one, which
        // keeps the name of the first, "Çay".
        QCOMPARE(QevAlan::duzMetin(ilk, "Malzeme Kodu"), QStringLiteral("100"));
        QCOMPARE(QevAlan::duzMetin(ilk, "Malzeme Açıklama"), QStringLiteral("Çay"));
        // January is 10 + 5 = 15. February is 2, as the second row has no such field, and March is
        // 0 because neither row has it. The total is 15 + 2 = 17.
        QCOMPARE(QevAlan::ondalik(ilk, "Ocak"), 15.0);
        QCOMPARE(QevAlan::ondalik(ilk, "Subat"), 2.0);
        QCOMPARE(QevAlan::ondalik(ilk, "Mart"), 0.0);
        QCOMPARE(QevAlan::ondalik(ilk, "Toplam"), 17.0);
        QCOMPARE(QevAlan::ondalik(d->satir(1), "Ocak"), 12.5);
        // The "x" in February counts as 0, so the total equals January's 12.5 and the bad text
        // spoils nothing else in the row.
        QCOMPARE(QevAlan::ondalik(d->satir(1), "Toplam"), 12.5);
        const QStringList b = sutunTurleri(p->tablo());
        // Code and name, twelve months and the total make 15, so months start at index 2 and
        // August, the eighth, is at 9.
        QCOMPARE(b.size(), 15);
        QCOMPARE(b.first(), QStringLiteral("Malzeme Kodu=%1").arg(int(EnmCellType::string)));
        QCOMPARE(b[2], QStringLiteral("Ocak=%1").arg(int(EnmCellType::money)));
        // The months under their Turkish names, their fields as the server names them.
        QCOMPARE(b[3], QStringLiteral("Şubat=%1").arg(int(EnmCellType::money)));
        QCOMPARE((*p->tablo()->columns())[3].dataField, QStringLiteral("Subat"));
        QCOMPARE(b[9], QStringLiteral("Ağustos=%1").arg(int(EnmCellType::money)));
        QCOMPARE(b.last(), QStringLiteral("Toplam=%1").arg(int(EnmCellType::money)));
        // At 1366 × 768 the grid reaches down to the window's foot, not half way.
        p->window()->resize(1366, 768);
        QTRY_VERIFY(p->height() > 700);
        // The grid's bottom edge in the page's own coordinates. It is a function because the
        // layout settles after the resize and the wait has to measure again each time.
        const auto alt = [p] { return p->tablo()->mapTo(p, QPoint(0, p->tablo()->height())).y(); };
        QTRY_VERIFY2(p->height() - alt() < 40, qPrintable(QStringLiteral("%1 of %2").arg(alt()).arg(p->height())));
        // A picked start day goes at once, as midnight.
        m.dialogs->cevapla(Json("2024-03-05"));
        QCOMPARE(Basma::bas(p->baslangicDugmesi()), QString());
        QTRY_COMPARE(m.istekler(yol).size(), 2);
        QCOMPARE(m.istekler(yol)[1].field(QStringLiteral("tarih1")), QStringLiteral("2024-03-05 00:00:00.000"));
        QCOMPARE(p->baslangicDugmesi()->text(), QStringLiteral("05.03.2024"));
        // A cancelled picker sends nothing.
        QTRY_VERIFY(p->bekleyen() == 0);
        QCOMPARE(Basma::bas(p->bitisDugmesi()), QString());
        // Gives a wrongly sent request time to arrive; without the wait the unchanged count would
        // prove nothing.
        QTest::qWait(50);
        QCOMPARE(m.istekler(yol).size(), 2);
        // An empty reply leaves the search line only.
        m.o.sv->setDefault(api(yol), zarf(1, Json::array()));
        // Return in the search field sends the request again, and this time the reply has no rows,
        // so the table itself is taken away.
        QTest::keyClick(p->aramaCubugu()->field()->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(!p->tablo());
        QVERIFY(p->aramaCubugu()->isVisible());
    }

    void theKindsColumns_data()
    {
        QTest::addColumn<int>("tur");
        QTest::addColumn<QStringList>("ilk");
        QTest::addColumn<int>("sayi");
        // Customer columns are three of their own, twelve months and the total, 16 in all; the
        // salesman has two of his own and so 15. The invoice has just 6, so it has no column per
        // month.
        QTest::newRow("customer") << 2 << QStringList{"Cari Kodu=0", "Cari Ünvan=0/350", "Özel Kod=0"} << 16;
        QTest::newRow("invoice") << 3 << QStringList{"Fatura Numarası=0", "Cari Kodu=0", "Cari Ünvan=0/350"} << 6;
        QTest::newRow("salesman") << 4 << QStringList{"Plasiyer Kodu=0", "Plasiyer=0"} << 15;
    }
    void theKindsColumns()
    {
        QFETCH(int, tur);
        QFETCH(QStringList, ilk);
        QFETCH(int, sayi);
        auto depo = QevSatirDeposu::haritalardan({karlilikSatiri(1, "A", 10, 2), karlilikSatiri(2, "B", 3, 4)});
        // The grouping is first tried without a page: both rows share the key, so one row remains
        // with 10 + 2 + 3 + 4 = 19. The page is then opened with the same data to check its
        // columns.
        const auto g = RaporSatirIslemleri::karlilikGrupla(*depo, RaporSatirIslemleri::karlilikTanimi(tur));
        QCOMPARE(g->satirSayisi(), size_t(1));
        QCOMPARE(QevAlan::ondalik(g->satir(0), "Toplam"), 19.0);
        m.o.sv->setDefault(api("/Raporlar/KarlilikAnalizRaporu"),
                           zarf(1, Json::array({karlilikSatiri(1, "A", 10, 2), karlilikSatiri(2, "B", 3, 4)})));
        auto *p = m.ac(KarlilikAnaliziRaporlariPage::argumanlardan(Json{{"tur", tur}}));
        QTRY_VERIFY(p->tablo());
        const QStringList b = sutunTurleri(p->tablo());
        QCOMPARE(b.mid(0, ilk.size()), ilk);
        QCOMPARE(b.size(), sayi);
        QCOMPARE(b.last(), QStringLiteral("Toplam=%1").arg(int(EnmCellType::money)));
    }

    void totalsSplitIntoSalesAndPurchases()
    {
        const char *yol = "/Raporlar/AlimSatimRaporu";
        // Two months of sales, one of purchases, and a row of kind 2 whose 999 must turn up in
        // neither table nor in the cards.
        m.o.sv->setDefault(api(yol), zarf(1, Json::array({donem(0, 3, 100), donem(1, 3, 50), donem(2, 3, 999), donem(0, 4, 200)})));
        // The salesman must be in the local table before the page is opened, because the choice
        // "Yedi" is picked from its select box later.
        QVERIFY(satirEkle("M_USER", Json{{"ID", 7}, {"CLIENT_NAME", "Yedi"}, {"SLSMAN_REF", 7}}));
        auto *p = m.ac(AlimSatimRaporlariPage::argumanlardan(Json{{"satisElemani", -1}}));
        QTRY_VERIFY(p->satisTablosu()->satirSayisi() == 2 && p->bekleyen() == 0);
        QCOMPARE(p->baslikEtiketi()->text(), Static::getLangData("alim_satim"));
        QCOMPARE(alanlar(m.istekler(yol)[0]), QStringList{"satisElemanID=-1"});
        QVERIFY(!m.cagrilar("loading").empty());
        QCOMPARE(hucreler(p->satisTablosu()),
                 (QStringList{"3/2024 | 100,00 | 10,00 | 20,50 | 100,00 | 0,00", "4/2024 | 200,00 | 10,00 | 20,50 | 200,00 | 0,00"}));
        QCOMPARE(hucreler(p->alisTablosu()), QStringList{"3/2024 | 50,00 | 10,00 | 20,50 | 50,00 | 0,00"});
        QCOMPARE(p->satisTablosu()->columns()->at(2).header, QStringLiteral("Indirim Toplam"));
        // The cards are discount, VAT and grand total over the months shown: 10 + 10, 20.5 + 20.5
        // and 100 + 200 for sales. Purchases have one month, so their cards repeat its figures.
        QCOMPARE(p->kartlar(0), (QStringList{"20,00", "41,00", "300,00"}));
        QCOMPARE(p->kartlar(1), (QStringList{"10,00", "20,50", "50,00"}));
        // The cards read texts as money input.
        Json metinli = donem(0, 5, 1);
        metinli["KDV_TOPLAM"] = "20,5";
        metinli.erase("GENEL_TOPLAM");
        // Calls the sum directly for kind 0: the text "20,5" counts as 20.5, and the missing
        // GENEL_TOPLAM as 0.
        const auto b = AlimSatimRaporlariPage::bolum(*QevSatirDeposu::haritalardan({metinli}), 0);
        QCOMPARE(b.kdv, 20.5);
        QCOMPARE(b.genel, 0.0);
        // The manager picks a salesman; closing without a choice asks again for the same.
        QVERIFY(p->satisElemaniKutusu());
        QCOMPARE(Basma::sec(p->satisElemaniKutusu(), QStringLiteral("Yedi")), QString());
        QTRY_COMPARE(m.istekler(yol).size(), 2);
        QCOMPARE(m.istekler(yol)[1].field(QStringLiteral("satisElemanID")), QStringLiteral("7"));
        QTRY_COMPARE(p->satisElemaniKutusu()->valueLabel()->text(), QStringLiteral("Yedi"));
        // Passing back the current choice stands for closing the list without a new one. It still
        // sends a request, with the same 7.
        p->satisElemaniSec(Json(p->satisElemani()));
        QTRY_COMPARE(m.istekler(yol).size(), 3);
        QCOMPARE(m.istekler(yol)[2].field(QStringLiteral("satisElemanID")), QStringLiteral("7"));
        // A failed reply keeps the grids and cards.
        m.o.sv->setDefault(api(yol), zarf(99, Json(), "yok"));
        QTRY_VERIFY(p->bekleyen() == 0);
        p->satisElemaniSec(Json(7));
        // The alert marks the point where the failed reply has been handled; before it, the old
        // cards would be there anyway.
        QTRY_COMPARE(m.cagrilar("alert").size(), size_t(1));
        QCOMPARE(p->kartlar(0).last(), QStringLiteral("300,00"));
    }

    void aSalesmanHasNoChoice()
    {
        // The login has to come before the page is created, since the signed-in user decides
        // whether the salesman box is built.
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}, {"AUTH_ID", 3}, {"SLSMAN_REF", 9}}));
        m.o.sv->setDefault(api("/Raporlar/AlimSatimRaporu"), zarf(1, Json::array()));
        auto *p = m.ac(new AlimSatimRaporlariPage(-1));
        QTRY_COMPARE(m.istekler("/Raporlar/AlimSatimRaporu").size(), 1);
        QVERIFY(!p->satisElemaniKutusu());
        // An empty successful reply gives cards of zero, not blank ones.
        QCOMPARE(p->kartlar(0), (QStringList{"0,00", "0,00", "0,00"}));
    }

    void salesLinesOnlyFromCodeOne()
    {
        const char *yol = "/Raporlar/SatisAnalizRaporu";
        // The three replies are used up in order: opening the page takes the first, the search
        // text the second, the magnifier the third. The second has a row but code 2, and the third
        // has code 1 but no rows, so the test can tell whether code or content decides.
        m.o.sv->enqueue(api(yol), zarf(1, Json::array({Json{{"MALZEME_KODU", "URN-1"}, {"KAR", 5}}})));
        m.o.sv->enqueue(api(yol), zarf(2, Json::array({Json{{"MALZEME_KODU", "YOK"}}})));
        m.o.sv->enqueue(api(yol), zarf(1, Json::array()));
        auto *p = m.ac(new RaporSatisAnalizPage);
        QTRY_VERIFY(p->satirlar() && p->bekleyen() == 0);
        QCOMPARE(p->baslikEtiketi()->text(), QStringLiteral("Satış Analiz Raporu"));
        QCOMPARE(alanlar(m.istekler(yol)[0]), QStringList{"aranan="});
        QVERIFY(!m.cagrilar("loading").empty());
        QCOMPARE(p->tablo()->columns()->size(), size_t(17));
        QCOMPARE(p->tablo()->columns()->at(1).width, std::optional<double>(400));
        ekran::yaz(p->aramaCubugu()->field(), QStringLiteral("Çay"));
        QTest::keyClick(p->aramaCubugu()->field()->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(m.istekler(yol).size(), 2);
        QCOMPARE(m.istekler(yol)[1].field(QStringLiteral("aranan")), QStringLiteral("Çay"));
        // The old row is also there while the second request is still running. Waiting until
        // nothing is pending makes the next check prove that the code 2 reply was handled and its
        // row "YOK" ignored.
        QTRY_VERIFY(p->bekleyen() == 0);
        QCOMPARE(QevAlan::duzMetin(p->satirlar()->satir(0), "MALZEME_KODU"), QStringLiteral("URN-1"));
        // The magnifier asks too.
        QTest::mouseClick(p->aramaCubugu()->searchButton(), Qt::LeftButton);
        QTRY_COMPARE(m.istekler(yol).size(), 3);
        // An empty list with code 1 is a valid answer and clears the lines, unlike the filled
        // reply of code 2 before it.
        QTRY_COMPARE(p->satirlar()->satirSayisi(), size_t(0));
    }
};

QEV_TEST_CLASS(KarlilikAlimSatimTest)

#include "karlilikalimsatimtest.moc"
