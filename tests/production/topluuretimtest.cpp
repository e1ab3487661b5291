// Bulk production: products gathered by search and picker with their recipes, the same
// product adding up, variants, the red rows without a recipe and their quick recipe, the
// quantity buttons and field, clearing, and the confirmation's runs and report.
#include "basma.h"
#include "pages/uretim/topluuretimback.h"
#include "pages/uretim/topluuretimonaypage.h"
#include "pages/uretim/topluuretimpage.h"
#include "pages/uretim/uretimreceteyonetimpage.h"
#include "classes/qevgorev.h"
#include "qevtestregistry.h"
#include "ui/qwinputfieldv2.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwslidablelistview.h"
#include "ui/qwtextcontroller.h"

#include <QApplication>
#include "uretimfixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace uretimtest;

namespace {

// Checks bulk production from gathering the products to reporting the runs, against a stubbed
// server and scripted dialogs. ac() loads a small stock and a fixed recipe lookup, ara() runs a
// search, and the tests compare the page's product list with the rows drawn from it. A product
// goes from the search or picker through the recipe lookup, and if configurable through the
// variant chooser, into the list. Rows with a recipe go on to the confirmation, which runs them
// one by one. Answers have to be queued before the step that opens the dialog; an unanswered one
// counts as dismissed.
const char *const kArama = "/Malzeme/ReceteDetayGetirAnaUrunIDList";

// Writes VARIANTREF only when one is given, because a missing variant and variant 0 are different
// cases: ayniUrun() keeps them apart, receteBul() treats them alike.
Json satir(qint64 urun, qint64 birim, std::optional<qint64> varyant)
{
    Json s{{"LOGICALREF", urun}, {"UNITLINEREF", birim}};
    if (varyant)
        s["VARIANTREF"] = *varyant;
    return s;
}

} // namespace

// There is no init(): the matching test needs only static functions, so each test that needs the
// page calls ac() itself.
class TopluUretimTest : public QObject
{
    Q_OBJECT
    UretimOrtami t;
    // Tells cleanup() whether ac() was called, so the environment is not closed for a test that
    // never opened it.
    bool acik = false;
    TopluUretimPage *page = nullptr;

    void ac()
    {
        // Set before the first check, so that cleanup() still closes the environment when a later
        // step of the setup fails.
        acik = true;
        QVERIFY(t.ac());
        t.kayitliDialog();
        QVERIFY(stokliste::StokOrtami::birim(1, "ADET", 1));
        QVERIFY(stokliste::StokOrtami::birim(2, "KOLI", 0));
        QVERIFY(stokliste::StokOrtami::urun(12, Json{{"NAME", "Vida"}, {"CODE", "V-12"}}, {{1, "8690000000012"}}));
        QVERIFY(stokliste::StokOrtami::urun(15, Json{{"NAME", "Somun"}, {"CODE", "S-15"}}, {{1, "8690000000015"}}));
        QVERIFY(stokliste::StokOrtami::urun(16, Json{{"NAME", "Somun Büyük"}, {"CODE", "S-16"}}, {{1, "8690000000016"}}));
        // The only configurable product here, so it is the one that brings up the variant chooser.
        QVERIFY(stokliste::StokOrtami::urun(20, Json{{"NAME", "Boya"}, {"CODE", "B-20"}, {"CANCONFIGURE", 1}},
                                            {{1, "8690000000020"}}));
        // The same three rows come back whatever ids are asked for, so the page has to match them
        // to products itself. 12 has no variant key, 16 has variant 0, and 20 has a recipe for
        // variant 2 only. 15 is left out on purpose of the red row tests.
        t.o.sv->setDefault(yol(kArama), zarf(1, Json::array({Json{{"ITEMREF", 12}, {"UOMREF", 1}, {"BOMMASTERREF", 501}},
                                                              Json{{"ITEMREF", 16}, {"UOMREF", 1}, {"VARIANTREF", 0},
                                                                   {"BOMMASTERREF", 502}},
                                                              Json{{"ITEMREF", 20}, {"UOMREF", 1}, {"VARIANTREF", 2},
                                                                   {"BOMMASTERREF", 503}}})));
        t.o.sv->setDefault(yol(kUret), zarf(1));
        page = new TopluUretimPage;
        t.sayfaAc(page);
    }
    // Runs the search to its end, so the list can be read right after. That includes any dialog on
    // the way, which is why a search that opens the picker for real is started differently.
    void ara(const char *metin)
    {
        page->aramaMetni()->setText(QString::fromUtf8(metin));
        calistir(page->stokAra());
    }
    QString satirEtiketi(int i, const char *ad) const { return etiket(page->satir(i), ad); }

private Q_SLOTS:
    void cleanup()
    {
        if (acik)
            t.kapat();
        acik = false;
        page = nullptr;
    }

