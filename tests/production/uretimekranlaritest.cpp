// The production home and the recipe list: the tiles by right, the rows and their costs,
// the categories, delete, copy and the failures.
#include "pages/uretim/uretimanasayfapage.h"
#include "pages/uretim/uretimraporlaripage.h"
#include "pages/uretim/uretimreceteleripage.h"
#include "pages/uretim/uretimreceteyonetimpage.h"
#include "classes/qevgorev.h"
#include "qevtestregistry.h"
#include "ui/qwslidablelistview.h"
#include "ui/qwsmallcard.h"
#include "uretimfixture.h"

#include "ui/qwacilirsatir.h"

#include <QPushButton>
#include <QToolButton>

using namespace uretimtest;

// Runs the real pages against a REST double and a recording dialog service, then reads the outcome
// from the widgets, the sent requests and the recorded calls. Replies, rights and dialog answers
// have to be in place before the page or action that uses them starts. ac() opens the recipe list
// and returns after its first load, so the tests built on it count further loads from one. The
// home, category and report tests set up their own data because they need different rights,
// database rows or another page.
class UretimEkranlariTest : public QObject
{
    Q_OBJECT
    UretimOrtami t;
    // Set by ac() or by the category test and cleared in cleanup(). The home and report tests keep
    // a local page and leave this one null.
    UretimReceteleriPage *page = nullptr;

    // Recipe 1 has a main line (LINETYPE 4, its own product 5) and one material (ITEMREF 8), which
    // the copy test needs to tell the two apart. Recipe 2 has no lines and takes the fixture's
    // zero costs. The cost 1234.5 is large enough to show the thousands point as well as the
    // decimal comma.
    static Json ornekListe()
    {
        return Json::array({recete(1, 5, "Vida Reçetesi", "REC-1", Json::array({Json{{"ITEMREF", 5}, {"LINETYPE", 4}, {"AMOUNT", 1.0}},
                                                                                 Json{{"ITEMREF", 8}, {"LINETYPE", 0}, {"AMOUNT", 2.0}}}),
                                   1234.5, 12.25),
                            recete(2, 7, "Somun Reçetesi", "REC-2")});
    }
    // The list reply must be installed before the page is created, because the page loads by
    // itself. Waiting for a load count of 1 gives the tests a fixed start: a later count of 2
    // means exactly one reload.
    void ac(const Json &uretim = Json::object())
    {
        QVERIFY(t.ac(uretim));
        t.kayitliDialog();
        t.receteler(ornekListe());
        page = new UretimReceteleriPage;
        t.sayfaAc(page);
        QVERIFY(bekle([&] { return page->yuklemeSayisi() == 1; }));
    }
    QStringList adlar() const
    {
        QStringList l;
        // Relies on satir() giving null past the last row, so an empty list yields an empty
        // result.
        for (int i = 0; page->satir(i); ++i)
            l << etiket(page->satir(i), "ad");
        return l;
    }

private Q_SLOTS:
    // Qt Test calls this after each data row too, so every row of a data-driven test starts with a
    // newly opened environment.
    void cleanup()
    {
        t.kapat();
        page = nullptr;
    }

