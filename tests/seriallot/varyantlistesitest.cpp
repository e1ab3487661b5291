// The variant hit list: the stock of each variant, quantities that count when their field
// is left, what the check button hands back or refuses, the stock per warehouse (filled
// with the local warehouse numbers, so a user kept to his warehouses still sees his) and
// the view mode.
#include "seriallotfixture.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/baserepository.h"
#include "pages/belge_islemleri/bulunan_seri_lot_varyant_listesi/bulunanserilotvaryantlistesipage.h"
#include "pages/stok/stok_depo_durum/stokdepodurumpage.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "ui/qwslidablelistview.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace serilottest;

namespace {

// Makes one variant of item 1004. Its stock list is stored as JSON text inside the record, not as
// a nested array, and a null stock leaves the key out altogether, which is a different case from a
// list without figures.
Json ornekVaryant(int ref, const char *ad, const Json &stok)
{
    Json v{{"LOGICALREF", ref}, {"ITEMREF", 1004}, {"NAME", ad}, {"MALZEME_ADI", "Ezine Peynir"},
           {"CODE", std::string("V-") + std::to_string(ref)}, {"GIRILEN_MIKTAR", 0.0}};
    if (!stok.is_null())
        v["VARYANT_MIKTAR_JSON"] = stok.dump();
    return v;
}

// The three variants cover the three stock cases: 12 and "3,5" in two warehouses, which add up to
// 15,50; a warehouse without a figure; and no list at all. Tests refer to them by index, so their
// order matters.
Json ornekVaryantlar()
{
    return Json::array(
        {ornekVaryant(401, "Taze 500",
                 Json::array({Json{{"WAREHOUSE_NAME", "Merkez Depo"}, {"TOPLAM_MIKTAR", "12"}},
                              Json{{"WAREHOUSE_NAME", "Araç Deposu"}, {"TOPLAM_MIKTAR", "3,5"}}})),
         ornekVaryant(402, "Taze 1 kg", Json::array({Json{{"WAREHOUSE_NAME", "Merkez Depo"}}})),
         ornekVaryant(403, "Eski 500", Json())});
}

} // namespace

// Tests the list page on the three sample variants. Rows are reached by index through satir(), and
// dialogs, pages and notices are read back from the dialog double, which is made anew for each
// test.
class VaryantListesiTest : public QObject
{
    Q_OBJECT
    Makine m;
    std::unique_ptr<QevTestDialogService> dialogs;

    // Builds the page directly with the sample rows. A goruntule of 0 gives the list with quantity
    // fields, 1 the view mode without them.
    BulunanSeriLotVaryantListesiPage *ac(int goruntule)
    {
        auto *p = new BulunanSeriLotVaryantListesiPage(ornekVaryantlar(), goruntule);
        m.goster(p);
        return p;
    }
    // Finds the quantity field of row i by its object name. In view mode there is none and the
    // result is null, which the last test relies on.
    static QwInputField *miktar(BulunanSeriLotVaryantListesiPage *p, int i)
    {
        return p->satir(i)->findChild<QwInputField *>(QStringLiteral("miktar"));
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        dialogs = std::make_unique<QevTestDialogService>();
    }
    void cleanup()
    {
        dialogs.reset();
        m.kapat();
    }

    // Reads the stock from the labels, so both the sum and its format are checked: two decimals
    // with a comma, even for 0.
    void stockIsTheSumOverTheWarehouses()
    {
        BulunanSeriLotVaryantListesiPage *p = ac(0);
        QStringList stoklar;
        for (int i = 0; i < 3; ++i)
            stoklar << p->satir(i)->findChild<QLabel *>(QStringLiteral("stok"))->text();
        // A comma as the decimal point; a missing figure and a missing list count 0.
        QCOMPARE(stoklar, (QStringList{"15,50", "0,00", "0,00"}));
        QCOMPARE(p->findChild<QLabel *>(QStringLiteral("baslik"))->text(), QStringLiteral("Seri/Lot & Varyant Listesi"));
    }

    // Follows one field through typing, leaving, emptying and a large value. Row 1 is the one
    // edited; focusing the field of row 0 is what makes row 1 count.
    void aQuantityCountsOnceItsFieldIsLeft()
    {
        BulunanSeriLotVaryantListesiPage *p = ac(0);
        auto kapandi = sonuclar(p);
        yaz(miktar(p, 1), QStringLiteral("3"));
        // Still in the field: nothing counts yet.
        QTest::mouseClick(p->onayButonu(), Qt::LeftButton);
        // The check button is refused here although a 3 stands in the field: clicking it does not
        // take over a quantity that is still being typed.
        QTRY_COMPARE(dialogs->cagrilar("alert").size(), size_t(1));
        QCOMPARE(dialogs->cagrilar("alert")[0].metin, QStringLiteral("Lütfen en az bir varyant için miktar giriniz."));
        QVERIFY(kapandi->empty());

        // Left, it counts; a left field that was emptied counts 0.
        miktar(p, 0)->lineEdit()->setFocus();
        QCOMPARE(p->satirlar()[1]["GIRILEN_MIKTAR"], Json(3.0));
        yaz(miktar(p, 1), QString());
        miktar(p, 0)->lineEdit()->setFocus();
        QCOMPARE(p->satirlar()[1]["GIRILEN_MIKTAR"], Json(0.0));

        yaz(miktar(p, 1), QStringLiteral("250"));
        miktar(p, 0)->lineEdit()->setFocus(); // no upper limit
        QCOMPARE(p->satirlar()[1]["GIRILEN_MIKTAR"], Json(250.0));
        QTest::mouseClick(p->onayButonu(), Qt::LeftButton);
        QCOMPARE(kapandi->size(), size_t(1));
        // Only the variant with a quantity is handed back, as its full original record with
        // GIRILEN_MIKTAR changed. Rows 0 and 2 stay at 0 and are left out, and the serial/lot list
        // is present but empty.
        Json beklenen = ornekVaryantlar()[1];
        beklenen["GIRILEN_MIKTAR"] = 250.0;
        QCOMPARE((*kapandi)[0], (Json{{"VARYANT_LISTESI", Json::array({beklenen})}, {"SERILOT_LISTESI", Json::array()}}));
    }

