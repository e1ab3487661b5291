/*
 * Drives one window from a remembered login to the home screen and saves a picture at four stops:
 * the login, its second tab, the home screen and its open drawer. The database rows, the page list
 * and the settings are filled in before the window is built, so the screens find them when they
 * open. Each stop goes through kaydet, which waits, grabs, writes and checks the picture.
 */
#include "business/bllkullanici.h"
#include "business/bllrememberacc.h"
#include "classes/yetki.h"
#include "main/lumar.h"
#include "models/m_firma.h"
#include "pages/anasayfa/anasayfapage.h"
#include "pages/kullanici_islemleri/girispage.h"
#include "qevtestregistry.h"
#include "screensfixture.h"
#include "ui/qwnavigator.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

using namespace ekran;

// Renders the login and the home screen of a small sample company to PNG, as they are
// drawn under the offscreen platform. The files go to the folder named by the
// environment variable QEV_EKRAN_GORUNTUSU_DIZINI (the README's screenshot step), else
// to a temporary folder; either way each picture must be a full window with content.
class EkranGoruntusuTest : public QObject
{
    Q_OBJECT
    Ortam o;

    // An unset variable and an empty one both read as empty, so either falls back to gecici.
    static QString dizin(const QString &gecici)
    {
        const QString d = qEnvironmentVariable("QEV_EKRAN_GORUNTUSU_DIZINI");
        return d.isEmpty() ? gecici : d;
    }
    // Not a blank picture: more than a few colours.
    static bool icerikVar(const QImage &img)
    {
        QSet<QRgb> renkler;
        // Every seventh pixel each way is enough: a 480 x 800 picture gives 69 x 115 = 7935
        // samples. A null image gives none, so it fails the colour count.
        for (int y = 0; y < img.height(); y += 7)
            for (int x = 0; x < img.width(); x += 7)
                renkler.insert(img.pixel(x, y));
        return renkler.size() > 8;
    }
    // A failed QVERIFY here marks the test as failed but returns from this helper alone; the
    // caller carries on to its next step.
    static void kaydet(QWidget *w, const QString &yol)
    {
        QTest::qWait(600); // the page transition
        const QImage img = w->grab().toImage();
        QVERIFY(!img.isNull());
        QVERIFY2(img.save(yol, "PNG"), qPrintable(yol));
        QVERIFY(icerikVar(img));
        // Reads the file back from disk, so a PNG that cannot be decoded or has another size fails
        // too.
        QVERIFY(QImage(yol).size() == img.size());
    }

private Q_SLOTS:
    void init() { QVERIFY(o.ac()); }
    void cleanup()
    {
        o.kapat();
        AnasayfaPage::unut();
    }

    void girisVeAnasayfa()
    {
        // Deletes its folder when the test function ends, so it has to stay in scope until the
        // last picture is written.
        QTemporaryDir gecici;
        const QString hedef = dizin(gecici.path());
        QVERIFY(QDir().mkpath(hedef));

        // The same record serves as the stored user, the remembered account and the signed-in
        // user, so the three agree.
        const Json ayse{{"ID", 5}, {"DEFINITION_", "Ayşe Yılmaz"}, {"CLIENT_NAME", "Satış"}, {"SLSMAN_USERNAME", "ayse"},
                        {"SLSMAN_PASSWORD", "Gizli-1"}, {"AUTH_ID", 1}, {"DEVICE_ID", ""}};
        QVERIFY(satirEkle("M_USER", BllKullanici::kayitIcinHazirla(ayse)));
        QVERIFY(satirEkle("M_SERVICE_INFO", Json{{"Adres", toStd(o.sv->baseUrl())}, {"ServisTanimi", "Merkez"}}));
        QVERIFY(satirEkle("M_FIRMA", Json{{"NR", 125}, {"PERNR", 1}, {"NAME", "Örnek Gıda Dağıtım AŞ"}}));
        QVERIFY(BllRememberAcc().beniHatirlaKullaniciEkle(ayse));
        QVERIFY(Ortam::kullaniciGir(ayse));
        auto sayfa = [](int id, const char *c, const char *ikon) {
            return Json{{"PAGE_ID", id}, {"PAGE_NAME", c}, {"PAGE_COMPONENT", c}, {"CULTURE", "tr-TR"},
                        {"C_ACCESS", true}, {"IS_SEEN_MAIN_PAGE", true}, {"PAGE_ION_ICON", ikon}};
        };
        Yetki::sayfalar() = Json::array({sayfa(1, "MusteriListePage", "contacts"), sayfa(2, "StokListePage", "barcode"),
                                         sayfa(3, "SiparislerPage", "paper"), sayfa(4, "RotaPage", "rota"),
                                         sayfa(5, "SyncPage", "sync")});
        Static::ayarlarJson()["OTO_SYNC"] = true;

        Lumar kok;
        kok.resize(480, 800);
        kok.show();
        QVERIFY(QTest::qWaitForWindowExposed(&kok));
        auto *giris = qobject_cast<GirisPage *>(kok.navigator()->topPage());
        QVERIFY(giris);
        // The remembered login fills the inputs a moment after the screen opens.
        QTRY_COMPARE(giris->findChild<QLineEdit *>(QStringLiteral("kullaniciAdi"))->text(), QStringLiteral("ayse"));
        kaydet(&kok, hedef + QStringLiteral("/giris.png"));
        auto *sekmeler = giris->findChild<QTabWidget *>(QStringLiteral("girisSekmeleri"));
        sekmeler->setCurrentIndex(1);
        kaydet(&kok, hedef + QStringLiteral("/giris-yardim.png"));
        sekmeler->setCurrentIndex(0);

        bool bitti = false;
        // The lambda captures nothing: the coroutine may still be suspended after this statement,
        // when the closure is gone, whereas parameters are copied into its frame.
        [](GirisPage *p, bool *b) -> QCoro::Task<void> {
            co_await p->girisIslemi();
            *b = true;
        }(giris, &bitti);
        QTRY_VERIFY(bitti);
        // Waited for separately, since the home screen may reach the top only after the login task
        // has ended.
        QTRY_VERIFY(qobject_cast<AnasayfaPage *>(kok.navigator()->topPage()));
        auto *ana = qobject_cast<AnasayfaPage *>(kok.navigator()->topPage());
        kaydet(&kok, hedef + QStringLiteral("/anasayfa.png"));
        ana->cekmeceAc();
        kaydet(&kok, hedef + QStringLiteral("/anasayfa-cekmece.png"));
        if (!qEnvironmentVariable("QEV_EKRAN_GORUNTUSU_DIZINI").isEmpty())
            qInfo().noquote() << "Ekran görüntüleri:" << hedef;
    }
};
QEV_TEST_CLASS(EkranGoruntusuTest)
#include "ekrangoruntusutest.moc"
