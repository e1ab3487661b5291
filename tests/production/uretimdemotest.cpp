// Production against the demo server: the home with every tile, the sample recipes with
// their costs, a category chosen, a recipe made for a product, saved, listed and deleted, a
// production slip kept once, and the pictures of the three screens.
#include "business/bllkategori.h"
#include "classes/qevgorev.h"
#include "demosunucu.h"
#include "ekrangoruntusu.h"
#include "pages/uretim/digermalzemefisleripage.h"
#include "pages/uretim/maliyetturyonetimpage.h"
#include "pages/uretim/topluuretimonaypage.h"
#include "pages/uretim/topluuretimpage.h"
#include "pages/uretim/uretimanasayfapage.h"
#include "pages/uretim/uretimmaliyetlendirmepage.h"
#include "pages/uretim/uretimback.h"
#include "pages/uretim/uretimihtiyacpage.h"
#include "pages/uretim/uretimparametrepage.h"
#include "pages/uretim/uretimsatistanpage.h"
#include "pages/uretim/uretimraporlaripage.h"
#include "pages/uretim/uretimreceteleripage.h"
#include "pages/uretim/uretimreceteyonetimpage.h"
#include "qevtestregistry.h"
#include "ui/qwacilirsatir.h"
#include "ui/qwslidablelistview.h"
#include "ui/qwtable.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwyanpanel.h"
#include "uretimfixture.h"

#include <QLineEdit>

#include <QTemporaryDir>

using namespace uretimtest;

// Drives the production pages and UretimBack against a running DemoSunucu with its own SQLite
// file, so values pass through real requests and a real database. init starts the server, stores
// its address, logs in and loads the categories, in that order, as each step needs the one before.
// A test then opens a page through the fixture, waits with bekle for its load, acts on it and
// checks both the page and the demo's records. Each test has a new database, so the slip counts
// cover only what that test made. Pictures are saved on the way.
class UretimDemoTest : public QObject
{
    Q_OBJECT
    UretimOrtami t;
    // Declared before demo so that it is destroyed after it: the database file of the server lies
    // in this directory.
    std::unique_ptr<QTemporaryDir> dizin;
    std::unique_ptr<DemoSunucu> demo;

    // A failed QVERIFY leaves only this helper. The test is marked as failed, but the calling
    // function goes on with its next line.
    void resim(QWidget *w, const char *ad) { QVERIFY(ekrangoruntusu::kaydet(w, ekrangoruntusu::yol(dizin->path(), ad))); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(t.ac(Json::object(), Json{{"DEPO_TRANSFERI", 1}}));
        Static::ayarlarJsonSistem()["URETIM_AYAR"]["FIYAT_HESAPLAMA_TURU"] = 3;
        dizin = std::make_unique<QTemporaryDir>();
        demo = std::make_unique<DemoSunucu>();
        QString hata;
        QVERIFY2(demo->baslat({dizin->filePath("demo.sqlite")}, &hata), qPrintable(hata));
        // The address is known only once baslat has succeeded, so the service entry cannot be
        // written earlier.
        QVERIFY(calistir(QevLocalStorage().storageServisBilgisiEkle(
            Json{{"Adres", toStd(demo->adres())}, {"ServisTanimi", "Demo"}})));
        QVERIFY(calistir(QevLocalStorage().setLocalStorageString("token", QString())));
        QVERIFY(Ortam::kullaniciGir(
            Json{{"ID", 1}, {"AUTH_ID", 1}, {"SLSMAN_USERNAME", "yonetici"}, {"SLSMAN_PASSWORD", "yonetici123"}}));
        BllKategori kategoriler;
        // Needs the login above. The recipe list test later picks one of these categories by name.
        QVERIFY(calistir(kategoriler.syncKategori()));
        t.kayitliDialog();
    }
    void cleanup()
    {
        // The order matters: the pages go first while their server still runs, then the server
        // lets go of the database file, and only then is the directory removed.
        t.kapat();
        demo.reset();
        dizin.reset();
    }