    // The last column holds the routes of the last two tiles. With one right there are 7 tiles, so
    // the last two include the sixth, which is there without either right; with both rights there
    // are 8 and the last two are the two that depend on rights.
    void homeTilesFollowTheRights_data()
    {
        QTest::addColumn<int>("transfer");
        QTest::addColumn<int>("fis");
        QTest::addColumn<QStringList>("sonlar");
        QTest::newRow("0/1") << 0 << 1 << QStringList{"MaliyetTurYonetimPage", "DigerMalzemeFisleriPage"};
        QTest::newRow("1/1") << 1 << 1 << QStringList{"DepoTransferiPage", "DigerMalzemeFisleriPage"};
        QTest::newRow("1/0") << 1 << 0 << QStringList{"MaliyetTurYonetimPage", "DepoTransferiPage"};
    }
    void homeTilesFollowTheRights()
    {
        QFETCH(int, transfer);
        QFETCH(int, fis);
        QFETCH(QStringList, sonlar);
        // The two rights live in different branches: the slip right is under URETIM_YETKI, the
        // transfer right under AMBAR_YETKI.
        QVERIFY(t.ac(Json{{"MALZEME_FISI_OLUSTURABILSIN", fis}}, Json{{"DEPO_TRANSFERI", transfer}}));
        t.kayitliDialog();
        t.sahteSayfa("UretimReceteleriPage");
        auto *ev = new UretimAnasayfaPage;
        t.sayfaAc(ev);
        QVERIFY(bekle([&] { return ev->isVisible(); }));
        // Six tiles are there in each case and each right adds one, for example 6 + 1 + 0 = 7.
        const int beklenen = 6 + transfer + fis;
        QCOMPARE(int(ev->kutular().size()), beklenen);
        // The tile data and the drawn cards are counted separately, so a tile that is defined but
        // not drawn fails here.
        QCOMPARE(ev->kartlar().size(), beklenen);
        QCOMPARE(ev->kartlar()[0]->titleLabel()->text(), Static::getLangData("receteler"));
        QCOMPARE(ev->kartlar()[5]->titleLabel()->text(), QString::fromUtf8("Malzeme Maliyet Seçimi"));
        QCOMPARE(ev->kartlar()[0]->height(), UretimAnasayfaPage::kutuYuksekligi);
        QStringList son;
        for (int i = beklenen - 2; i < beklenen; ++i)
            son << QString::fromStdString(ev->kutular()[size_t(i)]["ROUTE"].get<std::string>());
        QCOMPARE(son, sonlar);
        // A tap pushes the tile's screen.
        QevGorev::baslat(ev->ac(0));
        QVERIFY(bekle([&] { return t.o.nav->findChild<QWidget *>(QStringLiteral("UretimReceteleriPage")) != nullptr; }));
    }

    void rowsShowNameCodesAndCosts()
    {
        ac();
        QCOMPARE(adlar(), QStringList({"Vida Reçetesi", "Somun Reçetesi"}));
        // The second part is the product's ITEM_CODE, which recete() builds from the product
        // number: 5 becomes U-5.
        QCOMPARE(etiket(page->satir(0), "kod"), QStringLiteral("REC-1 | U-5"));
        QCOMPARE(etiket(page->satir(0), "toplamMaliyet"), QStringLiteral("1.234,50 TM"));
        QCOMPARE(etiket(page->satir(0), "birimMaliyet"), QStringLiteral("12,25 BM"));
        QVERIFY(page->ekleButonu());
        // With the default rights a row has one start button and two end buttons. The test without
        // rights expects the start button to remain and both end buttons to go.
        QCOMPARE(page->satir(0)->startButtons().size(), 1);
        QCOMPARE(page->satir(0)->endButtons().size(), 2);
        // A failed reload keeps the rows and says so once.
        t.o.sv->setDefault(yol(kListe), RestReply::dropped());
        // This is a second load. The default reply could be swapped only after ac(), since the
        // first load has to succeed for there to be rows to keep.
        calistir(page->receteleriGetir());
        QCOMPARE(adlar().size(), 2);
        QCOMPARE(t.cagrilar("alert").size(), size_t(1));
    }

    // The row's "Üret" button takes its own click where it is drawn (the sliding row does
    // not take it as a tap or a slide): the production parameters open for its recipe.
    void theProduceButtonTakesItsClick()
    {
        ac();
        auto *uret = page->satir(1)->findChild<QPushButton *>(QStringLiteral("uretButonu"));
        QVERIFY(uret);
        QTest::mouseClick(uret, Qt::LeftButton, {}, uret->rect().center());
        // The click only starts the opening, so the recorded call is polled for instead of being
        // read at once.
        QVERIFY(bekle([&] { return !t.cagrilar("page").empty(); }));
        QCOMPARE(t.cagrilar("page").back().baslik, QStringLiteral("UretimParametrePage"));
        // The row must still be closed, which shows that the press was not also taken as the start
        // of a slide.
        QCOMPARE(page->satir(1)->acikTaraf(), QwSlidableListView::Taraf::Kapali);
    }

    void withoutRightsNoCostsNoAddAndNoOpening()
    {
        ac(Json{{"RECETE_OLUSTURABILSIN", 0}, {"MALIYET_GOREBILSIN", 0}, {"RECETE_GOREBILSIN", 0}});
        QVERIFY(!page->ekleButonu());
        QCOMPARE(page->satir(0)->endButtons().size(), 0);
        QCOMPARE(page->satir(0)->startButtons().size(), 1);
        // The expected value is the marker, not an empty text, so a cost shown as blank would not
        // pass.
        QCOMPARE(etiket(page->satir(0), "toplamMaliyet"), QStringLiteral("<yok>"));
        // Calls the opening directly, past the buttons, so the right must also be checked inside
        // receteAc() and not just by hiding a button.
        calistir(page->receteAc(ornekListe()[0]));
        QVERIFY(!bul<UretimReceteYonetimPage>());
    }

