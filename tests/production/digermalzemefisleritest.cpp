// Other material slips: the kind and the warehouse, the item search, the price by the
// cost setting, the lines under -98 told apart by the screen's mark, the number, the save
// with its upload (refused: kept and sent once with the next), and leaving.
#include "pages/uretim/digermalzemefisleripage.h"
#include "business/bllstokfis.h"
#include "classes/qevsqlite.h"
#include "qevtestregistry.h"
#include "ui/qwsayfatablosu.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwtextformfield.h"
#include "uretimfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include "ui/qwsayfakapat.h"

using namespace uretimtest;

namespace {

const char *const kOnlineAra = "/Malzeme/OnlineStokAra";
const char *const kStokMaliyet = "/Malzeme/GetStokMaliyet";
const char *const kFisYukle = "/Belge/SayimGirisCikisIslemleri";

Json hit(qint64 ref, const char *ad)
{
    return Json{{"STOK_KARTI", Json{{"LOGICALREF", ref}, {"CODE", "K-" + std::to_string(ref)}, {"NAME", ad},
                                    {"UNITLINEREF", 1}, {"UNITLINE_NAME", "ADET"}, {"ITEMUNIT_LOGICALREF", ref * 10},
                                    {"ITEMUNIT_CONVFACT1", 1}, {"ITEMUNIT_CONVFACT2", 1}, {"TRACKTYPE", 1},
                                    {"CANCONFIGURE", 1}, {"VAT", 20}}}};
}

Rows satirlar(const char *kosul = "1=1")
{
    auto r = QevSqlite::query(std::string("SELECT * FROM M_ORDER_LINE WHERE ") + kosul + " ORDER BY PK_ID");
    return r ? *r : Rows{};
}

// The slips of an upload's body.
Json yuklenenFisler(const RestRequest &r) { return Json::parse(alan(r, "sayim_fisleri").toStdString(), nullptr, false); }

} // namespace

class DigerMalzemeFisleriTest : public QObject
{
    Q_OBJECT
    UretimOrtami t;
    bool acik = false;
    DigerMalzemeFisleriPage *page = nullptr;
    Acilan *acilan = nullptr;

    // The screen with the kind (and warehouse answer, when given) chosen.
    void ac(std::optional<int> tur, std::optional<int> depo = std::nullopt,
            const Json &ambar = Json{{"YETKILI_DEPOLAR", "[0,1]"}})
    {
        acik = true;
        QVERIFY(t.ac(Json::object(), ambar));
        t.kayitliDialog();
        t.o.sv->setDefault(yol(kOnlineAra), zarf(1, Json::array({hit(12, "Vida")})));
        t.o.sv->setDefault(yol(kStokMaliyet), zarf(1, Json{{"COST_TYPE", 3}, {"SON_SATIN_ALMA_FIYAT", 5.5}, {"ORTALAMA_MALIYET", 7.25}}));
        t.o.sv->setDefault(yol(kFisYukle), zarf(1));
        if (tur)
            t.dialog->cevapla(*tur);
        if (depo)
            t.dialog->cevapla(*depo);
        page = new DigerMalzemeFisleriPage;
        acilan = t.sayfaAc(page);
    }
    void hazir() { QVERIFY(bekle([&] { return page->listelemeSayisi() >= 1; })); }
    void ara(const char *metin)
    {
        page->aramaMetni()->setText(QString::fromUtf8(metin));
        calistir(page->stokAra());
    }

private Q_SLOTS:
    void cleanup()
    {
        if (acik)
            t.kapat();
        acik = false;
        page = nullptr;
    }

    void noKindClosesTheScreen_data()
    {
        QTest::addColumn<int>("cevap");
        QTest::newRow("dismissed") << -1;
        QTest::newRow("tamam without a choice") << 0;
    }
    void noKindClosesTheScreen()
    {
        QFETCH(int, cevap);
        ac(cevap);
        QVERIFY(bekle([&] { return acilan->deger.has_value(); }));
        const auto radio = t.cagrilar("radio");
        QCOMPARE(radio.size(), size_t(1));
        QCOMPARE(radio[0].baslik, Static::getLangData("fis_turu_seciniz"));
        QCOMPARE(radio[0].anahtar, QStringLiteral("TRCODE"));
        QCOMPARE(radio[0].veri.size(), size_t(5));
        QCOMPARE(radio[0].veri[4]["TRCODE"], Json(51));
    }