    void homeListAndEditorAgainstTheDemo()
    {
        t.o.nav->resize(900, 640);
        auto *ev = new UretimAnasayfaPage;
        t.sayfaAc(ev);
        QVERIFY(bekle([&] { return ev->kartlar().size() == 8; }));
        resim(t.o.nav.get(), "uretim.png");

        auto *liste = new UretimReceteleriPage;
        t.sayfaAc(liste);
        // The list fills after the page is shown; waiting for the first finished load keeps the
        // checks below from reading an empty list.
        QVERIFY(bekle([&] { return liste->yuklemeSayisi() == 1; }));
        QCOMPARE(int(liste->receteler().size()), 2);
        QCOMPARE(etiket(liste->satir(0), "toplamMaliyet"), QStringLiteral("198,70 TM"));
        // "Temel Gıda" holds the cheese: its recipe alone.
        Json temel;
        // The category is looked up by its name, so the test does not depend on its number. If the
        // name is not found, temel stays null and the is_object check stops the test.
        for (const Json &k : liste->ustKategoriler())
            if (k["ADI"] == "Temel Gıda")
                temel = k;
        QVERIFY(temel.is_object());
        calistir(liste->ustKategoriSec(temel));
        QCOMPARE(int(liste->receteler().size()), 1);
        QCOMPARE(etiket(liste->satir(0), "ad"), QStringLiteral("REC-[Ezine Beyaz Peynir]"));
        resim(t.o.nav.get(), "receteler.png");

        UretimReceteYonetimArgs a;
        a.recete = liste->receteler()[0];
        auto *editor = new UretimReceteYonetimPage(a);
        t.sayfaAc(editor);
        // Waits for the costs and not just for the lines, since the picture below should show the
        // finished figures.
        QVERIFY(bekle([&] { return editor->maliyetlerHesaplandi(); }));
        QCOMPARE(int(editor->satirlar().size()), 3);
        QCOMPARE(etiket(editor->satir(1), "fire"), QStringLiteral("% 5,00"));
        resim(t.o.nav.get(), "recete.png");
    }

    void aRecipeIsMadeSavedAndDeleted()
    {
        UretimReceteYonetimArgs a;
        // Opening the editor with urun instead of recete starts a new recipe for that product; it
        // is ready once it has one line and its costs.
        a.urun = Json{{"LOGICALREF", 1003}, {"CODE", "URN-003"}, {"NAME", "Sızma Zeytinyağı"}, {"UNITLINE_NAME", "LT"}};
        auto *editor = new UretimReceteYonetimPage(a);
        Acilan *acilan = t.sayfaAc(editor);
        QVERIFY(bekle([&] { return editor->satirlar().size() == 1 && editor->maliyetlerHesaplandi(); }));
        // The save is only started here, not waited for. Its end is seen when the page hands back
        // its result through acilan, which carries the number of the saved recipe.
        QevGorev::baslat(editor->kaydet());
        QVERIFY(bekle([&] { return acilan->deger.has_value(); }));
        const qint64 ref = (*acilan->deger)["LOGICALREF"].get<qint64>();
        // The number must be a new one, above those of the sample recipes; the cheese's recipe,
        // for one, is 5001.
        QVERIFY(ref > 5002);
        UretimBack b;
        auto liste = calistir(b.getReceteler(1003));
        QVERIFY(liste && liste->size() == 1);
        QCOMPARE((*liste)[0]["BOMASTER"]["NAME"], Json("REC-[Sızma Zeytinyağı]"));
        // A production slip is kept once, however often it is sent.
        QVERIFY(calistir(b.uret(2, QDateTime::currentDateTime(), ref, QStringLiteral("URT-1"))));
        // The second call repeats the same document number. It must still answer yes, so a caller
        // that lost the first answer can send again without producing twice.
        QVERIFY(calistir(b.uret(2, QDateTime::currentDateTime(), ref, QStringLiteral("URT-1"))));
        QCOMPARE(demo->veritabani().belgeBasliklari(13).size(), size_t(1));
        // The day's report shows the product of that slip.
        t.o.nav->resize(900, 640);
        auto *rapor = new UretimRaporlariPage;
        t.sayfaAc(rapor);
        QVERIFY(bekle([&] { return rapor->yuklemeSayisi() == 1; }));
        QCOMPARE(int(rapor->gruplar().size()), 1);
        QCOMPARE(rapor->gruplar()[0]["NAME"], Json("Sızma Zeytinyağı"));
        // Two, not four: the repeated slip of 2 must not be added to the report.
        QCOMPARE(rapor->gruplar()[0]["DETAILS"][0]["AMOUNT"], Json(2.0));
        // The group is opened so that its lines are in the picture.
        rapor->grup(0)->setAcik(true);
        resim(t.o.nav.get(), "uretim-raporlari.png");
        // A recipe number that does not exist must come back as a no, not as an empty slip.
        QVERIFY(!calistir(b.uret(2, QDateTime::currentDateTime(), 999999, QString())));
        QVERIFY(calistir(b.receteSil(ref)));
        QVERIFY(calistir(b.getReceteler(1003))->empty());
        // Deleting the same recipe again is a no, because the first call has already removed it.
        QVERIFY(!calistir(b.receteSil(ref)));
    }

