// Production against the demo server: the home with every tile, the sample recipes with
// their costs, a category chosen, a recipe made for a product, saved, listed and deleted, a
// production slip kept once, and the pictures of the three screens.
#include "business/bllkategori.h"
#include "classes/qevgorev.h"
#include "demosunucu.h"
#include "ekrangoruntusu.h"
#include "pages/uretim/uretimanasayfapage.h"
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
#include "uretimfixture.h"

#include <QLineEdit>

#include <QTemporaryDir>

using namespace uretimtest;

class UretimDemoTest : public QObject
{
    Q_OBJECT
    UretimOrtami t;
    std::unique_ptr<QTemporaryDir> dizin;
    std::unique_ptr<DemoSunucu> demo;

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
        QVERIFY(calistir(QevLocalStorage().storageServisBilgisiEkle(
            Json{{"Adres", toStd(demo->adres())}, {"ServisTanimi", "Demo"}})));
        QVERIFY(calistir(QevLocalStorage().setLocalStorageString("token", QString())));
        QVERIFY(Ortam::kullaniciGir(
            Json{{"ID", 1}, {"AUTH_ID", 1}, {"SLSMAN_USERNAME", "yonetici"}, {"SLSMAN_PASSWORD", "yonetici123"}}));
        BllKategori kategoriler;
        QVERIFY(calistir(kategoriler.syncKategori()));
        t.kayitliDialog();
    }
    void cleanup()
    {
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
        QVERIFY(bekle([&] { return liste->yuklemeSayisi() == 1; }));
        QCOMPARE(int(liste->receteler().size()), 2);
        QCOMPARE(etiket(liste->satir(0), "toplamMaliyet"), QStringLiteral("198,70 TM"));
        // "Temel Gıda" holds the cheese: its recipe alone.
        Json temel;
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
        QVERIFY(bekle([&] { return editor->maliyetlerHesaplandi(); }));
        QCOMPARE(int(editor->satirlar().size()), 3);
        QCOMPARE(etiket(editor->satir(1), "fire"), QStringLiteral("% 5,00"));
        resim(t.o.nav.get(), "recete.png");
    }

    void aRecipeIsMadeSavedAndDeleted()
    {
        UretimReceteYonetimArgs a;
        a.urun = Json{{"LOGICALREF", 1003}, {"CODE", "URN-003"}, {"NAME", "Sızma Zeytinyağı"}, {"UNITLINE_NAME", "LT"}};
        auto *editor = new UretimReceteYonetimPage(a);
        Acilan *acilan = t.sayfaAc(editor);
        QVERIFY(bekle([&] { return editor->satirlar().size() == 1 && editor->maliyetlerHesaplandi(); }));
        QevGorev::baslat(editor->kaydet());
        QVERIFY(bekle([&] { return acilan->deger.has_value(); }));
        const qint64 ref = (*acilan->deger)["LOGICALREF"].get<qint64>();
        QVERIFY(ref > 5002);
        UretimBack b;
        auto liste = calistir(b.getReceteler(1003));
        QVERIFY(liste && liste->size() == 1);
        QCOMPARE((*liste)[0]["BOMASTER"]["NAME"], Json("REC-[Sızma Zeytinyağı]"));
        // A production slip is kept once, however often it is sent.
        QVERIFY(calistir(b.uret(2, QDateTime::currentDateTime(), ref, QStringLiteral("URT-1"))));
        QVERIFY(calistir(b.uret(2, QDateTime::currentDateTime(), ref, QStringLiteral("URT-1"))));
        QCOMPARE(demo->veritabani().belgeBasliklari(13).size(), size_t(1));
        // The day's report shows the product of that slip.
        t.o.nav->resize(900, 640);
        auto *rapor = new UretimRaporlariPage;
        t.sayfaAc(rapor);
        QVERIFY(bekle([&] { return rapor->yuklemeSayisi() == 1; }));
        QCOMPARE(int(rapor->gruplar().size()), 1);
        QCOMPARE(rapor->gruplar()[0]["NAME"], Json("Sızma Zeytinyağı"));
        QCOMPARE(rapor->gruplar()[0]["DETAILS"][0]["AMOUNT"], Json(2.0));
        rapor->grup(0)->setAcik(true);
        resim(t.o.nav.get(), "uretim-raporlari.png");
        QVERIFY(!calistir(b.uret(2, QDateTime::currentDateTime(), 999999, QString())));
        QVERIFY(calistir(b.receteSil(ref)));
        QVERIFY(calistir(b.getReceteler(1003))->empty());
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
        QTest::keyClicks(ihtiyac->miktarAlani()->lineEdit(), QStringLiteral("10"));
        calistir(ihtiyac->ihtiyacHesapla());
        QCOMPARE(ihtiyac->sutunAnahtarlari().mid(7),
                 QStringList({"Merkez Depo", "İzmir Şube Deposu", "Araç Deposu 06 ABC 123"}));
        const Json &sut = ihtiyac->recete()["LINES"][1];
        QCOMPARE(sut["TAMOUNT"], Json(80.0));
        QCOMPARE(sut["KARSILANAN_MIKTAR"], Json(125.0));
        QCOMPARE(sut["KALAN_FARK"], Json(45.0));
        resim(t.o.nav.get(), "uretim-ihtiyac.png");

        t.o.nav->resize(480, 800);
        auto *form = new UretimParametrePage(peynir);
        Acilan *acilan = t.modaldaAc(form);
        QVERIFY(bekle([&] { return form->isVisible(); }));
        form->parametreler()["MIKTAR"] = 3.0;
        form->parametreler()["BELGE_NO"] = "URT-DEMO-1";
        resim(form->window(), "uretim-parametreleri.png");
        calistir(form->uret());
        QVERIFY(bekle([&] { return acilan->deger.has_value(); }));
        QVERIFY(demo->veritabani().belge(QStringLiteral("URT-DEMO-1")).has_value());

        // Five cheeses sold today on an invoice.
        const QString bugun = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 10:00:00.000");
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
        satis->urunSec(0, true);
        resim(t.o.nav.get(), "satistan-uretim.png");
        t.dialog->cevapla(true);
        calistir(satis->kaydet());
        QCOMPARE(t.cagrilar("snackBar").back().metin, Static::getLangData("islem_basariyla_tamamlandi"));
        QCOMPARE(demo->veritabani().belgeBasliklari(13).size(), size_t(2));
    }
};

QEV_TEST_CLASS(UretimDemoTest)
#include "uretimdemotest.moc"