    // Does not use ac(): the category rows have to be in the database after the environment opens
    // but before the page makes its first load.
    void categoriesNarrowTheRecipes()
    {
        QVERIFY(t.ac());
        QVERIFY(satirEkle("M_KATEGORI", Json{{"ID", 1}, {"ADI", "Bağlantı"}, {"URUNLER", "[5]"}}));
        QVERIFY(satirEkle("M_KATEGORI", Json{{"ID", 2}, {"PARENT_ID", 1}, {"ADI", "Somunlar"}, {"URUNLER", "[7]"}}));
        QVERIFY(satirEkle("M_KATEGORI", Json{{"ID", 3}, {"ADI", "Boş"}, {"URUNLER", "[]"}}));
        t.kayitliDialog();
        t.receteler(ornekListe());
        page = new UretimReceteleriPage;
        t.sayfaAc(page);
        QVERIFY(bekle([&] { return page->yuklemeSayisi() == 1; }));
        // Three entries: the added "Tümü" and the two rows without a PARENT_ID. "Somunlar" belongs
        // to category 1 and is not listed at the top.
        QCOMPARE(int(page->ustKategoriler().size()), 3);
        QCOMPARE(page->ustKategoriler()[0]["ADI"], Json("Tümü"));
        calistir(page->ustKategoriSec(page->ustKategoriler()[1]));
        // Choosing a top category also selects its sub-category. The list then holds the products
        // of both, 5 from the parent and 7 from the child, hence both recipes.
        QCOMPARE(page->seciliAlt()["ID"], Json(2));
        QCOMPARE(adlar(), QStringList({"Vida Reçetesi", "Somun Reçetesi"}));
        // A top category without sub-categories: its own products alone.
        calistir(page->ustKategoriSec(page->ustKategoriler()[2]));
        QVERIFY(page->altKategoriler().empty());
        QVERIFY(adlar().isEmpty());
        // The first entry lifts the filter, so both recipes return after the empty list.
        calistir(page->ustKategoriSec(page->ustKategoriler()[0]));
        QCOMPARE(adlar().size(), 2);
    }

    void deleteAsksThenReloadsOrSaysItFailed()
    {
        ac();
        t.o.sv->setDefault(yol(kSil), zarf(1));
        // The answer is queued before the click because the action asks its question while
        // calistir() is still waiting for it.
        t.dialog->cevapla(true);
        calistir(page->uretimActionClick(ornekListe()[0], QStringLiteral("btnSil")));
        // The id sent is the recipe's own LOGICALREF (1), not its product number (5).
        QCOMPARE(alanlar(t.istekler(kSil).back()), QStringList({"recete_id=1"}));
        QCOMPARE(t.cagrilar("alert")[0].metin, Static::getLangData("recete_silinecektir_uyari"));
        QCOMPARE(t.cagrilar("snackBar").back().metin, Static::getLangData("islem_basariyla_tamamlandi"));
        // One load from opening and one after the successful delete. The refused delete below
        // leaves the count at 2, so the list is reloaded on success only.
        QCOMPARE(page->yuklemeSayisi(), 2);
        t.o.sv->setDefault(yol(kSil), zarf(2));
        t.dialog->cevapla(true);
        calistir(page->uretimActionClick(ornekListe()[0], QStringLiteral("btnSil")));
        QCOMPARE(t.cagrilar("snackBar").back().metin, Static::getLangData("islem_hata"));
        QCOMPARE(page->yuklemeSayisi(), 2);
        // "No" sends nothing.
        t.dialog->cevapla(false);
        calistir(page->uretimActionClick(ornekListe()[0], QStringLiteral("btnSil")));
        // Still the two requests from the confirmed deletes.
        QCOMPARE(t.istekler(kSil).size(), qsizetype(2));
    }