    // Rows count as the same product only when product, unit and variant agree. The last case is
    // strict: a missing variant does not equal variant 0.
    void sameProductAndRecipeMatch_data()
    {
        QTest::addColumn<Json>("a");
        QTest::addColumn<Json>("b");
        QTest::addColumn<bool>("ayni");
        QTest::newRow("equal") << satir(12, 1, std::nullopt) << satir(12, 1, std::nullopt) << true;
        QTest::newRow("another unit") << satir(12, 1, std::nullopt) << satir(12, 2, std::nullopt) << false;
        QTest::newRow("another variant") << satir(12, 1, 3) << satir(12, 1, 4) << false;
        QTest::newRow("missing is not 0") << satir(12, 1, std::nullopt) << satir(12, 1, 0) << false;
    }
    void sameProductAndRecipeMatch()
    {
        QFETCH(Json, a);
        QFETCH(Json, b);
        QFETCH(bool, ayni);
        QCOMPARE(TopluUretimBack::ayniUrun(a, b), ayni);
        // A lookup row's missing variant is 0, and so is the row's.
        const std::vector<Json> receteler{Json{{"ITEMREF", 12}, {"UOMREF", 1}, {"BOMMASTERREF", 7}},
                                          Json{{"ITEMREF", 12}, {"UOMREF", 1}, {"VARIANTREF", 4}, {"BOMMASTERREF", 8}}};
        // Unlike ayniUrun(), the recipe lookup reads a missing variant as 0 on both sides. A row
        // without a variant and one with 0 both find recipe 7, variant 4 finds 8, and another unit
        // or product gives null.
        QCOMPARE(TopluUretimBack::receteBul(satir(12, 1, std::nullopt), receteler)["BOMMASTERREF"], Json(7));
        QCOMPARE(TopluUretimBack::receteBul(satir(12, 1, 0), receteler)["BOMMASTERREF"], Json(7));
        QCOMPARE(TopluUretimBack::receteBul(satir(12, 1, 4), receteler)["BOMMASTERREF"], Json(8));
        QVERIFY(TopluUretimBack::receteBul(satir(12, 2, std::nullopt), receteler).is_null());
        QVERIFY(TopluUretimBack::receteBul(satir(13, 1, std::nullopt), receteler).is_null());
    }

