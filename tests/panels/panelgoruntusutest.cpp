/*
 * Shows panels filled with sample data, grabs them as pictures and fails when a file can't be
 * written or a picture holds too few colours. Rows, user, rights and the report's reply are
 * prepared before the widgets are built, because the risk panel loads by itself. The camera page
 * comes last, pushed onto the navigator, and there the whole navigator is grabbed.
 */
#include "platform/cameracapture.h"
#include "platform/platform.h"
#include "qevtestregistry.h"
#include "screens/screensfixture.h"
#include "ui/qwcamera.h"
#include "ui/qwcaririskbilgileri.h"
#include "ui/qwkategori.h"

#include <QDir>
#include <QImage>
#include <QTest>
#include <QVBoxLayout>

using namespace ekran;

// Renders the category line, the customer risk panel and the camera page without a
// camera to PNG under the offscreen platform, into QEV_EKRAN_GORUNTUSU_DIZINI when it is
// set (else a temporary folder); each must be a picture with content.
class PanelGoruntusuTest : public QObject
{
    Q_OBJECT
    Ortam o;

    static QString hedef(const QTemporaryDir &gecici)
    {
        // The temporary folder is deleted when panels ends, so the pictures outlast the run only
        // if the variable names a folder.
        const QString d = qEnvironmentVariable("QEV_EKRAN_GORUNTUSU_DIZINI");
        return d.isEmpty() ? gecici.path() : d;
    }
    static void kaydet(QWidget *w, const QString &yol)
    {
        // A failed check leaves only this function: the test counts as failed, but panels still
        // goes on to the next picture.
        const QImage img = w->grab().toImage();
        QVERIFY(!img.isNull());
        QVERIFY2(img.save(yol, "PNG"), qPrintable(yol));
        QSet<QRgb> renkler;
        // Every third pixel in both directions is enough: a picture of 300 by 90 takes 100 times
        // 30, or 3000 reads.
        for (int y = 0; y < img.height(); y += 3)
            for (int x = 0; x < img.width(); x += 3)
                renkler.insert(img.pixel(x, y));
        // At least five different colours are needed; a blank picture has one.
        QVERIFY2(renkler.size() > 4, qPrintable(yol));
    }

private Q_SLOTS:
    void init() { QVERIFY(o.ac()); }
    void cleanup() { o.kapat(); }

    void panels()
    {
        QTemporaryDir gecici;
        const QString dizin = hedef(gecici);
        QVERIFY(QDir().mkpath(dizin));
        // Kahve (2) has a parent and three children, so choosing it fills both the path and the
        // button row.
        for (const Json &k : {Json{{"ID", 1}, {"PARENT_ID", nullptr}, {"ADI", "İçecekler"}},
                              Json{{"ID", 2}, {"PARENT_ID", 1}, {"ADI", "Kahve"}},
                              Json{{"ID", 3}, {"PARENT_ID", 2}, {"ADI", "Türk Kahvesi"}},
                              Json{{"ID", 4}, {"PARENT_ID", 2}, {"ADI", "Filtre Kahve"}},
                              Json{{"ID", 5}, {"PARENT_ID", 2}, {"ADI", "Çekirdek"}}})
            QVERIFY(satirEkle("M_KATEGORI", k));
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}, {"AUTH_ID", 3}}));
        QVERIFY(o.servisSec());
        // Without this right the panel shows neither its card nor its amounts, and its picture
        // would lack them.
        QVERIFY(calistir(QevLocalStorage().setLocalStorageString(
            "yetki", R"({"YETKI_ROOT":{"CARI_YETKI":{"CARI_BAKIYELERINI_GOREBILSIN":1}}})")));
        o.sv->setDefault(QStringLiteral("/api/Raporlar/MusteriRiskRaporu"),
                         zarf(1, Json::array({Json{{"BAKIYE", 6250.0}, {"BEKLEYENSIPARIS", 2190.0}, {"CEKSENET", 3000.0},
                                                   {"TOPLAMRISK", 11440.0}, {"RISK_LIMITI", 50000.0},
                                                   {"TOPLAMBORC", 6250.0}, {"GUNUGECENBORC", 2500.0},
                                                   {"FATURALANMAMISIRSALIYE", 912.5}, {"ENESKIBORC", "12.03.2025"},
                                                   {"ORTALAMA_VADETARIHI", "28.04.2025"}}})));

        auto *sayfa = new QWidget;
        sayfa->setAutoFillBackground(true);
        auto *l = new QVBoxLayout(sayfa);
        auto *kategori = new QwKategori({});
        auto *risk = new QwCariRiskBilgileri(501);
        l->addWidget(kategori);
        l->addWidget(risk);
        // The stretch takes the spare height, so the two panels above are not pulled apart.
        l->addStretch(1);
        o.goster(sayfa);
        kategori->kategoriSec(Json{{"ID", 2}, {"PARENT_ID", 1}, {"ADI", "Kahve"}});
        // The reply arrives through the event loop, which this check keeps running. The wait after
        // it leaves time for layout and painting before the grab.
        QTRY_VERIFY(risk->yuklendi());
        QTest::qWait(100);
        kaydet(kategori, QDir(dizin).filePath(QStringLiteral("kategori-satiri.png")));
        kaydet(risk, QDir(dizin).filePath(QStringLiteral("musteri-risk-paneli.png")));

        // The camera is installed before the page is built, so that the page finds it from the
        // start.
        Platform::install<CameraCapture>(CameraCapture::desktopDefault());
        auto *kamera = new QwCamera;
        [[maybe_unused]] auto t = o.nav->push(kamera);
        QTRY_VERIFY(kamera->isVisible());
        QTest::qWait(100);
        kaydet(o.nav.get(), QDir(dizin).filePath(QStringLiteral("kamera-sayfasi.png")));
    }
};

QEV_TEST_CLASS(PanelGoruntusuTest)
#include "panelgoruntusutest.moc"
