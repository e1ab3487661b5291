// Renders the first set-up screen (both tabs) and the mobile sign-in to PNG as drawn
// under the offscreen platform, into the folder named by QEV_EKRAN_GORUNTUSU_DIZINI (the
// README's screenshot step), else a temporary one; each must be a picture with content.
#include "pages/kurulum/ilkkurlumpage.h"
#include "basma.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "setupfixture.h"
#include "ui/mobilgirispage.h"

#include <QImage>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>

class KurulumGoruntusuTest : public QObject
{
    Q_OBJECT
    SetupFixture fx;

    static bool icerikVar(const QImage &img)
    {
        QSet<QRgb> renkler;
        for (int y = 0; y < img.height(); y += 5)
            for (int x = 0; x < img.width(); x += 5)
                renkler.insert(img.pixel(x, y));
        return renkler.size() > 8;
    }
    static void kaydet(QWidget *w, const QString &yol)
    {
        QTest::qWait(50);
        const QImage img = w->grab().toImage();
        QVERIFY(!img.isNull());
        QVERIFY2(img.save(yol, "PNG"), qPrintable(yol));
        QVERIFY(icerikVar(img));
    }

private Q_SLOTS:
    void init() { QVERIFY(fx.ac()); }
    void cleanup() { fx.kapat(); }

    void kurulumVeMobilGiris()
    {
        QTemporaryDir gecici;
        QString dizin = qEnvironmentVariable("QEV_EKRAN_GORUNTUSU_DIZINI");
        if (dizin.isEmpty())
            dizin = gecici.path();
        QevTestDialogService dialogs;
        auto *page = new IlkKurlumPage;
        fx.nav->setRootPage(page);
        QVERIFY(QTest::qWaitForWindowExposed(fx.nav.get()));
        kaydet(fx.nav.get(), dizin + QStringLiteral("/ilk-kurulum-yeni.png"));
        QCOMPARE(Basma::sekme(page->sekmeler(), 1), QString());
        kaydet(fx.nav.get(), dizin + QStringLiteral("/ilk-kurulum-demo.png"));

        MobilGirisPage mobil;
        mobil.resize(400, 420);
        mobil.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mobil));
        kaydet(&mobil, dizin + QStringLiteral("/mobil-giris.png"));
    }
};

QEV_TEST_CLASS(KurulumGoruntusuTest)
#include "kurulumgoruntusutest.moc"
