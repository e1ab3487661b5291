#include "../stockcount/stockcountfixture.h"
#include "classes/yetki.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "pages/stok/fiyat_kontrol/fiyatkontrolpage.h"
#include "platform/barcodescanner.h"
#include "qevtestregistry.h"
#include "ui/qwtextcontroller.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

using namespace sayimtest;

namespace {

// The price-list rows of an item: an active sales price, a passive purchase price with
// a key the screen does not know.
Json fiyatlar()
{
    return Json::array({Json{{"LOGICALREF", 3001}, {"CARDREF", 70}, {"PRICE", 185.0}, {"PTYPE", 2}, {"ACTIVE", 0},
                             {"CYPHCODE", "Y1"}, {"BEGDATE", "2025-01-01T00:00:00.000"},
                             {"ENDDATE", "2099-12-31T00:00:00.000"}},
                        Json{{"LOGICALREF", 3010}, {"CARDREF", 70}, {"PRICE", 140.0}, {"PTYPE", 1}, {"ACTIVE", 1},
                             {"CYPHCODE", ""}, {"BEGDATE", "2025-03-05T00:00:00.000"}, {"ENDDATE", ""},
                             {"XYZ_OZEL", "aynen"}}});
}

// A server row of the item search; the price rows as the text of their map.
Json satir(int ref, const char *birim, int varyant = 0, const Json &liste = fiyatlar())
{
    Json kart{{"LOGICALREF", ref},      {"CODE", "URN-" + std::to_string(ref)}, {"NAME", "Ürün " + std::to_string(ref)},
              {"UNITLINEREF", 1},      {"UNITLINE_NAME", birim},             {"VAT", 18},
              {"UNIT_BARCODE", "869"}, {"CIKIS", 40.0},                       {"VARIANTREF", varyant}};
    return Json{{"STOK_KARTI", kart},
                {"FIYAT_OBJ", {{"PRICE", 185.0}, {"CURRENCY", 160}}},
                {"STOK_FIYAT_JSON", Json{{"FIYAT_LISTESI", liste}}.dump()}};
}

QString metin(QWidget *w, const char *ad)
{
    auto *l = w ? w->findChild<QLabel *>(QString::fromLatin1(ad)) : nullptr;
    return l ? l->text() : QStringLiteral("<yok>");
}

QStringList hucreler(QWidget *w, const char *ad)
{
    QStringList l;
    if (w)
        for (QLabel *e : w->findChildren<QLabel *>(QString::fromLatin1(ad)))
            l << e->text();
    return l;
}

} // namespace

// The price check over the REST double: the item search with its outcomes, the item
// shown with its price-list rows, the right to edit them and the bulk update.
class FiyatKontrolTest : public QObject
{
    Q_OBJECT
    SayimMakinesi m;

