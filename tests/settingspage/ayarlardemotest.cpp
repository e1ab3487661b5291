// The settings screen against the demo server over real HTTP: the system settings an
// administrator saves come back with the next download, the user's record goes back and
// forth, the system tab shows the sample company's settings, and the printer tab lists
// the sample company's designs.
#include "ayarlarfixture.h"
#include "basma.h"
#include "classes/qevhttp.h"
#include "demosunucu.h"
#include "models/islemsonucu.h"
#include "business/bllayarlar.h"
#include "business/bllcarikart.h"
#include "business/bllsistemayarlari.h"
#include "pages/ayarlar/ayarlarpage.h"
#include "pages/ayarlar/ayarsistempage.h"
#include "pages/ayarlar/firmabilgileripage.h"
#include "ui/qwinputfieldv2.h"
#include "pages/ayarlar/ayaryazicipage.h"
#include "qevtestregistry.h"
#include "business/bllsabit.h"
#include "business/bllyazicitasarimi.h"
#include "ekrangoruntusu.h"
#include "pages/ayarlar/ayarkatalogaurunatamasipage.h"
#include "pages/ayarlar/ayarvantelback.h"
#include "pages/ayarlar/ayarvantelpage.h"
#include "pages/ayarlar/ayarvantelvideoyonetimpage.h"
#include "ui/qwdialogs.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwresim.h"
#include <QComboBox>
#include <QPushButton>

#include <QLabel>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>

using namespace ayar;