    void theSwipeShowsTheStockPerWarehouse()
    {
        // The stock figures name their warehouses but carry no number, so the numbers must come
        // from this local table by name. LOGICALREF and NR differ on purpose in both records:
        // taking the wrong one would give 1 and 2 instead of 0 and 4.
        QVERIFY(BaseRepository("M_WAREHOUSE").insertOrUpdate(Json{{"LOGICALREF", 1}, {"NR", 0}, {"NAME", "Merkez Depo"}}));
        QVERIFY(BaseRepository("M_WAREHOUSE").insertOrUpdate(Json{{"LOGICALREF", 2}, {"NR", 4}, {"NAME", "Araç Deposu"}}));
        // The amounts also turn from text into numbers on the way, so "3,5" becomes 3.5.
        const Json depolar = BulunanSeriLotVaryantListesiPage::depoSatirlari(ornekVaryantlar()[0]);
        QCOMPARE(depolar, (Json::array({Json{{"WAREHOUSE_NAME", "Merkez Depo"}, {"AMOUNT", 12.0}, {"WAREHOUSE_NUMBER", 0}},
                                        Json{{"WAREHOUSE_NAME", "Araç Deposu"}, {"AMOUNT", 3.5}, {"WAREHOUSE_NUMBER", 4}}})));
        // A user who is no manager, kept to warehouse 4, sees that warehouse's figure.
        QCOMPARE(StokDepoDurumPage::yetkiliSatirlar(depolar, {4}, false).size(), size_t(1));

        BulunanSeriLotVaryantListesiPage *p = ac(0);
        // The button belongs to the end side of the row, so that side is opened before the click.
        p->satir(0)->ac(QwSlidableListView::Taraf::Son);
        QCOMPARE(p->satir(0)->endButtons().size(), 1);
        QTest::mouseClick(p->satir(0)->endButtons()[0], Qt::LeftButton);
        QTRY_COMPARE(dialogs->cagrilar("page").size(), size_t(1));
        QCOMPARE(dialogs->cagrilar("page")[0].baslik, QStringLiteral("StokDepoDurumPage"));

        // No figures: the notice, and no page.
        p->satir(2)->ac(QwSlidableListView::Taraf::Son);
        QTest::mouseClick(p->satir(2)->endButtons()[0], Qt::LeftButton);
        QTRY_COMPARE(dialogs->cagrilar("snackBar").size(), size_t(1));
        const auto bilgi = dialogs->cagrilar("snackBar")[0];
        QCOMPARE(bilgi.baslik, QStringLiteral("Bilgi"));
        QCOMPARE(bilgi.metin, QStringLiteral("Seçilen varyanta ait miktar bilgisi bulunamadı"));
        QCOMPARE(bilgi.sure, 2000);
        // Still the one page from the first row, so the second click opened none.
        QCOMPARE(dialogs->cagrilar("page").size(), size_t(1));
    }

    void viewModeHasNoFieldsAndNoCheck()
    {
        BulunanSeriLotVaryantListesiPage *p = ac(1);
        // The check button must be absent, not just disabled, and the search over the whole page
        // makes sure that no other input field is left.
        QVERIFY(p->goruntuleme());
        QVERIFY(!p->onayButonu());
        QVERIFY(!miktar(p, 0));
        QVERIFY(!p->findChild<QwInputField *>());
        // The item list opens it through its maker.
        const auto kurucu = BllViewStokKarti::bulunanSeriLotVaryantListesiPageKurucu();
        QVERIFY(kurucu);
        // The maker takes the mode first and the rows second, the reverse of the page's
        // constructor. The test owns the object it returns, which is never shown here.
        std::unique_ptr<QObject> s(kurucu(1, ornekVaryantlar()));
        auto *sayfa = qobject_cast<BulunanSeriLotVaryantListesiPage *>(s.get());
        QVERIFY(sayfa && sayfa->goruntuleme());
        QCOMPARE(sayfa->satirlar().size(), size_t(3));
    }
};

QEV_TEST_CLASS(VaryantListesiTest)
#include "varyantlistesitest.moc"