    // The needs of the cheese recipe against the sample stock, the run form, and the day's
    // sold cheese produced from sales.
    void needsRunAndSalesAgainstTheDemo()
    {
        UretimBack b;
        const auto receteler = calistir(b.getReceteler(1004));
        QVERIFY(receteler && receteler->size() == 1);
        const Json peynir = (*receteler)[0];

        t.o.nav->resize(1360, 560);
        auto *ihtiyac = new UretimIhtiyacPage(peynir);
        t.sayfaAc(ihtiyac);
        QVERIFY(bekle([&] { return ihtiyac->isVisible(); }));
        // The amount is typed into the field as a user would do it, so the field's own input
        // handling is part of the test. The page has to be visible first.
        QTest::keyClicks(ihtiyac->miktarAlani()->lineEdit(), QStringLiteral("10"));
        calistir(ihtiyac->ihtiyacHesapla());
        // The first seven columns are fixed and skipped here; after them comes one column for each
        // warehouse of the demo.
        QCOMPARE(ihtiyac->sutunAnahtarlari().mid(7),
                 QStringList({"Merkez Depo", "İzmir Şube Deposu", "Araç Deposu 06 ABC 123"}));
        const Json &sut = ihtiyac->recete()["LINES"][1];
        // With 10 typed, this line needs 80. The stock offers 125, so 125 - 80 = 45 is left over.
        QCOMPARE(sut["TAMOUNT"], Json(80.0));
        QCOMPARE(sut["KARSILANAN_MIKTAR"], Json(125.0));
        QCOMPARE(sut["KALAN_FARK"], Json(45.0));
        resim(t.o.nav.get(), "uretim-ihtiyac.png");

        t.o.nav->resize(480, 800);
        auto *form = new UretimParametrePage(peynir);
        Acilan *acilan = t.modaldaAc(form);
        QVERIFY(bekle([&] { return form->isVisible(); }));
        // The values are put straight into the form's parameters, which must happen before uret
        // reads them. The document number is chosen here so that the slip can be found by it
        // afterwards.
        form->parametreler()["MIKTAR"] = 3.0;
        form->parametreler()["BELGE_NO"] = "URT-DEMO-1";
        resim(form->window(), "uretim-parametreleri.png");
        calistir(form->uret());
        QVERIFY(bekle([&] { return acilan->deger.has_value(); }));
        QVERIFY(demo->veritabani().belge(QStringLiteral("URT-DEMO-1")).has_value());

        // Five cheeses sold today on an invoice.
        const QString bugun = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 10:00:00.000");
        // The sale is written directly into the database, dated today because the page is expected
        // to list the day's sales. It has to be there before the page opens, as the page loads by
        // itself. STOCKREF 1004 is the product of the cheese recipe.
        demo->veritabani().belgeEkle(1, Json{{"GUID", "SATIS-1"}, {"M_TYPE", 2}, {"TRCODE", 8}, {"DATE_", toStd(bugun)}},
                                     Json::array({Json{{"LINETYPE", 0}, {"STOCKREF", 1004}, {"AMOUNT", 5.0}}}));
        t.o.nav->resize(900, 640);
        auto *satis = new UretimSatistanPage;
        t.sayfaAc(satis);
        QVERIFY(bekle([&] { return satis->yuklemeSayisi() == 1; }));
        QCOMPARE(int(satis->urunler().size()), 1);
        QCOMPARE(satis->urunler()[0]["NAME"], Json("Ezine Beyaz Peynir"));
        QCOMPARE(satis->urunler()[0]["MIKTAR"], Json(5.0));
        satis->urunSatiri(0)->setAcik(true);
        // Only chosen products are meant for production, so the row is selected before the save;
        // opening it above serves the picture.
        satis->urunSec(0, true);
        resim(t.o.nav.get(), "satistan-uretim.png");
        // The answer is prepared in advance, because the question comes up while calistir is still
        // running the save.
        t.dialog->cevapla(true);
        calistir(satis->kaydet());
        QCOMPARE(t.cagrilar("snackBar").back().metin, Static::getLangData("islem_basariyla_tamamlandi"));
        // One slip from the run form and one from the sales.
        QCOMPARE(demo->veritabani().belgeBasliklari(13).size(), size_t(2));
    }

