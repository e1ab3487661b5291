// The settings screen against the demo server over real HTTP: the system settings an
// administrator saves come back with the next download, the user's record goes back and
// forth, the system tab shows the sample company's settings, and the printer tab lists
// the sample company's designs.
#include "ayarlarfixture.h"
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
        p->sekmeCubugu()->setCurrentIndex(2);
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