    // Builds one list step by step, so the row numbers and counts depend on the order: Vida is row
    // 0, the two picked products are rows 1 and 2, and the two variants are rows 3 and 4.
    void searchPickAndVariantsAdd()
    {
        ac();
        QCOMPARE(etiket(page, "baslik"), QString::fromUtf8("Toplu üretim"));
        QVERIFY(page->bosListe()->isVisibleTo(page));
        // One hit: quantity 1 after the lookup of its id; again: the same row adds up.
        ara("Vida");
        QCOMPARE(alan(t.istekler(kArama).back(), "anaUrunIDList"), QStringLiteral("[12]"));
        // The search text is emptied after a hit, ready for the next product.
        QCOMPARE(page->aramaMetni()->text(), QString());
        QCOMPARE(int(page->urunler().size()), 1);
        QCOMPARE(page->urunler()[0]["EKLENEN_MIKTAR"], Json(1.0));
        QCOMPARE(page->urunler()[0]["BOMMASTERREF"], Json(501));
        // Searching by code finds the same product, unit and variant, so the quantity goes from 1
        // to 2 and no second row appears.
        ara("V-12");
        QCOMPARE(int(page->urunler().size()), 1);
        QCOMPARE(page->urunler()[0]["EKLENEN_MIKTAR"], Json(2.0));
        QCOMPARE(satirEtiketi(0, "kod"), QString::fromUtf8("Ürün Kodu: V-12"));
        QCOMPARE(page->satir(0)->findChild<QwInputFieldV2 *>()->lineEdit()->text(), QStringLiteral("2"));
        // None.
        ara("yok-boyle");
        QCOMPARE(t.cagrilar("snackBar").back().baslik, QString::fromUtf8("Uyarı"));
        QCOMPARE(t.cagrilar("snackBar").back().metin, QString::fromUtf8("Ürün bulunamadı"));
        QCOMPARE(t.cagrilar("snackBar").back().sure, 1500);
        // Several: the picker with them; the picked rows are looked up in pick order.
        t.sahteSayfa("StokListePage");
        page->aramaMetni()->setText(QStringLiteral("Somun"));
        // ara() would wait here for a picker that the test itself has to close, so the search runs
        // as a task of its own. The page is passed as a parameter because a coroutine keeps its
        // parameters, while a capture would be lost with the temporary lambda. The returned true
        // fills deger and so marks the end.
        Acilan arama(std::invoke([](TopluUretimPage *p) -> QCoro::Task<Json> {
            co_await p->stokAra();
            co_return Json(true);
        }, page));
        SahteSayfa *secici = nullptr;
        QVERIFY(bekle([&] { return (secici = sahte("StokListePage")) != nullptr; }));
        QCOMPARE(secici->argumanlar["hazirSonuclar"].size(), size_t(2));
        QCOMPARE(secici->argumanlar["sayfaModu"], Json(1));
        QCOMPARE(secici->argumanlar["belgeTuru"], Json(1));
        // The results are taken in reverse, 16 before 15, to show that the lookup and the new rows
        // follow the order of picking and not that of the search.
        Json s16 = secici->argumanlar["hazirSonuclar"][1];
        Json s15 = secici->argumanlar["hazirSonuclar"][0];
        s16["EKLENEN_MIKTAR"] = 4.0;
        s15["EKLENEN_MIKTAR"] = 1.0;
        qwSayfayiKapat(secici, Json::array({s16, s15}));
        QVERIFY(bekle([&] { return arama.deger.has_value(); }));
        // Both ids go out in one request.
        QCOMPARE(alan(t.istekler(kArama).back(), "anaUrunIDList"), QStringLiteral("[16,15]"));
        QCOMPARE(int(page->urunler().size()), 3);
        QCOMPARE(page->urunler()[1]["BOMMASTERREF"], Json(502));
        QCOMPARE(page->urunler()[1]["EKLENEN_MIKTAR"], Json(4.0));
        // The product without a recipe is red and says why.
        QVERIFY(!page->urunler()[2].contains("BOMMASTERREF"));
        QVERIFY(page->satir(2)->findChild<QLabel *>(QStringLiteral("ad"))->styleSheet().contains(QStringLiteral("red")));
        QCOMPARE(satirEtiketi(2, "receteYok"),
                 QString::fromUtf8("Reçete bulunamadı. Ürün üretime sokulmayacak. İşlemler menüsünden ürüne hızlı reçete tanımı "
                                   "yapabilirsiniz."));
        QCOMPARE(satirEtiketi(0, "receteYok"), QStringLiteral("<yok>"));
        // A variant item: one row per chosen variant with its quantity; only the second has a recipe.
        t.dialog->cevapla(Json::array({Json{{"LOGICALREF", 1}, {"NAME", "Kırmızı"}, {"GIRILEN_MIKTAR", 2}},
                                       Json{{"LOGICALREF", 2}, {"NAME", "Mavi"}, {"GIRILEN_MIKTAR", 3}}}));
        ara("Boya");
        // Three rows and two variants make five. The quantities 2 and 3 come from the chooser's
        // GIRILEN_MIKTAR, and each variant is matched to a recipe separately: 1 finds none, 2
        // finds 503.
        QCOMPARE(int(page->urunler().size()), 5);
        QCOMPARE(page->urunler()[3]["VARIANTREF"], Json(1));
        QCOMPARE(page->urunler()[3]["EKLENEN_MIKTAR"], Json(2.0));
        QVERIFY(!page->urunler()[3].contains("BOMMASTERREF"));
        QCOMPARE(page->urunler()[4]["EKLENEN_MIKTAR"], Json(3.0));
        QCOMPARE(page->urunler()[4]["BOMMASTERREF"], Json(503));
        QCOMPARE(satirEtiketi(4, "varyant"), QStringLiteral("Varyant: Mavi"));
        // A dismissed chooser adds nothing.
        ara("Boya");
        QCOMPARE(int(page->urunler().size()), 5);
    }