    void kindAndWarehouse()
    {
        ac(11, 1);
        hazir();
        QCOMPARE(page->baslikEtiketi()->text(), QString::fromUtf8("Fire Fişi"));
        QCOMPARE(page->trCode(), 11);
        QCOMPARE(t.cagrilar("radio")[1].baslik, Static::getLangData("depo_seciniz"));
        QCOMPARE(page->depo()["NR"], Json(1));
        QCOMPARE(page->depo()["NAME"], Json("Araç Deposu"));
    }

    void aSingleWarehouseIsTakenOnlyWhenItIsTheUsers()
    {
        // The user (no warehouse of his own: -1) may use warehouse 1 only: not asked, not taken.
        ac(12, std::nullopt, Json{{"YETKILI_DEPOLAR", "[1]"}});
        hazir();
        QCOMPARE(t.cagrilar("radio").size(), size_t(1));
        QCOMPARE(page->depolar().size(), size_t(1));
        QCOMPARE(page->depo()["NAME"], Json(""));
    }

    void prices_data()
    {
        QTest::addColumn<int>("ayar");
        QTest::addColumn<Json>("cevap");
        QTest::addColumn<double>("fiyat");
        const Json m{{"COST_TYPE", 3}, {"SON_SATIN_ALMA_FIYAT", 5.5}, {"ORTALAMA_MALIYET", 7.25}};
        QTest::newRow("last purchase") << 1 << m << 5.5;
        QTest::newRow("average") << 3 << m << 7.25;
        QTest::newRow("to be run later") << 4 << m << 0.0;
        QTest::newRow("mixed: average") << 5 << m << 7.25;
        QTest::newRow("mixed: later") << 5 << Json{{"COST_TYPE", 4}, {"ORTALAMA_MALIYET", 7.25}} << 0.0;
        QTest::newRow("mixed, no type: last purchase") << 5 << Json{{"SON_SATIN_ALMA_FIYAT", 5.5}} << 5.5;
        QTest::newRow("mixed: price list") << 5 << Json{{"COST_TYPE", 2}} << 9.0;
        QTest::newRow("unset: price list") << -1 << m << 9.0;
        QTest::newRow("failed cost, last purchase: 0") << 1 << Json() << 0.0;
    }
    void prices()
    {
        QFETCH(int, ayar);
        QFETCH(Json, cevap);
        QFETCH(double, fiyat);
        ac(11, 0);
        hazir();
        // The price list's purchase price, for the lines the price lists decide.
        QVERIFY(satirEkle("M_ITEM_PRICE_LIST", Json{{"LOGICALREF", 1}, {"CARDREF", 12}, {"PRICE", 9.0}, {"UOMREF", 1},
                                                    {"PTYPE", 1}, {"INCVAT", 0}, {"CURRENCY", 0}, {"ACTIVE", 0},
                                                    {"PRIORITY", 1}, {"MTRLTYPE", 0}}));
        Static::ayarlarJsonSistem()["DIGER_MALZEME_FISLERI_BIRIM_FIYAT"] = 1;
        Static::ayarlarJsonSistem()["URETIM_AYAR"] = Json{{"FIYAT_ATAMASI", ayar}};
        if (cevap.is_null())
            t.o.sv->setDefault(yol(kStokMaliyet), zarf(99, Json()));
        else
            t.o.sv->setDefault(yol(kStokMaliyet), zarf(1, cevap));
        ara("abc");
        QCOMPARE(alan(t.istekler(kOnlineAra).back(), "aranan"), QStringLiteral(" abc"));
        QCOMPARE(alan(t.istekler(kStokMaliyet).back(), "urunBirimId"), QStringLiteral("120"));
        QCOMPARE(page->aramaMetni()->text(), QString());
        QCOMPARE(int(page->satirlar().size()), 1);
        const Json &l = page->satirlar()[0];
        QCOMPARE(l["PRICE"].get<double>(), fiyat);
        QCOMPARE(l["ORDFICHEREF"], Json(-98));
        QCOMPARE(l["CLIENTREF"], Json(-1));
        QCOMPARE(l["TRCODE"], Json(11));
        QCOMPARE(l["VAT"].get<double>(), 0.0);
        QCOMPARE(l["SPEC_FIELD3"], Json(DigerMalzemeFisleriPage::satirIsareti()));
        // One hit is added without a serial/lot or variant question.
        QVERIFY(t.cagrilar("page").empty());
        QCOMPARE(t.cagrilar("alert").size(), size_t(cevap.is_null() ? 1 : 0));
    }