    void copyStartsANewRecipeWithoutTheMainLine()
    {
        ac();
        t.sahteSayfa("StokListePage");
        // This answer stands for the product picked for the copy; its LOGICALREF 9 becomes the new
        // recipe's main product.
        t.dialog->cevapla(Json{{"LOGICALREF", 9}, {"CODE", "PUL-10"}, {"NAME", "Pul"}});
        // Started without waiting for its end, because the editor it opens stays on screen while
        // the test looks into it.
        QevGorev::baslat(page->uretimActionClick(ornekListe()[0], QStringLiteral("btnKopyala")));
        UretimReceteYonetimPage *editor = nullptr;
        QVERIFY(bekle([&] { return (editor = bul<UretimReceteYonetimPage>()) != nullptr; }));
        QCOMPARE(t.cagrilar("page").size(), size_t(1));
        // Of the two source lines, the main line (ITEMREF 5) is dropped and the material (ITEMREF
        // 8) is kept.
        QCOMPARE(int(editor->satirlar().size()), 1);
        QCOMPARE(editor->satirlar()[0]["ITEMREF"], Json(8));
        QCOMPARE(editor->baslik()["MAINPRODREF"], Json(9));
        // The product's main line comes half a second after the editor opened.
        QVERIFY(bekle([&] { return editor->satirlar().size() == 2; }));
        // The new main line is appended after the copied material, so it is at index 1.
        QCOMPARE(editor->satirlar()[1]["LINETYPE"], Json(4));
    }

    void reportGroupsByNameAndKeepsItsDay()
    {
        QVERIFY(t.ac());
        t.kayitliDialog();
        // Three rows under two names give two groups. The dates come in two forms, with a "T" and
        // with a space and milliseconds.
        const Json rapor = Json::array({Json{{"NAME", "Peynir"}, {"CODE", "P-1"}, {"AMOUNT", 4.5}, {"DATE_", "2024-03-05T08:30:00"}},
                                        Json{{"NAME", "Deterjan"}, {"CODE", "D-1"}, {"AMOUNT", 10}, {"DATE_", "2024-03-05 09:00:00.000"}},
                                        Json{{"NAME", "Peynir"}, {"CODE", "P-2"}, {"AMOUNT", 1234.5}, {"DATE_", "2024-03-05T17:45:10"}}});
        t.o.sv->setDefault(yol("/Raporlar/Uretim_Raporlari"), zarf(1, rapor));
        auto *p = new UretimRaporlariPage;
        t.sayfaAc(p);
        QVERIFY(bekle([&] { return p->yuklemeSayisi() == 1; }));
        QCOMPARE(int(p->gruplar().size()), 2);
        QCOMPARE(etiket(p->grup(0), "ad"), QStringLiteral("Peynir"));
        // A group shows the code of its first row: P-1, although P-2 is in the same group.
        QCOMPARE(etiket(p->grup(0), "kod"), QStringLiteral("P-1"));
        p->grup(0)->setAcik(true);
        const auto detaylar = p->grup(0)->icerik()->findChildren<QLabel *>(QStringLiteral("detay"));
        QCOMPARE(detaylar.size(), 2);
        // Each row keeps its own time and amount, the seconds are cut (17:45:10 shows as 17:45),
        // and amounts have two decimals.
        QCOMPARE(detaylar[0]->text(), QString::fromUtf8("(05.03.2024 08:30)   Üretim Miktarı : 4,50"));
        QCOMPARE(detaylar[1]->text(), QString::fromUtf8("(05.03.2024 17:45)   Üretim Miktarı : 1.234,50"));
        // A day chosen, then a search: the search keeps the day.
        t.dialog->cevapla(Json("2024-03-05"));
        calistir(p->gunSec());
        QCOMPARE(p->gunButonu()->text(), QStringLiteral("05.03.2024"));
        p->ara(QStringLiteral("pey"));
        // Loads so far: one on opening, one from the chosen day, one from the search. ara() is not
        // awaited, so the count is polled.
        QVERIFY(bekle([&] { return p->yuklemeSayisi() == 3; }));
        const auto son = t.istekler("/Raporlar/Uretim_Raporlari").back();
        // Both limits carry the same midnight value for a single day.
        QCOMPARE(alanlar(son), QStringList({"aranan=pey", "tarih1=2024-03-05 00:00:00.000", "tarih2=2024-03-05 00:00:00.000", "kategori="}));
        // A failed load keeps the groups and says so once.
        t.o.sv->setDefault(yol("/Raporlar/Uretim_Raporlari"), RestReply::dropped());
        calistir(p->uretimRaporlariGetir());
        QCOMPARE(int(p->gruplar().size()), 2);
        QCOMPARE(t.cagrilar("alert").size(), size_t(1));
    }
};

QEV_TEST_CLASS(UretimEkranlariTest)
#include "uretimekranlaritest.moc"
