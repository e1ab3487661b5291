/*
 * Four windows are each shown on a machine of their own, painted into an image and checked for
 * being more than a blank surface. One slot runs them in turn: it builds the page, gives it to
 * Makine::goster, lets kaydet take the picture and closes the machine before the next window. init
 * opens the machine for the first window and cleanup closes the one used last, so the kapat and ac
 * calls in between have to stay paired.
 */
#include "linedialogsfixture.h"
#include "pages/fatura_fis/birimfiyathesappage.h"
#include "pages/fatura_fis/faturafiskalemdetaypage.h"
#include "pages/fatura_fis/satisonaypenceresipage.h"
#include "pages/fatura_fis/uruneklemeonaypage.h"
#include "qevtestregistry.h"

#include <QDir>
#include <QImage>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace satirpencere;

// Renders the four line windows to PNG as the offscreen platform draws them, into the
// folder named by QEV_EKRAN_GORUNTUSU_DIZINI (else a temporary one).
class SatirPencereleriEkranTest : public QObject
{
    Q_OBJECT
    Makine m;

    void kaydet(QWidget *w, const QString &ad)
    {
        // Declared outside the branch because it deletes its folder when it goes out of scope, and
        // the image is still to be saved there.
        QTemporaryDir gecici;
        QString dizin = qEnvironmentVariable("QEV_EKRAN_GORUNTUSU_DIZINI");
        if (dizin.isEmpty())
            dizin = gecici.path();
        QTest::qWait(100);
        const QImage img = m.nav->grab().toImage();
        // A page that failed to draw has one or very few colours. Every seventh pixel in both
        // directions is enough to tell: at 480 by 900 that is 69 by 129 samples, and more than 8
        // different colours must turn up.
        QSet<QRgb> renkler;
        for (int y = 0; y < img.height(); y += 7)
            for (int x = 0; x < img.width(); x += 7)
                renkler.insert(img.pixel(x, y));
        QVERIFY2(renkler.size() > 8, qPrintable(ad));
        QVERIFY(img.save(QDir(dizin).filePath(ad + QStringLiteral(".png")), "PNG"));
        Q_UNUSED(w);
    }

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    void pencereler()
    {
        M_ORDER_LINE satir;
        satir.set("STOCK_NAME", "Ezine Beyaz Peynir");
        satir.set("AMOUNT", 2.0);
        satir.set("PRICE", 80.0);
        satir.set("TPRICE", 80.0);
        satir.set("VAT", 10.0);
        auto *detay = new FaturaFisKalemDetayPage(satir, 1, false, QString(), Json::array(), -1, std::nullopt);
        m.goster(detay);
        kaydet(detay, QStringLiteral("satir-detayi"));
        m.kapat();

        QVERIFY(m.ac());
        auto *hesap = new BirimFiyatHesapPage(satir, 2);
        m.goster(hesap);
        kaydet(hesap, QStringLiteral("birim-fiyat-hesabi"));
        m.kapat();

        QVERIFY(m.ac());
        auto *pencere = new SatisOnayPenceresiPage(
            Json{{"NAME", "Rize Çayı"}, {"LOGICALREF", 1001}, {"UNITLINEREF", 11}, {"UNITLINE_NAME", "Adet"}, {"VAT", 20.0}},
            std::nullopt, 1);
        m.goster(pencere);
        kaydet(pencere, QStringLiteral("miktar-fiyat-penceresi"));
        m.kapat();

        QVERIFY(m.ac());
        const Json degerler = Json::array({Json{{"LOGICALREF", "11"}, {"CHARCODEREF", 1}, {"NAME", "Taze"}},
                                           Json{{"LOGICALREF", "12"}, {"CHARCODEREF", 1}, {"NAME", "Eski"}}});
        // The answers are laid down before the page is shown, so that its requests find them.
        // KOD_JSON and VARYANT_MIKTAR_JSON are JSON texts inside the JSON, hence the dump.
        m.sv->setDefault("/api/Varyant/UrunKategoriOzellikleri",
                         zarf(1, Json::array({Json{{"KO_NAME", "Olgunluk"}, {"KOD_JSON", degerler.dump()}}})));
        m.sv->setDefault("/api/Varyant/UrunVaryantlari",
                         zarf(1, Json::array({Json{{"LOGICALREF", 401}, {"CODE", "K-401"}, {"NAME", "Taze 500 gr"},
                                                   {"GIRILEN_MIKTAR", 2.0}, {"VARYANT_MIKTAR_JSON", "[{\"TOPLAM_MIKTAR\":\"12\"}]"}}})));
        m.sv->setDefault("/api/Varyant/UrunVaryantKategoriOzellikDetaylari", zarf(1, Json::array()));
        auto *secici = new UrunEklemeOnayPage(Json{{"LOGICALREF", 1004}, {"NAME", "Ezine Beyaz Peynir"}}, false);
        QSignalSpy yuklendi(secici, &UrunEklemeOnayPage::yuklendi);
        m.goster(secici);
        // Three signals, one for each answer set above. A picture taken earlier could show the
        // chooser without its chips or variants.
        QTRY_COMPARE(yuklendi.size(), 3);
        kaydet(secici, QStringLiteral("varyant-secici"));
    }
};
QEV_TEST_CLASS(SatirPencereleriEkranTest)
#include "satirpencereleriekrantest.moc"