    void searchNoneAndSeveral()
    {
        ac(11, 0);
        hazir();
        t.o.sv->setDefault(yol(kOnlineAra), zarf(1, Json::array()));
        ara("yok");
        QCOMPARE(t.cagrilar("snackBar").back().baslik, Static::getLangData("bilgi"));
        QCOMPARE(t.cagrilar("snackBar").back().metin, Static::getLangData("urun_bulunamadi"));
        QCOMPARE(t.cagrilar("snackBar").back().sure, 2000);
        // Several: the picker with the hits, every picked row added.
        t.sahteSayfa("StokListePage");
        t.o.sv->setDefault(yol(kOnlineAra), zarf(1, Json::array({hit(12, "Vida"), hit(13, "Somun")})));
        page->aramaMetni()->setText(QStringLiteral("v"));
        Acilan arama(std::invoke([](DigerMalzemeFisleriPage *p) -> QCoro::Task<Json> {
            co_await p->stokAra();
            co_return Json(true);
        }, page));
        SahteSayfa *secici = nullptr;
        QVERIFY(bekle([&] { return (secici = sahte("StokListePage")) != nullptr; }));
        QCOMPARE(secici->argumanlar["belgeTuru"], Json(2));
        QCOMPARE(secici->argumanlar["onlineArama"], Json(true));
        Json a = secici->argumanlar["hazirSonuclar"][0]["STOK_KARTI"], b = secici->argumanlar["hazirSonuclar"][1]["STOK_KARTI"];
        for (Json *s : {&a, &b}) {
            (*s)["TRACKTYPE"] = 0;
            (*s)["CANCONFIGURE"] = 0;
        }
        a["EKLENEN_MIKTAR"] = 3.0;
        qwSayfayiKapat(secici, Json::array({a, b}));
        QVERIFY(bekle([&] { return page->satirlar().size() == 2; }));
        // The newest first.
        double vida = 0;
        for (const Json &l : page->satirlar())
            if (l["STOCKREF"] == Json(12))
                vida = l["AMOUNT"].get<double>();
        QCOMPARE(vida, 3.0);
        QVERIFY(arama.deger.has_value());
    }