    // Bulk production of the cheese (with a recipe) and the water (without), an other
    // material slip of scrap against the demo's costs, and the day's production-entry
    // slips costed.
    void bulkSlipAndCostingAgainstTheDemo()
    {
        // The units come before the products, whose barcodes refer to them by number. The product
        // numbers are those of the demo, so that a product found by its code here can be matched
        // with its recipe on the server.
        QVERIFY(stokliste::StokOrtami::birim(3, "KG", 1));
        QVERIFY(stokliste::StokOrtami::birim(1, "ADET", 1));
        QVERIFY(stokliste::StokOrtami::urun(1004, Json{{"NAME", "Ezine Beyaz Peynir"}, {"CODE", "URN-004"}}, {{3, "8690000010040"}}));
        QVERIFY(stokliste::StokOrtami::urun(1007, Json{{"NAME", "Doğal Kaynak Suyu 0,5 lt"}, {"CODE", "URN-007"}},
                                            {{1, "8690000010070"}}));
        t.o.nav->resize(900, 640);
        auto *toplu = new TopluUretimPage;
        t.sayfaAc(toplu);
        // One code is searched twice on purpose: the second hit must raise the amount of the
        // existing row to 2 and not add a row, so three searches give two rows.
        for (const char *kod : {"URN-004", "URN-004", "URN-007"}) {
            toplu->aramaMetni()->setText(QString::fromLatin1(kod));
            calistir(toplu->stokAra());
        }
        QCOMPARE(int(toplu->urunler().size()), 2);
        QCOMPARE(toplu->urunler()[0]["BOMMASTERREF"], Json(5001));
        QCOMPARE(toplu->urunler()[0]["EKLENEN_MIKTAR"], Json(2.0));
        // A product without a recipe lacks the key altogether; code that reads it has to check
        // with contains first.
        QVERIFY(!toplu->urunler()[1].contains("BOMMASTERREF"));
        resim(t.o.nav.get(), "toplu-uretim.png");
        // Only the first row, the one with a recipe, goes to the confirmation page.
        auto *onay = new TopluUretimOnayPage(std::vector<Json>(1, toplu->urunler()[0]));
        Acilan *acilan = t.modaldaAc(onay);
        t.dialog->cevapla(true);
        calistir(onay->uret());
        QVERIFY(bekle([&] { return acilan->deger.has_value(); }));
        QCOMPARE(demo->veritabani().belgeBasliklari(13).size(), size_t(1));

        // A scrap slip of the coffee, priced by the average cost.
        Static::ayarlarJsonSistem()["URETIM_AYAR"]["FIYAT_ATAMASI"] = 3;
        Static::ayarlarJsonSistem()["DIGER_MALZEME_FISLERI_BIRIM_FIYAT"] = 1; // slips keep prices
        // Prepared before the page exists, as the page asks its question while opening. The same
        // 11 is used at the end to look up the saved slip.
        t.dialog->cevapla(11);
        auto *fis = new DigerMalzemeFisleriPage;
        Acilan *fisAcilan = t.sayfaAc(fis);
        QVERIFY(bekle([&] { return fis->listelemeSayisi() >= 1; }));
        fis->aramaMetni()->setText(QStringLiteral("Kahvesi"));
        calistir(fis->stokAra());
        QCOMPARE(int(fis->satirlar().size()), 1);
        // Checks only that some cost was found, not its exact value; if not, the whole row is
        // printed with the failure.
        QVERIFY2(fis->satirlar()[0]["PRICE"].get<double>() > 0, fis->satirlar()[0].dump().c_str());
        resim(t.o.nav.get(), "diger-malzeme-fisi.png");
        // Opens the panel, which the test then closes itself before it calls the save directly.
        calistir(fis->kaydetAc());
        fis->panel()->kapat();
        calistir(fis->stokFisKaydet());
        QVERIFY(bekle([&] { return fisAcilan->deger.has_value(); }));
        QCOMPARE(demo->veritabani().belgeBasliklari(11).size(), size_t(1));

        // The day's production-entry slip, not yet costed, then costed.
        auto *maliyet = new UretimMaliyetlendirmePage;
        Acilan *maliyetAcilan = t.sayfaAc(maliyet);
        QVERIFY(bekle([&] { return maliyet->yuklemeSayisi() == 1; }));
        // This is the slip the bulk production above has made; without that step the list would be
        // empty.
        QCOMPARE(int(maliyet->fisler().size()), 1);
        resim(t.o.nav.get(), "uretim-maliyetlendirme.png");
        // Two answers are prepared because the costing run asks twice.
        t.dialog->cevapla(true);
        t.dialog->cevapla(true);
        calistir(maliyet->uretimMaliyetlendirme());
        QCOMPARE(t.cagrilar("alert").back().metin, QString::fromUtf8("1 adet fiş için maliyetlendirme gerçekleşmiştir."));
        QVERIFY(bekle([&] { return maliyetAcilan->deger.has_value(); }));
        UretimBack b;
        // Reads the slip again through the service, so the total checked below is the stored one
        // and not just what the page holds.
        const auto costed = calistir(b.maliyetlendirmeFisleri(QDateTime::currentDateTime(), QDateTime::currentDateTime()));
        QVERIFY(costed && costed->size() == 1);
        QVERIFY((*costed)[0]["NETTOTAL"].get<double>() > 0);
    }