class AyarlarDemoTest : public QObject
{
    Q_OBJECT
    AyarOrtami a;
    std::unique_ptr<QTemporaryDir> dizin;
    std::unique_ptr<DemoSunucu> sunucu;

private Q_SLOTS:
    void init()
    {
        QVERIFY(a.ac(1));
        a.sistemSayfasiEkle();
        dizin = std::make_unique<QTemporaryDir>();
        sunucu = std::make_unique<DemoSunucu>();
        QString hata;
        QVERIFY2(sunucu->baslat({dizin->filePath("demo.sqlite")}, &hata), qPrintable(hata));
        // The sample company's administrator, signed in against the demo server.
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 1},
                                         {"AUTH_ID", 1},
                                         {"SLSMAN_USERNAME", "yonetici"},
                                         {"SLSMAN_PASSWORD", "yonetici123"},
                                         {"OZELLIK_JSON", ""}}));
        QVERIFY(calistir(QevLocalStorage().storageServisBilgisiEkle(
            Json{{"Adres", toStd(sunucu->adres())}, {"ServisTanimi", "Demo"}})));
    }
    void cleanup()
    {
        a.kapat();
        sunucu.reset();
        dizin.reset();
    }

    void sistemAyarlariVePersonel()
    {
        auto *p = new AyarlarPage;
        a.o.goster(p);
        QCOMPARE(Basma::sekme(p->sekmeCubugu(), 2), QString());
        Static::ayarlarJsonSistem()["CARI_KOD_ONEK"] = "DEMO-";
        calistir(p->ayarlariKaydet());
        // The server keeps the map and answers it on the next download.
        const auto ayar = sunucu->veritabani().kayit("sistem_ayar", 1);
        QVERIFY(ayar);
        QCOMPARE((*ayar)["CARI_KOD_ONEK"], Json("DEMO-"));
        QCOMPARE(Static::ayarlarJsonSistem()["CARI_KOD_ONEK"], Json("DEMO-"));
        QCOMPARE(snackler(*a.dialogs).last(), snack("bilgi", "kisisel_ayarlariniz_sisteme_gonderildi", 1500));
        // The record went back whole, its properties still a JSON text.
        const auto kullanici = sunucu->veritabani().kayit("kullanici", 1);
        QVERIFY(kullanici);
        QCOMPARE((*kullanici)["SLSMAN_USERNAME"], Json("yonetici"));
        QVERIFY((*kullanici)["OZELLIK_JSON"].is_string());
        QVERIFY(Json::parse((*kullanici)["OZELLIK_JSON"].get<std::string>()).contains("KULLANICI_OZELLIK"));
        QTRY_VERIFY(satirSayisi("M_USER") == 3);
    }

    // The sample administrator's "Ayarlar" tile opens the screen with the system tab,
    // which shows the sample company's settings.
    void sistemSekmesi()
    {
        // As after the first set-up: the customers and the settings downloaded and merged.
        QVERIFY(calistir(BllCariKart().cariKartSunucudanGetir()).ok());
        QCOMPARE(calistir(BllSistemAyarlari().syncSistemAyarlari()), 1);
        QVERIFY(calistir(BllAyarlar().ayarlariHazirla()));
        auto *p = qobject_cast<AyarlarPage *>(QwSayfaTablosu::rotaSayfasi(QStringLiteral("/AyarlarPage")));
        QVERIFY(p);
        a.o.goster(p);
        // The stand-in of the other tests is not wanted here: the real tab is made.
        auto *s = new AyarSistemPage;
        s->setParent(p);
        s->resize(p->size());
        s->show();
        QTRY_VERIFY(!s->yukleniyor());
        QCOMPARE(s->findChild<QLabel *>("cariAdi")->text(), QStringLiteral("Peşin Satış Müşterisi"));
        QCOMPARE(Static::ayarlarJsonSistem()["PESIN_SATIS_CARISI"], Json(506));
        QCOMPARE(s->firmaBilgileri()->findChild<QwInputFieldV2 *>("FIRMA_TEL")->text(), QStringLiteral("0312 444 12 34"));
        QCOMPARE(Static::ayarlarJsonSistem()["ARAMA_PARAMETRELERI_KULLANILACAK_ALANLAR"]["SERILOT_ARAMA_AKTIFLIK"],
                 Json(true));
    }

    void tasarimlar()
    {
        auto *p = new AyarYaziciPage;
        a.o.goster(p);
        calistir(p->yaziciTasarimlariSync());
        QCOMPARE(p->tasarimlar(AyarYaziciPage::Liste::Fatura).size(), size_t(2));
        QCOMPARE(p->tasarimlar(AyarYaziciPage::Liste::Irsaliye).size(), size_t(2));
        QCOMPARE(p->tasarimlar(AyarYaziciPage::Liste::Siparis).size(), size_t(1));
    }

    // The web store's settings against the sample company: its map, page list, "-1" design
    // and constants; a showcase toggled on the server; the sections as pictures.
    void webMagaza()
    {
        QVERIFY(calistir(BllYaziciTasarimi().syncYaziciTasarimi()));
        QVERIFY(calistir(BllSabit().syncSabitler()));
        auto *p = new AyarVantelPage;
        a.o.goster(p);
        QTRY_VERIFY(p->duzenlenebilir());
        QTRY_COMPARE(p->sayfaListesi().size(), size_t(5));
        QTRY_COMPARE(p->teslimSekilleri().size(), size_t(2));
        QCOMPARE(p->ayarlar()["genel"]["firmaAdi"], Json("Anadolu Gıda"));
        QCOMPARE(p->ayarlar()["malzeme"]["stokGostermeLimit"], Json(20));
        QCOMPARE(p->ayarlar()["anasayfa"]["topic2"]["width"], Json("1500"));
        QCOMPARE(p->yaziciTasarimlari().size(), size_t(1));
        auto *tasarim = p->findChild<QwDropdownButtonFormField *>("yazdirma.siparisFisTasarimi");
        QVERIFY(tasarim);
        QCOMPARE(tasarim->comboBox()->count(), 2);
        QCOMPARE(tasarim->comboBox()->itemText(1), QStringLiteral("Genel Belge Tasarımı"));
        QTemporaryDir d;
        const int w = 480;
        a.o.nav->resize(w, 900);
        QVERIFY(ekrangoruntusu::kaydet(a.o.nav.get(), ekrangoruntusu::yol(d.path(), "web-magaza-genel.png")));
        QTest::mouseClick(p->altSekmeButonu(1), Qt::LeftButton);
        QVERIFY(ekrangoruntusu::kaydet(a.o.nav.get(), ekrangoruntusu::yol(d.path(), "web-magaza-anasayfa.png")));
        QTest::mouseClick(p->altSekmeButonu(2), Qt::LeftButton);
        QVERIFY(ekrangoruntusu::kaydet(a.o.nav.get(), ekrangoruntusu::yol(d.path(), "web-magaza-sanal-pos.png")));
        QTest::mouseClick(p->altSekmeButonu(3), Qt::LeftButton);
        AyarKatalogaUrunAtamasiPage *k = p->katalog();
        QTRY_COMPARE(k->tamamlananYuklemeSayisi(), 1);
        QCOMPARE(k->urunler(0).size(), size_t(3));
        QCOMPARE(k->urunler(0)[1]["NAME"], Json("Sızma Zeytinyağı"));
        auto *resim = qobject_cast<QwResim *>(k->kart(0, 1)->findChild<QWidget *>("urunResmi"));
        QVERIFY(resim);
        QTRY_VERIFY(resim->hazir());
        QVERIFY(!resim->yedekGosteriliyor());
        QVERIFY(ekrangoruntusu::kaydet(a.o.nav.get(), ekrangoruntusu::yol(d.path(), "web-magaza-katalog.png")));
        // The bin removes the item on the server; the same call adds it back.
        calistir(k->katalogaUrunEkleSilMetod(QStringLiteral("K;"), true, QStringLiteral("1002")));
        QCOMPARE(k->urunler(1).size(), size_t(1));
        calistir(k->katalogaUrunEkleSilMetod(QStringLiteral("K;"), true, QStringLiteral("1002")));
        QCOMPARE(k->urunler(1).size(), size_t(2));
        QCOMPARE(k->urunler(1).back()["CODE"], Json("URN-002"));
        // A saved map comes back with the next load, videos and accounts with it.
        Json harita = p->ayarlar();
        harita["sanalPos"]["sipay"]["appId"] = "app-1";
        harita["anasayfa"]["videoListesi"].push_back(Json{{"frameUrl", "https://v.example/2"}, {"siraNumarasi", 2}});
        QVERIFY(calistir(AyarVantelBack().ayarKaydet(harita)));
        auto *yeni = new AyarVantelPage;
        a.o.goster(yeni);
        QTRY_VERIFY(yeni->duzenlenebilir());
        QCOMPARE(yeni->ayarlar()["sanalPos"]["sipay"]["appId"], Json("app-1"));
        QCOMPARE(yeni->ayarlar()["anasayfa"]["videoListesi"].size(), size_t(2));

        QwDialogs dialogs;
        auto *video = new AyarVantelVideoYonetimPage;
        auto acilis = dialogs.showPageInModal(yeni, video);
        QTRY_VERIFY(video->isVisible());
        QVERIFY(ekrangoruntusu::kaydet(a.o.nav.get(), ekrangoruntusu::yol(d.path(), "video-girisi.png")));
        QTest::mouseClick(video->onayButonu(), Qt::LeftButton);
        calistir(std::move(acilis));
    }

    // A user name another user holds is refused.
    void personelAdiCakisir()
    {
        Json kayit = *sunucu->veritabani().kayit("kullanici", 2);
        kayit["SLSMAN_USERNAME"] = "yonetici";
        QevHttp http;
        Json form = Json::object();
        form["kullanici"] = kayit.dump();
        const IslemSonucu r = calistir(http.httpPost(QStringLiteral("/Kullanici/PersonelEkleGuncelle"), form));
        QCOMPARE(r.Sonuc, std::optional<qint64>(2));
        QCOMPARE((*sunucu->veritabani().kayit("kullanici", 2))["SLSMAN_USERNAME"], Json("ahmet"));
    }
};

QEV_TEST_CLASS(AyarlarDemoTest)
#include "ayarlardemotest.moc"