    void saveSendsTheSlipAndARefusalKeepsIt()
    {
        ac(11, 1);
        hazir();
        calistir(page->stokFisKaydet());
        QCOMPARE(t.cagrilar("snackBar").back().metin, QString::fromUtf8("Lütfen ürün ekleyiniz."));
        QCOMPARE(t.cagrilar("snackBar").back().sure, 1000);
        QVERIFY(t.istekler(kFisYukle).isEmpty());
        ara("Vida");
        // Every opening of the drawer fetches a number, over what the field held.
        calistir(page->kaydetAc());
        const QString ilk = page->fisNoAlani()->lineEdit()->text();
        QVERIFY(!ilk.isEmpty());
        page->fisNoAlani()->lineEdit()->setText(QStringLiteral("ELLE"));
        calistir(page->kaydetAc());
        QVERIFY(page->fisNoAlani()->lineEdit()->text() != QStringLiteral("ELLE"));
        QCOMPARE(QString::fromStdString(page->baslik()["FIS_NO"].get<std::string>()), page->fisNoAlani()->lineEdit()->text());
        page->baslik()["ACIKLAMA1"] = "Kırık";
        // Refused: the slip stays with its line, still shown.
        t.o.sv->enqueue(yol(kFisYukle), zarf(2));
        calistir(page->stokFisKaydet());
        QCOMPARE(t.cagrilar("snackBar").back().metin, QString::fromUtf8("Bir hata oluştu."));
        QVERIFY(!acilan->deger);
        QCOMPARE(int(page->satirlar().size()), 1);
        auto ilkGiden = yuklenenFisler(t.istekler(kFisYukle).back());
        QCOMPARE(ilkGiden.size(), size_t(1));
        QCOMPARE(alan(t.istekler(kFisYukle).back(), "kaynak_depo"), QStringLiteral("1"));
        QCOMPARE(alan(t.istekler(kFisYukle).back(), "hedef_depo"), QStringLiteral("1"));
        const Json baslik = ilkGiden[0]["ORDER_FICHE"];
        QCOMPARE(baslik["M_TYPE"], Json(98));
        QCOMPARE(baslik["TRCODE"], Json(11));
        QCOMPARE(baslik["GENEXP1"], Json("Kırık"));
        QCOMPARE(ilkGiden[0]["ORDER_DETAILS"].size(), size_t(1));
        // Again: the kept slip goes once, and no empty one beside it.
        calistir(page->stokFisKaydet());
        const auto ikinci = yuklenenFisler(t.istekler(kFisYukle).back());
        QCOMPARE(ikinci.size(), size_t(1));
        QCOMPARE(ikinci[0]["ORDER_FICHE"]["GUID"], baslik["GUID"]);
        QCOMPARE(t.cagrilar("snackBar").back().metin, QString::fromUtf8("İşlem başarılı."));
        QVERIFY(bekle([&] { return acilan->deger.has_value(); }));
        QVERIFY(satirlar().empty());
        auto fisler = QevSqlite::query("SELECT * FROM M_ORDER_FICHE WHERE M_TYPE = 98");
        QVERIFY(fisler && fisler->empty());
    }

    void onlyThisScreensLinesAreListedBoundAndDeleted()
    {
        ac(50, 0);
        hazir();
        // A count's surplus line and a filling's line wait under -98 too.
        QVERIFY(satirEkle("M_ORDER_LINE", Json{{"ORDFICHEREF", -98}, {"CLIENTREF", -1}, {"TRCODE", 50}, {"STOCKREF", 12},
                                               {"AMOUNT", 4.0}, {"ARA_SATIS_ID", 0}}));
        QVERIFY(satirEkle("M_ORDER_LINE", Json{{"ORDFICHEREF", -98}, {"CLIENTREF", -1}, {"TRCODE", 25}, {"STOCKREF", 12},
                                               {"AMOUNT", 1.0}}));
        ara("Vida");
        QCOMPARE(int(page->satirlar().size()), 1);
        QCOMPARE(page->satirlar()[0]["AMOUNT"].get<double>(), 1.0);
        // Refused, so the slip stays: only the screen's line is in it.
        t.o.sv->enqueue(yol(kFisYukle), zarf(2));
        calistir(page->stokFisKaydet());
        QCOMPARE(yuklenenFisler(t.istekler(kFisYukle).back())[0]["ORDER_DETAILS"].size(), size_t(1));
        QCOMPARE(satirlar("ORDFICHEREF = -98").size(), size_t(2));
        // A new line, then leaving: the screen's waiting line goes, the others stay.
        ara("Vida");
        QCOMPARE(satirlar("ORDFICHEREF = -98").size(), size_t(3));
        QPointer<DigerMalzemeFisleriPage> izle(page);
        qwSayfayiKapat(page);
        QVERIFY(bekle([&] { return acilan->deger.has_value() && !izle; }));
        page = nullptr;
        const Rows kalan = satirlar("ORDFICHEREF = -98");
        QCOMPARE(kalan.size(), size_t(2));
        for (const Json &r : kalan)
            QVERIFY(r["SPEC_FIELD3"] != Json(DigerMalzemeFisleriPage::satirIsareti()));
        // The kept slip's line is not touched.
        QCOMPARE(satirlar("ORDFICHEREF > 0").size(), size_t(1));
    }
};

QEV_TEST_CLASS(DigerMalzemeFisleriTest)
#include "digermalzemefisleritest.moc"