    // The lookup comes before the variant chooser, so when it fails no page opens and nobody picks
    // a variant for nothing. Even the product itself is left out, unlike one whose lookup worked
    // but found no recipe.
    void aFailedLookupAddsNothingAndAsksNoVariant()
    {
        ac();
        t.o.sv->setDefault(yol(kArama), zarf(99, Json()));
        ara("Boya");
        QVERIFY(page->urunler().empty());
        QVERIFY(t.cagrilar("page").empty());
        QCOMPARE(t.cagrilar("alert").size(), size_t(1));
        QCOMPARE(t.cagrilar("alert")[0].metin, QString::fromUtf8("İşlem sırasında bir hata oluştu!"));
        // The busy flag has to be cleared on failure as well; the second search below runs on the
        // same page.
        QVERIFY(!page->araniyor());
        // Data that is no list fails the same way.
        t.o.sv->setDefault(yol(kArama), zarf(1, Json("bozuk")));
        ara("Vida");
        QVERIFY(page->urunler().empty());
        QCOMPARE(t.cagrilar("alert").size(), size_t(2));
    }

    // The row's controls take their own presses where they are drawn: the plus button
    // counts one more, a click in the quantity field gives it the keys.
    void theRowsControlsTakeTheirClicks()
    {
        ac();
        ara("Vida");
        // The button's name ends in the row number, so arti0 belongs to row 0.
        QToolButton *arti = page->satir(0)->findChild<QToolButton *>(QStringLiteral("arti0"));
        QTest::mouseClick(arti, Qt::LeftButton, {}, arti->rect().center());
        QCOMPARE(page->urunler()[0]["EKLENEN_MIKTAR"], Json(2.0));
        QLineEdit *e = page->satir(0)->findChild<QwInputFieldV2 *>()->lineEdit();
        QTest::mouseClick(e, Qt::LeftButton, {}, e->rect().center());
        // The focus may arrive a moment after the click, so it is awaited before keys are sent to
        // the field.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e));
        // Selects the old 2 so that the typed 4 replaces it; otherwise the digits would run
        // together into a number like 24.
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, QStringLiteral("4"));
        QCOMPARE(page->urunler()[0]["EKLENEN_MIKTAR"], Json(4.0));
    }

    // Works on two rows, Vida at row 0 and Somun Büyük at row 1. The field of row 1 is edited
    // first, because removing Vida later shifts the rows.
    void quantityButtonsFieldAndClearing()
    {
        ac();
        ara("Vida");
        ara("Somun Büyük");
        QCOMPARE(int(page->urunler().size()), 2);
        QCOMPARE(Basma::bas(Basma::bul<QToolButton>(page->satir(0), QStringLiteral("arti0"))), QString());
        QCOMPARE(page->urunler()[0]["EKLENEN_MIKTAR"], Json(2.0));
        // Takes the quantity from 2 back to 1, which sets up the removal further down.
        QCOMPARE(Basma::bas(Basma::bul<QToolButton>(page->satir(0), QStringLiteral("eksi0"))), QString());
        // Unreadable: 0, the row kept.
        QLineEdit *e = page->satir(1)->findChild<QwInputFieldV2 *>()->lineEdit();
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("abc"));
        // Only the minus button removes a product. A quantity of 0 typed into the field keeps the
        // row, so the user can go on and correct it.
        QCOMPARE(page->urunler()[1]["EKLENEN_MIKTAR"], Json(0.0));
        QCOMPARE(int(page->urunler().size()), 2);
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("2,5"));
        // The decimal comma is read as such: 2,5 becomes 2.5.
        QCOMPARE(page->urunler()[1]["EKLENEN_MIKTAR"], Json(2.5));
        // Minus at 1 removes the product.
        QCOMPARE(Basma::bas(Basma::bul<QToolButton>(page->satir(0), QStringLiteral("eksi0"))), QString());
        QCOMPARE(int(page->urunler().size()), 1);
        // Product 16 has moved up and is now row 0.
        QCOMPARE(page->urunler()[0]["LOGICALREF"], Json(16));
        // Clearing asks; no keeps the list.
        t.dialog->cevapla(false);
        QCOMPARE(Basma::bas(Basma::dugme(page, QStringLiteral("Listeyi temizle"))), QString());
        QTRY_VERIFY(!t.cagrilar("alert").empty());
        QCOMPARE(t.cagrilar("alert").back().metin, QString::fromUtf8("Liste temizlenecektir. Devam etmek istiyor musunuz?"));
        QCOMPARE(t.cagrilar("alert").back().baslik, QString::fromUtf8("Uyarı"));
        // Leaves time for a wrong clearing to show up; without the pause the count could be read
        // before the answer has been handled.
        QTest::qWait(20);
        QCOMPARE(int(page->urunler().size()), 1);
        t.dialog->cevapla(true);
        QCOMPARE(Basma::bas(Basma::dugme(page, QStringLiteral("Listeyi temizle"))), QString());
        // The alert of the first press is still recorded, so waiting for an alert would prove
        // nothing here; the emptied list is the sign.
        QTRY_VERIFY(page->urunler().empty());
        QVERIFY(page->bosListe()->isVisibleTo(page));
    }

    // With an empty list the page only warns. Otherwise the confirmation opens, and its result
    // decides: dismissed, the list stays for another try; with islem 1 it is emptied.
    void theCheckMarkTakesTheRowsWithARecipe()
    {
        ac();
        calistir(page->topluUretimOnaySayfasi());
        QCOMPARE(t.cagrilar("alert").back().metin, QString::fromUtf8("Üretilecek ürün bulunamadı"));
        ara("Vida");
        ara("Somun Büyük");
        // A third product without a recipe, to show that it does not block the confirmation for
        // the other two.
        ara("S-15");
        QCOMPARE(int(page->urunler().size()), 3);
        // Dismissed: the list stays; {"islem": 1}: emptied, the red row too.
        calistir(page->topluUretimOnaySayfasi());
        QCOMPARE(t.cagrilar("page").back().baslik, QStringLiteral("TopluUretimOnayPage"));
        QCOMPARE(int(page->urunler().size()), 3);
        t.dialog->cevapla(Json{{"islem", 1}});
        calistir(page->topluUretimOnaySayfasi());
        QVERIFY(page->urunler().empty());
    }

    // Opens the confirmation on its own with two ready products. The first run succeeds and the
    // second is refused, which must neither hide the success nor keep the page open.
    void theConfirmationRunsOneByOneAndNamesTheFailures()
    {
        ac();
        // The two warehouses come from the settings and have to be there before the runs: 3 goes
        // out as kaynakDepo and 4 as hedefDepo.
        Static::ayarlarJsonSistem()["URETIM_AYAR"] = Json{{"HAMMADDE_DEPOSU", 3}, {"URETIMDEN_GIRIS_DEPOSU", 4}};
        std::vector<Json> urunler{Json{{"LOGICALREF", 12}, {"NAME", "Vida"}, {"CODE", "V-12"}, {"UNITLINE_NAME", "ADET"},
                                       {"EKLENEN_MIKTAR", 2.0}, {"BOMMASTERREF", 501}},
                                  Json{{"LOGICALREF", 16}, {"NAME", "Somun Büyük"}, {"CODE", "S-16"},
                                       {"EKLENEN_MIKTAR", 1.5}, {"BOMMASTERREF", 502}}};
        auto *onay = new TopluUretimOnayPage(urunler);
        Acilan *acilan = t.modaldaAc(onay);
        QCOMPARE(etiket(onay, "miktar"), QStringLiteral("2,00 ADET"));
        // A first round answered with no: the question names the count of products, and nothing is
        // sent.
        t.dialog->cevapla(false);
        calistir(onay->uret());
        QCOMPARE(t.cagrilar("alert")[0].metin,
                 QString::fromUtf8("2 ürün için üretim gerçekleştirilecek. Devam etmek istiyor muusnuz?"));
        QVERIFY(t.istekler(kUret).isEmpty());
        // Ticking the sub-recipe box is what sends altUretim as true below.
        QCOMPARE(Basma::bas(onay->altReceteKutusu()), QString());
        // Replies are used in order: code 1 for Vida, then code 2 for Somun Büyük, which is
        // therefore the one name in the report.
        t.o.sv->enqueue(yol(kUret), zarf(1));
        t.o.sv->enqueue(yol(kUret), zarf(2));
        // Two answers for two dialogs: the question before the runs and the report of failures
        // after them.
        t.dialog->cevapla(true);
        t.dialog->cevapla(true);
        QCOMPARE(Basma::bas(Basma::dugme(onay, QString::fromUtf8("Üret"))), QString());
        QTRY_COMPARE(t.istekler(kUret).size(), qsizetype(2));
        const auto istekler = t.istekler(kUret);
        QCOMPARE(istekler.size(), qsizetype(2));
        QCOMPARE(alan(istekler[0], "master_ref"), QStringLiteral("501"));
        // The quantity goes out as text with a decimal comma and eight places, so 2.0 becomes
        // 2,00000000.
        QCOMPARE(alan(istekler[0], "miktar"), QStringLiteral("2,00000000"));
        QCOMPARE(alan(istekler[1], "master_ref"), QStringLiteral("502"));
        QCOMPARE(alan(istekler[0], "kaynakDepo"), QStringLiteral("3"));
        QCOMPARE(alan(istekler[0], "hedefDepo"), QStringLiteral("4"));
        QCOMPARE(alan(istekler[0], "altUretim"), QStringLiteral("true"));
        QCOMPARE(alan(istekler[0], "tersIslem"), QStringLiteral("0"));
        QCOMPARE(alan(istekler[0], "manuel_uretim_detaylari"), QStringLiteral("<yok>"));
        // Each run needs a document number of its own, while the length stays the same for both.
        QVERIFY(alan(istekler[0], "belge_no") != alan(istekler[1], "belge_no"));
        QCOMPARE(alan(istekler[0], "belge_no").size(), alan(istekler[1], "belge_no").size());
        QTRY_COMPARE(t.cagrilar("alert").back().metin,
                     QString::fromUtf8("Aşağıdaki ürünlerin üretiminde hatalar meydana geldi\r\nSomun Büyük"));
        // The overlay closed; the confirmation closed with its result.
        QVERIFY(bekle([&] { return acilan->deger.has_value(); }));
        for (const auto &c : t.cagrilar("loading"))
            QVERIFY(c.yukleniyor && c.yukleniyor->kapandi());
        // The result is islem 1 even though one run failed, so the bulk page empties its list in
        // this case too.
        QCOMPARE(*acilan->deger, Json({{"islem", 1}}));
    }

    // Follows a red row through the real editor: no recipe is found for product 15, a new one is
    // made and saved, and the reply's reference turns the row into one that can be produced.
    void aNewRecipeTurnsTheRowBlack()
    {
        ac();
        ara("S-15");
        QVERIFY(!page->urunler()[0].contains("BOMMASTERREF"));
        // Nothing sets this reply beforehand in this class, so it has to be given before the
        // recipe lookup starts.
        t.receteler(Json::array());
        // Only started, not run to its end: it goes on until the editor closes, and the test has
        // to operate that editor in the meantime.
        QevGorev::baslat(page->receteYonetmiPage(0));
        UretimReceteYonetimPage *editor = nullptr;
        QVERIFY(bekle([&] { return (editor = bul<UretimReceteYonetimPage>()) != nullptr; }));
        QCOMPARE(alan(t.istekler(kListe).back(), "urun_id"), QStringLiteral("15"));
        // The new recipe's main line comes about half a second after opening; saving earlier would
        // send a recipe without lines.
        QVERIFY(bekle([&] { return editor->satirlar().size() == 1; }, 2000));
        t.o.sv->setDefault(yol(kKaydet), zarf(1, Json{{"LOGICALREF", 77}}));
        calistir(editor->kaydet());
        // Saving closes the editor with the reply's data, and only then does the page write the
        // LOGICALREF 77 into the row as BOMMASTERREF, hence the wait.
        QVERIFY(bekle([&] { return page->urunler()[0].contains("BOMMASTERREF"); }));
        QCOMPARE(page->urunler()[0]["BOMMASTERREF"], Json(77));
        QVERIFY(page->satir(0)->findChild<QLabel *>(QStringLiteral("ad"))->styleSheet().contains(QStringLiteral("black")));
        QCOMPARE(satirEtiketi(0, "receteYok"), QStringLiteral("<yok>"));
    }
};

QEV_TEST_CLASS(TopluUretimTest)
#include "topluuretimtest.moc"
