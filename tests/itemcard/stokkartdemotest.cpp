// The stock card and the quick item entry against the demo server over real HTTP: a card
// saved on the card screen opens again as it was saved and reaches the item download; a
// quick entry is in the local item tables when its window closes.
#include "business/bllmiktarbirimdetay.h"
#include "basma.h"
#include "business/bllstokkarti.h"
#include "demosunucu.h"
#include "itemcardfixture.h"
#include "pages/stok/stok_kart/hizlistokyonetimpage.h"
#include "pages/stok/stok_kart/stokekleguncellepage.h"
#include "ui/qwdropdownbuttonformfield.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

using namespace stokKartTesti;

class StokKartDemoTest : public QObject
{
    Q_OBJECT
    Ortam o;
    std::unique_ptr<QevTestDialogService> d;
    std::unique_ptr<QTemporaryDir> dizin;
    std::unique_ptr<DemoSunucu> sunucu;

    StokEkleGuncellePage *ac(const Json &stok)
    {
        auto *p = new StokEkleGuncellePage(stok);
        QSignalSpy acildi(p, &StokEkleGuncellePage::acildi);
        [[maybe_unused]] auto t = o.nav->push(p);
        if (acildi.isEmpty())
            acildi.wait(5000);
        return p;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(o.ac());
        dizin = std::make_unique<QTemporaryDir>();
        sunucu = std::make_unique<DemoSunucu>();
        QString hata;
        QVERIFY2(sunucu->baslat({dizin->filePath("demo.sqlite")}, &hata), qPrintable(hata));
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 1}, {"AUTH_ID", 1}, {"SLSMAN_USERNAME", "yonetici"},
                                         {"SLSMAN_PASSWORD", "yonetici123"}}));
        QVERIFY(calistir(QevLocalStorage().storageServisBilgisiEkle(
            Json{{"Adres", toStd(sunucu->adres())}, {"ServisTanimi", "Demo"}})));
        // The unit-set lines, as the master-data download brings them.
        QVERIFY(calistir(BllMiktarBirimDetay().miktarBirimDetaylariSunucudanGetir()));
        d = std::make_unique<QevTestDialogService>();
        o.goster(new QWidget);
    }
    void cleanup()
    {
        d.reset();
        o.kapat();
        sunucu.reset();
        dizin.reset();
    }

    void cardRoundTrip()
    {
        QPointer<StokEkleGuncellePage> p = ac(Json());
        QVERIFY(p->hazir());
        QCOMPARE(p->birimSetiSecimi()->valueLabel()->text(), QStringLiteral("Adet / Paket"));
        QCOMPARE(p->kart()["STOK_KARTI_BIRIMLERI"].size(), size_t(2));
        yaz(p->alan(QStringLiteral("CODE")), QStringLiteral("URN-100"));
        yaz(p->alan(QStringLiteral("NAME")), QStringLiteral("Demo urun"));
        auto *paket = p->birimKutusu(1);
        yaz(paket->findChild<QwInputField *>(QStringLiteral("barkodAlani")), QStringLiteral("8690001000999"));
        QTest::mouseClick(paket->findChild<QToolButton *>(QStringLiteral("barkodEkleButonu")), Qt::LeftButton);
        QTRY_COMPARE(p->kart()["STOK_KARTI_BARKOD_LISTESI"].size(), size_t(1));
        QTest::mouseClick(p->kaydetButonu(), Qt::LeftButton);
        QTRY_VERIFY(o.nav->topPage() != p);

        // The saved card opens again with its stored units and the barcode under its unit.
        // The demo numbers a new item after the sample's largest, 1921.
        auto *q = ac(Json{{"LOGICALREF", 1922}, {"NAME", "Demo urun"}});
        QVERIFY(q->hazir());
        QCOMPARE(q->kart()["STOK_KARTI"]["CODE"], Json("URN-100"));
        const Json &birimler = q->kart()["STOK_KARTI_BIRIMLERI"];
        QCOMPARE(birimler.size(), size_t(2));
        QVERIFY(birimler[1]["LOGICALREF"].get<qint64>() > 0);
        QCOMPARE(birimler[1]["LINENR"], Json(2));
        QCOMPARE(birimler[1]["MIKTAR_BIRIM_DETAY_ADI"], Json("Paket"));
        QCOMPARE(q->birimKutusu(1)->findChild<QLabel *>(QStringLiteral("barkod"))->text(),
                 QStringLiteral("1.  8690001000999"));

        // The item download brings the new item.
        QVERIFY(calistir(BllStokKarti().stoKartiSunucudanGetir()));
        auto r = QevSqlite::query("SELECT NAME FROM M_ITEMS WHERE LOGICALREF = 1922");
        QVERIFY(r && r->size() == 1);
        QCOMPARE((*r)[0]["NAME"], Json("Demo urun"));
    }

    void quickEntry()
    {
        d->cevapla(true);
        QPointer<HizliStokYonetimPage> p = new HizliStokYonetimPage(QStringLiteral("8690009999991"));
        [[maybe_unused]] auto t = o.nav->push(p);
        QTRY_VERIFY(p->isVisible());
        for (const auto &[ad, metin] : {std::pair{"ADI", "Hizli urun"}, std::pair{"SATIN_ALMA_FIYATI", "8"},
                                         std::pair{"SATIS_FIYATI", "12,50"}, std::pair{"KDV", "10"}})
            yaz(p->alan(QString::fromLatin1(ad)), QString::fromLatin1(metin));
        QComboBox *k = p->birimSecimi()->comboBox();
        const int i = k->findData(QStringLiteral("24"));
        QVERIFY(i > 0);
        QCOMPARE(Basma::sec(k, i), QString());
        QTest::mouseClick(p->kaydetButonu(), Qt::LeftButton);
        QTRY_VERIFY(o.nav->topPage() != p);
        auto r = QevSqlite::query("SELECT NAME FROM M_ITEMS WHERE CODE = ?", {Json("8690009999991")});
        QVERIFY(r && r->size() == 1);
        QCOMPARE((*r)[0]["NAME"], Json("Hizli urun"));
        // The success notice was shown before the window closed.
        QCOMPARE(d->cagrilar(QStringLiteral("alert")).back().baslik, QStringLiteral("Bilgi"));
    }
};

QEV_TEST_CLASS(StokKartDemoTest)
#include "stokkartdemotest.moc"