    FiyatKontrolPage *ac() { return m.goster(new FiyatKontrolPage); }
    void hitler(const Json &satirlar) { m.cevap("/Malzeme/OnlineStokAra", zarf(1, satirlar)); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac(Json{{"ID", 5}, {"AUTH_ID", 1}, {"WAREHOUSE_REF", 2}}));
        Yetki::ekleGuncelleYetkiAyarlari()["MalzemeGuncelle"] = 1;
    }
    void cleanup()
    {
        Yetki::ekleGuncelleYetkiAyarlari().erase("MalzemeGuncelle");
        Platform::install<BarcodeScanner>(BarcodeScanner::desktopDefault());
        m.kapat();
    }

    // One hit is shown at once, with every line of the item and one table row per price
    // row; the loading overlay closes.
    void oneHitIsShown()
    {
        hitler(Json::array({satir(70, "")}));
        FiyatKontrolPage *p = ac();
        QVERIFY(!p->urun());
        calistir(p->stokAra(QStringLiteral("URN-70")));
        QCOMPARE(m.istekler("/Malzeme/OnlineStokAra")[0].field(QStringLiteral("aranan")), QStringLiteral("URN-70"));
        QVERIFY(p->urun());
        QWidget *d = p->detay();
        QCOMPARE(metin(d, "urunAdi"), QStringLiteral("Ürün 70"));
        QCOMPARE(metin(d, "urunKodu"), QStringLiteral("URN-70"));
        // Without a unit name the line starts with the separator.
        QCOMPARE(metin(d, "birimSatiri"), QStringLiteral("  /  %18"));
        QCOMPARE(metin(d, "guncelFiyat"), QStringLiteral("185,00"));
        QCOMPARE(metin(d, "barkod"), QStringLiteral("869"));
        QCOMPARE(metin(d, "stokMiktari"), Static::getLangData("depo_stok_miktari") + QStringLiteral("40.0"));
        QCOMPARE(hucreler(d, "durumHucresi"), (QStringList{Static::getLangData("aktif"), Static::getLangData("pasif")}));
        QCOMPARE(hucreler(d, "turHucresi"), (QStringList{Static::getLangData("satis"), Static::getLangData("alis")}));
        QCOMPARE(hucreler(d, "yetkiKoduHucresi"), (QStringList{QStringLiteral("Y1"), QString()}));
        QCOMPARE(hucreler(d, "baslangicHucresi"), (QStringList{QStringLiteral("01.01.25"), QStringLiteral("05.03.25")}));
        QCOMPARE(hucreler(d, "bitisHucresi"), (QStringList{QStringLiteral("31.12.99"), QString()}));
        QCOMPARE(p->fiyatAlanlari().size(), 2);
        QCOMPARE(p->fiyatAlanlari()[0]->text(), QStringLiteral("185.0"));
        const auto yuklemeler = m.cagrilar("loading");
        QCOMPARE(yuklemeler.size(), size_t(1));
        QVERIFY(yuklemeler[0].yukleniyor->kapandi());
        // The stock button shows the item's warehouse stock in a modal.
        QTest::mouseClick(d->findChild<QToolButton *>(QStringLiteral("depoDurumButonu")), Qt::LeftButton);
        QVERIFY(m.bekle([&] { return !m.cagrilar("page").empty(); }));
        QCOMPARE(m.cagrilar("page")[0].baslik, QStringLiteral("StokDepoDurumPage"));
    }

    // Several hits open the one-item picker with them; its pick is shown, no pick and no
    // hit leave the item shown before.
    void severalHitsOpenThePicker()
    {
        const Json iki = Json::array({satir(70, "Adet"), satir(71, "Koli")});
        hitler(iki);
        Json arg;
        Json donecek;
        m.sayfaKoy(FiyatKontrolPage::stokListeSayfasi(), [&arg, &donecek](const Json &a) -> QWidget * {
            arg = a;
            auto *w = new QWidget;
            const Json deger = donecek;
            QTimer::singleShot(0, w, [w, deger] { SatirPenceresi::kapat(w, deger); });
            return w;
        });
        FiyatKontrolPage *p = ac();
        donecek = satir(71, "Koli")["STOK_KARTI"];
        donecek["AMOUNT"] = 1;
        calistir(p->stokAra(QStringLiteral("URN")));
        QCOMPARE(arg["sayfaModu"], Json(1));
        QCOMPARE(arg["cokluSecimModu"], Json(false));
        QCOMPARE(arg["onlineArama"], Json(true));
        QCOMPARE(arg["belgeTuru"], Json(2));
        QCOMPARE(arg["hazirSonuclar"], iki);
        QCOMPARE(arg["haricUrunler"], Json::array());
        QCOMPARE(QevAlan::tamSayi(*p->urun(), "LOGICALREF"), std::optional<qint64>(71));
        // A row without a price object gets an empty one.
        QCOMPARE((*p->urun())["FIYAT_OBJ"], Json::object());
        QVERIFY(m.cagrilar("loading")[0].yukleniyor->kapandi());

        donecek = Json();
        calistir(p->stokAra(QStringLiteral("URN")));
        QCOMPARE(QevAlan::tamSayi(*p->urun(), "LOGICALREF"), std::optional<qint64>(71));
        hitler(Json::array());
        calistir(p->stokAra(QStringLiteral("yok")));
        QCOMPARE(QevAlan::tamSayi(*p->urun(), "LOGICALREF"), std::optional<qint64>(71));
        for (const auto &y : m.cagrilar("loading"))
            QVERIFY(y.yukleniyor->kapandi());
    }

    // Without the item-update right the prices are read-only and "guncelle" is absent.
    void updateRight_data()
    {
        QTest::addColumn<int>("hak");
        QTest::newRow("allowed") << 1;
        QTest::newRow("forbidden") << 0;
    }
    void updateRight()
    {
        QFETCH(int, hak);
        Yetki::ekleGuncelleYetkiAyarlari()["MalzemeGuncelle"] = hak;
        hitler(Json::array({satir(70, "Adet")}));
        FiyatKontrolPage *p = ac();
        calistir(p->stokAra(QStringLiteral("URN-70")));
        QCOMPARE(bool(p->guncelleButonu()), hak == 1);
        QCOMPARE(p->fiyatAlanlari().size(), 2);
        for (QLineEdit *a : p->fiyatAlanlari())
            QCOMPARE(a->isEnabled(), hak == 1);
    }

    // "12,5" sets the price 12.5, an emptied field keeps it; "guncelle" sends the whole
    // list (the passive row and its unknown key too); a refusal says so and keeps the edits.
    void editAndSendThePrices()
    {
        hitler(Json::array({satir(70, "Adet")}));
        FiyatKontrolPage *p = ac();
        calistir(p->stokAra(QStringLiteral("URN-70")));
        QLineEdit *ilk = p->fiyatAlanlari()[0];
        ilk->clear();
        QTest::keyClicks(ilk, QStringLiteral("12,5"));
        QLineEdit *ikinci = p->fiyatAlanlari()[1];
        ikinci->clear();
        QCOMPARE(p->fiyatListesi()[0]["PRICE"], Json(12.5));
        QCOMPARE(p->fiyatListesi()[1]["PRICE"], Json(140.0));

        m.cevap("/Malzeme/TopluFiyatGuncelle", zarf(1));
        QTest::mouseClick(p->guncelleButonu(), Qt::LeftButton);
        QVERIFY(m.bekle([&] { return !m.cagrilar("snackBar").empty(); }));
        const auto istek = m.istekler("/Malzeme/TopluFiyatGuncelle");
        QCOMPARE(istek.size(), 1);
        Json beklenen = fiyatlar();
        beklenen[0]["PRICE"] = 12.5;
        QCOMPARE(Json::parse(istek[0].field(QStringLiteral("fiyatlar")).toStdString()), beklenen);
        auto bildirim = m.cagrilar("snackBar").back();
        QCOMPARE(bildirim.baslik, Static::getLangData("bilgi"));
        QCOMPARE(bildirim.metin, Static::getLangData("islem_basarili"));
        QCOMPARE(bildirim.sure, 2000);
        // The current price is not the list's.
        QCOMPARE(metin(p->detay(), "guncelFiyat"), QStringLiteral("185,00"));

        m.cevap("/Malzeme/TopluFiyatGuncelle", zarf(99, Json(), "Fiyat güncellenemedi"));
        calistir(p->fiyatGuncelle());
        bildirim = m.cagrilar("snackBar").back();
        QCOMPARE(bildirim.baslik, Static::getLangData("uyari"));
        QCOMPARE(bildirim.metin, Static::getLangData("islem_hata"));
        QCOMPARE(p->fiyatListesi()[0]["PRICE"], Json(12.5));
        QCOMPARE(ilk->text(), QStringLiteral("12,5"));
    }

    // A typed price that is no price (letters, a number out of range, a negative one)
    // sends nothing and says why; "1.237,5" is a price in the Turkish way.
    void typedPriceIsChecked_data()
    {
        QTest::addColumn<QString>("yazilan");
        QTest::addColumn<double>("fiyat"); // negative: refused
        QTest::newRow("letters") << "abc" << -1.0;
        QTest::newRow("exponent") << "1e20" << -1.0;
        QTest::newRow("negative") << "-5" << -1.0;
        QTest::newRow("grouped") << "1.237,5" << 1237.5;
    }
    void typedPriceIsChecked()
    {
        QFETCH(QString, yazilan);
        QFETCH(double, fiyat);
        hitler(Json::array({satir(70, "Adet")}));
        FiyatKontrolPage *p = ac();
        calistir(p->stokAra(QStringLiteral("URN-70")));
        QLineEdit *ilk = p->fiyatAlanlari()[0];
        ilk->clear();
        QTest::keyClicks(ilk, yazilan);
        m.cevap("/Malzeme/TopluFiyatGuncelle", zarf(1));
        calistir(p->fiyatGuncelle());
        const auto istek = m.istekler("/Malzeme/TopluFiyatGuncelle");
        if (fiyat < 0) {
            QVERIFY(istek.isEmpty());
            QCOMPARE(m.cagrilar("alert").size(), size_t(1));
            QVERIFY2(m.cagrilar("alert")[0].metin.startsWith(QStringLiteral("Fiyat ")), qPrintable(m.cagrilar("alert")[0].metin));
        } else {
            QCOMPARE(istek.size(), 1);
            QCOMPARE(Json::parse(istek[0].field(QStringLiteral("fiyatlar")).toStdString())[0]["PRICE"], Json(fiyat));
        }
    }

    // An item without price rows sends nothing.
    void emptyPriceListSendsNothing()
    {
        hitler(Json::array({satir(70, "Adet", 0, Json::array())}));
        FiyatKontrolPage *p = ac();
        calistir(p->stokAra(QStringLiteral("URN-70")));
        QVERIFY(p->urun());
        calistir(p->fiyatGuncelle());
        QVERIFY(m.istekler("/Malzeme/TopluFiyatGuncelle").isEmpty());
    }

    // With the serial/variant option the code is a serial number in the user's warehouse:
    // the item is searched by its reference and its first plain unit row is shown.
    void serialNumberFindsTheItem()
    {
        QVERIFY(satirEkle("M_UNITSETL", Json{{"LOGICALREF", 1}, {"CODE", "ADET"}, {"NAME", "Adet"}, {"MAINUNIT", 1}}));
        QVERIFY(satirEkle("M_ITEMS", Json{{"LOGICALREF", 70}, {"CODE", "URN-70"}, {"NAME", "Ürün 70"}}));
        QVERIFY(satirEkle("M_ITEM_UNIT", Json{{"LOGICALREF", 7000}, {"ITEMREF", 70}, {"UNITLINEREF", 1},
                                              {"CONVFACT1", 1}, {"CONVFACT2", 1}, {"UNIT_BARCODE", "869"}}));
        m.cevap("/malzeme/SeriLotAra",
                zarf(1, Json::array({Json{{"SERI_LOT_CODE", "SN-9"}, {"ITEMREF", 70}, {"UOMREF", 1}}})));
        hitler(Json::array({satir(70, "Adet", 401), satir(70, "Adet")}));
        FiyatKontrolPage *p = ac();
        p->aramaParametreleri()["SERI_VARYANT_ARAMA"] = true;
        calistir(p->stokAra(QStringLiteral("SN-9")));
        const auto seri = m.istekler("/malzeme/SeriLotAra");
        QCOMPARE(seri.size(), 1);
        QCOMPARE(seri[0].field(QStringLiteral("aranan")), QStringLiteral("SN-9"));
        QCOMPARE(seri[0].field(QStringLiteral("depoNr")), QStringLiteral("2"));
        const auto arama = m.istekler("/Malzeme/OnlineStokAra");
        QCOMPARE(arama.size(), 1);
        QCOMPARE(arama[0].field(QStringLiteral("aranan")), QString());
        QCOMPARE(arama[0].field(QStringLiteral("stok_id")), QStringLiteral("70"));
        QVERIFY(p->urun());
        QCOMPARE(QevAlan::tamSayi(*p->urun(), "VARIANTREF"), std::optional<qint64>(0));
        QVERIFY(m.cagrilar("loading")[0].yukleniyor->kapandi());
    }

    // A scanned code is searched as read (no scale-label split); the desktop's scanner
    // reads nothing.
    void scannedCodeIsSearchedWhole()
    {
        struct Tarayici final : BarcodeScanner
        {
            std::optional<QString> kod;
            bool available() const override { return true; }
            QCoro::Task<std::optional<QString>> scan() override { co_return kod; }
        };
        hitler(Json::array({satir(70, "Adet")}));
        FiyatKontrolPage *p = ac();
        calistir(p->barkodOkut());
        QVERIFY(m.istekler("/Malzeme/OnlineStokAra").isEmpty());
        auto t = std::make_shared<Tarayici>();
        t->kod = QStringLiteral("2712345012347");
        Platform::install<BarcodeScanner>(t);
        calistir(p->barkodOkut());
        QCOMPARE(m.istekler("/Malzeme/OnlineStokAra")[0].field(QStringLiteral("aranan")), QStringLiteral("2712345012347"));
        QVERIFY(p->urun());
    }
};

QEV_TEST_CLASS(FiyatKontrolTest)
#include "fiyatkontroltest.moc"