    // The sample items' cost types from the demo: the cheese's stored "Ortalama Maliyet".
    void costTypesAgainstTheDemo()
    {
        QVERIFY(stokliste::StokOrtami::birim(3, "KG", 1));
        QVERIFY(stokliste::StokOrtami::birim(1, "ADET", 1));
        QVERIFY(stokliste::StokOrtami::urun(1004, Json{{"NAME", "Ezine Beyaz Peynir"}, {"CODE", "URN-004"}}, {{3, "8690000010040"}}));
        QVERIFY(stokliste::StokOrtami::urun(1002, Json{{"NAME", "Türk Kahvesi 100 gr"}, {"CODE", "URN-002"}}, {{1, "8690000010020"}}));
        t.o.nav->resize(1400, 500);
        auto *sayfa = new MaliyetTurYonetimPage;
        t.sayfaAc(sayfa);
        QVERIFY(bekle([&] { return sayfa->yuklemeSayisi() == 1; }));
        QCOMPARE(int(sayfa->satirlar().size()), 2);
        // The expected type is chosen by the product and not by the row, so the order of the rows
        // does not matter: 3 for the cheese, 1 for the coffee.
        for (const Json &r : sayfa->satirlar())
            QCOMPARE(r["COSTTYPE"], Json(r["ITEMREF"] == Json(1004) ? 3 : 1));
        resim(t.o.nav.get(), "maliyet-turleri.png");
        // Gives the row at index 1 the type 2. Neither product had that type before, so a stored 2
        // can only come from this change.
        calistir(sayfa->maliyetTuruSec(1, 2));
        bool kaydedildi = false;
        // Goes through all the stored records, since the place of the changed one is not known;
        // one match on both product and type is enough.
        for (const Json &k : demo->veritabani().kayitlar("maliyet_turu"))
            kaydedildi = kaydedildi || (k["ITEMREF"] == sayfa->satirlar()[1]["ITEMREF"] && k["COSTTYPE"] == Json(2));
        QVERIFY(kaydedildi);
    }
};

// As the class is declared in a .cpp, its moc output is included after it; without that the slots
// would not be known to Qt.
QEV_TEST_CLASS(UretimDemoTest)
#include "uretimdemotest.moc"
