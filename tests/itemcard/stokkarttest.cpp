/*
 * Works the stock card page with key presses and mouse clicks and checks the result in three
 * places: the card's JSON in the page, the requests the test server received and the calls the
 * test dialog service recorded. A test that needs another server reply sets it before the card
 * opens, because the page sends its reads while opening. Answers for pickers and price windows are
 * queued before the click that asks for them; a question with no queued answer counts as
 * dismissed. Results that arrive through the event loop are awaited with the QTRY macros, and a
 * short fixed wait stands where nothing is expected to happen.
 */
#include "itemcardfixture.h"
#include "ui/qwsayfatablosu.h"
#include "pages/stok/stok_kart/stokekleguncelleback.h"
#include "pages/stok/stok_kart/stokekleguncellepage.h"
#include "ui/qwtextcontroller.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>

using namespace stokKartTesti;

namespace {

// Each path serves twice, to set the server's reply and to count or read the requests sent there.
const QString kSetler = QStringLiteral("/api/Malzeme/BirimSetleri");
const QString kGetir = QStringLiteral("/api/Malzeme/StokGetirByID");
const QString kKaydet = QStringLiteral("/api/Malzeme/StokEkleGuncelle");

// The references 5 and 7 must match the UNITSETREF of the lines hazirla() inserts, since the units
// come from those local lines and not from this reply. The order counts too: barcodesOfANewCard()
// picks set 7 by clicking the second line.
Json birimSetleri()
{
    return Json::array({Json{{"LOGICALREF", 5}, {"NAME", "Adet / Koli"}}, Json{{"LOGICALREF", 7}, {"NAME", "Kg"}}});
}

// A stored card of three units; the second one's unit-set line (99) is not on this
// machine. No price list, barcode list or description came with it.
Json kayitliKart()
{
    // The name differs from the one in the list row that opens the card, so a test can tell which
    // of the two is shown or saved. CARDTYPE is a column a new card does not have.
    return Json{{"STOK_KARTI", Json{{"LOGICALREF", 1001}, {"CODE", "URN-001"}, {"NAME", "Sunucudaki ad"},
                                    {"VAT", 18.0}, {"UNITSETREF", 5}, {"ACTIVE", 0}, {"B2BCODE", 1},
                                    {"CARDTYPE", 1}}},
                {"STOK_KARTI_BIRIMLERI",
                 Json::array({Json{{"LOGICALREF", 301}, {"UNITLINEREF", 51}, {"LINENR", 1}, {"CONVFACT1", 1.0},
                                   {"CONVFACT2", 1.0}},
                              Json{{"LOGICALREF", 302}, {"UNITLINEREF", 99}, {"LINENR", 2}, {"CONVFACT1", 1.0},
                                   {"CONVFACT2", 6.0}},
                              Json{{"LOGICALREF", 303}, {"UNITLINEREF", 52}, {"LINENR", 3}, {"CONVFACT1", 1.0},
                                   {"CONVFACT2", 12.0}}})},
                {"KAYNAK_REF", 1001}};
}

} // namespace

// The stock card driven as a person would: opening a new and a stored card, the general
// fields, the save and its failures, units and barcodes, and the price lines.
class StokKartTest : public QObject
{
    Q_OBJECT
    Ortam o;
    // Records the dialogs the page asks for and hands back the queued answers.
    std::unique_ptr<QevTestDialogService> d;

    // Opens the card over a first page and waits until it has read what it needs.
    StokEkleGuncellePage *ac(const Json &stok = Json())
    {
        // The page below gives the card something to return to, so a test can see it close by the
        // change of the top page.
        o.goster(new QWidget);
        auto *p = new StokEkleGuncellePage(stok);
        // The spy has to listen before the push, or a signal sent during the push would be missed.
        QSignalSpy acildi(p, &StokEkleGuncellePage::acildi);
        [[maybe_unused]] auto t = o.nav->push(p);
        // wait() returns only on a further signal, so waiting after the signal has already come
        // would use up the whole five seconds. Nothing is asserted here; the callers check hazir()
        // themselves.
        if (acildi.isEmpty())
            acildi.wait(5000);
        return p;
    }
    // The reply is set before ac(), which triggers the read. The reference goes in as text here
    // and as a number in unreadableCard(), so both forms are used to open a card.
    StokEkleGuncellePage *kayitliAc(const Json &kart = kayitliKart())
    {
        o.sv->setDefault(kGetir, zarf(1, kart));
        return ac(Json{{"LOGICALREF", "1001"}, {"NAME", "Listedeki ad"}});
    }
    // Gives the single card of the latest save, or a null Json if no save came or the list does
    // not hold exactly one card.
    Json gonderilen()
    {
        // The save may already have arrived before this call. Waiting for one request more than
        // the present count then fails although the save is there, so the save requests are looked
        // at before giving up.
        if (!o.sv->waitForRequests(o.sv->requestCount() + 1) && o.sv->requestsTo(kKaydet).isEmpty())
            return Json();
        const Json liste = formJson(o.sv->requestsTo(kKaydet).last(), "stokliste");
        return liste.is_array() && liste.size() == 1 ? liste[0] : Json();
    }
    // The search stays inside one unit's box because the fields carry the same object names in
    // every box.
    QwInputField *birimAlani(StokEkleGuncellePage *p, int birim, const char *ad)
    {
        return p->birimKutusu(birim)->findChild<QwInputField *>(QString::fromLatin1(ad));
    }
    // The texts include the running number, which starts again at 1 in each unit's box: "1.
    // ADET-1" under one unit and "1.  KOLI-1" under another.
    QStringList barkodlar(StokEkleGuncellePage *p, int birim)
    {
        QStringList l;
        for (auto *e : p->birimKutusu(birim)->findChildren<QLabel *>(QStringLiteral("barkod")))
            l << e->text();
        return l;
    }
    // An empty code types nothing and only presses the add button, which is how the empty case is
    // tested.
    void barkodEkle(StokEkleGuncellePage *p, int birim, const QString &kod)
    {
        yaz(birimAlani(p, birim, "barkodAlani"), kod);
        QTest::mouseClick(p->birimKutusu(birim)->findChild<QToolButton *>(QStringLiteral("barkodEkleButonu")),
                          Qt::LeftButton);
        // A refused code leaves no change to wait for, so the event loop simply runs for a moment.
        QTest::qWait(20);
    }

private Q_SLOTS:
    // The machine comes first because the replies are set on its server. By default a save
    // succeeds; tests of a failing save replace that reply.
    void init()
    {
        QVERIFY(hazirla(o));
        o.sv->setDefault(kSetler, zarf(1, birimSetleri()));
        o.sv->setDefault(kKaydet, zarf(1));
        d = std::make_unique<QevTestDialogService>();
    }
    // Undoes init() in reverse, the dialog service before the machine. Qt Test runs this after a
    // failed test as well.
    void cleanup()
    {
        d.reset();
        o.kapat();
    }

    // A new card opens with the units of set 5 and, saved untouched, sends exactly the
    // defaults; the reply decides whether the page closes.
    void newCardSavedUntouched_data()
    {
        QTest::addColumn<RestReply>("cevap");
        QTest::addColumn<bool>("kapanir");
        QTest::newRow("saved") << zarf(1) << true;
        // The envelope brings its own message, yet the notice is expected to show the general
        // failure text, the same as for the server error.
        QTest::newRow("refused") << zarf(2, Json(), "Kod boş") << false;
        QTest::newRow("server error") << RestReply(500) << false;
    }
    void newCardSavedUntouched()
    {
        QFETCH(RestReply, cevap);
        QFETCH(bool, kapanir);
        o.sv->setDefault(kKaydet, cevap);
        // The page may be deleted once it closes. The guarded pointer then turns null, so the
        // later comparison with the top page does not use a dangling address.
        QPointer<StokEkleGuncellePage> p = ac();
        QVERIFY(p->hazir());
        QCOMPARE(o.sv->requestsTo(kSetler).size(), 1);
        QCOMPARE(o.sv->requestsTo(kSetler)[0].method, QByteArray("GET"));
        QVERIFY(o.sv->requestsTo(kGetir).isEmpty());
        QCOMPARE(p->baslik()->text(), Static::getLangData("stok_tanimlama"));
        QCOMPARE(p->birimSetiSecimi()->valueLabel()->text(), QStringLiteral("Adet / Koli"));
        // Units built from a set: not stored, names from their lines, factors read-only.
        const Json &birimler = p->kart()["STOK_KARTI_BIRIMLERI"];
        QCOMPARE(birimler.size(), size_t(2));
        for (size_t i = 0; i < 2; ++i) {
            // The reference and the place number both stay at -1 until the card is stored; until
            // then UNITLINEREF is what ties a unit to its line.
            QCOMPARE(birimler[i]["LOGICALREF"], Json(-1));
            QCOMPARE(birimler[i]["LINENR"], Json(-1));
            QCOMPARE(birimler[i]["UNITLINEREF"], Json(i ? 52 : 51));
            QVERIFY(!birimAlani(p, int(i), "CONVFACT2")->editor()->isEnabled());
        }
        QCOMPARE(birimler[1]["MIKTAR_BIRIM_DETAY_ADI"], Json("Koli"));
        // The factor is shown with its decimal: 12.0 from the line of Koli reads "12.0", unlike
        // the VAT field, which drops it.
        QCOMPARE(birimAlani(p, 1, "CONVFACT2")->controller()->text(), QStringLiteral("12.0"));

        QTest::mouseClick(p->kaydetButonu(), Qt::LeftButton);
        const Json kart = gonderilen();
        // The keys are compared as a sequence, so this fixes their order in the request as well as
        // their names.
        QCOMPARE(anahtarlar(kart), (std::vector<std::string>{"STOK_KARTI", "STOK_KARTI_BIRIMLERI",
                                                             "STOK_KARTI_BARKOD_LISTESI", "STOK_KARTI_FIYATLARI",
                                                             "KAYNAK_REF", "EK_BILGI"}));
        const Json beklenen = Json::parse(R"({"LOGICALREF":-1,"NAME":"","NAME2":"","NAME3":"","CODE":"","STGRPCODE":"",
            "SPECODE":"","SPECODE2":"","SPECODE3":"","SPECODE4":"","SPECODE5":"","VAT":20,"SELLVAT":20,
            "RETURNVAT":20,"SELLPRVAT":20,"RETURNPRVAT":20,"B2BCODE":0,"KEYWORD5":"","UNITSETREF":5,"ACTIVE":0,
            "CYPHCODE":""})");
        QCOMPARE(anahtarlar(kart["STOK_KARTI"]).size(), size_t(21));
        QVERIFY2(kart["STOK_KARTI"] == beklenen, kart["STOK_KARTI"].dump().c_str());
        // The JSON comparison above treats 20 and 20.0 as equal, so the integer type of the
        // untouched rate needs its own check.
        QVERIFY(kart["STOK_KARTI"]["VAT"].is_number_integer());
        QCOMPARE(kart["STOK_KARTI_BIRIMLERI"].size(), size_t(2));
        QCOMPARE(kart["STOK_KARTI_BARKOD_LISTESI"], Json::array());
        QCOMPARE(kart["STOK_KARTI_FIYATLARI"], Json::array());
        QCOMPARE(kart["KAYNAK_REF"], Json(-1));
        QCOMPARE(kart["EK_BILGI"], (Json{{"ITEM_DESCR", ""}}));

        // Exactly one notice is expected per save; its title and text depend only on whether the
        // save succeeded.
        QTRY_COMPARE(d->cagrilar(QStringLiteral("snackBar")).size(), size_t(1));
        const auto snack = d->cagrilar(QStringLiteral("snackBar"))[0];
        QCOMPARE(snack.baslik, Static::getLangData(kapanir ? "bilgi" : "uyari"));
        QCOMPARE(snack.metin, Static::getLangData(kapanir ? "islem_basariyla_tamamlandi" : "islem_hata"));
        QCOMPARE(snack.sure, 1000);
        if (kapanir) {
            QTRY_VERIFY(o.nav->topPage() != p);
            return;
        }
        QCOMPARE(o.nav->topPage(), p.data());
        // After a failed save the page stays usable: the button is enabled again and a second
        // click really sends a second request.
        QVERIFY(p->kaydetButonu()->isEnabled());
        QTest::mouseClick(p->kaydetButonu(), Qt::LeftButton);
        QTRY_COMPARE(o.sv->requestsTo(kKaydet).size(), 2);
    }

    // A stored card: read by its reference, completed with empty lists, titled with the
    // row's name; its units keep their place numbers, a unit whose line is not here
    // stays as sent (and is saved), and only units past the first can change factors.
    void storedCard()
    {
        // A row limit smaller than the card's units loses none of them.
        Static::ayarlarJson()["LIST_AMOUNT"] = 1;
        auto *p = kayitliAc();
        QVERIFY(p->hazir());
        QCOMPARE(o.sv->requestsTo(kGetir).size(), 1);
        QCOMPARE(o.sv->requestsTo(kGetir)[0].field("stok_id"), QStringLiteral("1001"));
        QCOMPARE(p->baslik()->text(), QStringLiteral("Listedeki ad"));
        QVERIFY(p->mevcutKart());
        // The unit set of a stored card cannot be changed: its select opens nothing.
        QTest::mouseClick(p->birimSetiSecimi(), Qt::LeftButton);
        // The expected result is that nothing opens, so there is no condition to wait for; the
        // pause gives a wrongly opened sheet time to appear.
        QTest::qWait(50);
        QVERIFY(!p->birimSetiSecimi()->sheet());
        QCOMPARE(p->kart()["STOK_KARTI_FIYATLARI"], Json::array());
        QCOMPARE(p->kart()["STOK_KARTI_BARKOD_LISTESI"], Json::array());
        QCOMPARE(p->kart()["EK_BILGI"], (Json{{"ITEM_DESCR", ""}}));
        QCOMPARE(p->alan(QStringLiteral("CODE"))->controller()->text(), QStringLiteral("URN-001"));
        // The stored 18.0 is shown without its decimals.
        QCOMPARE(p->alan(QStringLiteral("VAT"))->controller()->text(), QStringLiteral("18"));
        QVERIFY(p->eMagazaAnahtari()->isChecked());

        const Json &b = p->kart()["STOK_KARTI_BIRIMLERI"];
        QCOMPARE(b.size(), size_t(3));
        QCOMPARE(b[0]["LOGICALREF"], Json(301));
        QCOMPARE(b[0]["LINENR"], Json(1));
        QCOMPARE(b[0]["MIKTAR_BIRIM_DETAY_ADI"], Json("Adet"));
        QCOMPARE(b[1], kayitliKart()["STOK_KARTI_BIRIMLERI"][1]);
        QCOMPARE(b[2]["LINENR"], Json(3));
        QCOMPARE(b[2]["MIKTAR_BIRIM_DETAY_ADI"], Json("Koli"));
        QVERIFY(!birimAlani(p, 0, "CONVFACT1")->editor()->isEnabled());
        QVERIFY(birimAlani(p, 2, "CONVFACT2")->editor()->isEnabled());
        // Emptying a factor field does not write 0 or null; the card keeps 12.0 until a number is
        // typed. The comma is then read as the decimal sign, so "2,5" becomes 2.5.
        sil(birimAlani(p, 2, "CONVFACT2"));
        QCOMPARE(p->kart()["STOK_KARTI_BIRIMLERI"][2]["CONVFACT2"], Json(12.0));
        yaz(birimAlani(p, 2, "CONVFACT2"), QStringLiteral("2,5"));
        QCOMPARE(p->kart()["STOK_KARTI_BIRIMLERI"][2]["CONVFACT2"], Json(2.5));

        QTest::mouseClick(p->kaydetButonu(), Qt::LeftButton);
        const Json kart = gonderilen();
        QCOMPARE(kart["STOK_KARTI_BIRIMLERI"].size(), size_t(3));
        // The row's name is used for the title only. What goes back is the name the server sent.
        QCOMPARE(kart["STOK_KARTI"]["NAME"], Json("Sunucudaki ad"));
        // Columns without a field on the page must survive the round trip, or saving would drop
        // stored data.
        QCOMPARE(kart["STOK_KARTI"]["CARDTYPE"], Json(1));
        QCOMPARE(kart["KAYNAK_REF"], Json(1001));
        // The limit sits in the static settings, not in the page, so it is taken out again before
        // other tests read it.
        Static::ayarlarJson().erase("LIST_AMOUNT");
    }

    // A card that cannot be read is reported and cannot be saved.
    void unreadableCard_data()
    {
        QTest::addColumn<RestReply>("cevap");
        QTest::newRow("failed") << zarf(99, Json(), "hata");
        // The envelope reports success but holds no STOK_KARTI, so a success code alone must not
        // make the card ready.
        QTest::newRow("no record") << zarf(1, Json{{"KAYNAK_REF", 1}});
        QTest::newRow("server error") << RestReply(500);
    }
    void unreadableCard()
    {
        QFETCH(RestReply, cevap);
        o.sv->setDefault(kGetir, cevap);
        auto *p = ac(Json{{"LOGICALREF", 1001}, {"NAME", "X"}});
        QTRY_COMPARE(d->cagrilar(QStringLiteral("alert")).size(), size_t(1));
        QCOMPARE(d->cagrilar(QStringLiteral("alert"))[0].baslik, Static::getLangData("uyari"));
        QCOMPARE(d->cagrilar(QStringLiteral("alert"))[0].metin, Static::getLangData("islem_hata"));
        QVERIFY(!p->hazir());
        QVERIFY(!p->kaydetButonu()->isEnabled());
        // A disabled button ignores clicks, so the save is called directly to show that it refuses
        // by itself and does not rely on the button's state.
        calistir(p->onayla());
        QTest::qWait(50);
        QVERIFY(o.sv->requestsTo(kKaydet).isEmpty());
    }

    // Unit sets that cannot be read are reported; the new card still has its units and
    // can be saved.
    void unitSetsUnreadable()
    {
        // Only the list of sets fails here. The units are built from the local M_UNITSETL lines,
        // which is why the card still opens with two of them.
        o.sv->setDefault(kSetler, zarf(99));
        auto *p = ac();
        QTRY_COMPARE(d->cagrilar(QStringLiteral("alert")).size(), size_t(1));
        QCOMPARE(d->cagrilar(QStringLiteral("alert"))[0].metin, Static::getLangData("islem_hata"));
        QVERIFY(p->hazir());
        QCOMPARE(p->kart()["STOK_KARTI_BIRIMLERI"].size(), size_t(2));
        QTest::mouseClick(p->kaydetButonu(), Qt::LeftButton);
        QCOMPARE(gonderilen()["STOK_KARTI_BIRIMLERI"].size(), size_t(2));
    }

    // The VAT field sets all five rates from the typed text; an emptied field keeps them.
    void vatField_data()
    {
        QTest::addColumn<QString>("yazilan");
        QTest::addColumn<double>("oran");
        QTest::newRow("whole") << "18" << 18.0;
        QTest::newRow("comma") << "8,5" << 8.5;
        // Text that is no number counts as 0, unlike an emptied field, which keeps the rate before
        // it.
        QTest::newRow("letters") << "ab" << 0.0;
    }
    void vatField()
    {
        QFETCH(QString, yazilan);
        QFETCH(double, oran);
        auto *p = ac();
        QwInputField *kdv = p->alan(QStringLiteral("VAT"));
        QCOMPARE(kdv->controller()->text(), QStringLiteral("20"));
        sil(kdv);
        // Still the integer default; a rate turns into a floating-point number only once something
        // is typed.
        QCOMPARE(p->kart()["STOK_KARTI"]["VAT"], Json(20));
        yaz(kdv, yazilan);
        for (const char *k : {"VAT", "SELLVAT", "RETURNVAT", "SELLPRVAT", "RETURNPRVAT"}) {
            // A typed rate is stored as floating point even when whole: "18" gives 18.0 in all
            // five columns.
            QVERIFY(p->kart()["STOK_KARTI"][k].is_number_float());
            QCOMPARE(p->kart()["STOK_KARTI"][k].get<double>(), oran);
        }
        // Emptying now keeps the last typed rate and does not fall back to the default of 20.
        sil(kdv);
        QCOMPARE(p->kart()["STOK_KARTI"]["VAT"].get<double>(), oran);
    }

    // Typed fields, the activity select and the web-store switch write into the card; the
    // group and special-code pickers set only their own column; a dismissed picker
    // changes nothing; the producer code is not kept.
    void generalFields()
    {
        auto *p = ac();
        yaz(p->alan(QStringLiteral("CODE")), QStringLiteral("Y-1"));
        yaz(p->alan(QStringLiteral("SPECODE3")), QStringLiteral("S3"));
        yaz(p->alan(QStringLiteral("URETICI_KODU")), QStringLiteral("U1"));
        // A check box reacts only on its indicator and label, so the click goes near the left
        // edge; the middle of a wide box could miss both.
        QTest::mouseClick(p->eMagazaAnahtari(), Qt::LeftButton, {}, QPoint(8, p->eMagazaAnahtari()->height() / 2));
        QCOMPARE(p->kart()["STOK_KARTI"]["B2BCODE"], Json(1));
        QCOMPARE(p->aktiflikSecimi()->valueLabel()->text(), QStringLiteral("Kullanımda"));

        // Stands in for the category page: the next page the card asks for returns this code.
        d->cevapla(Json("ICECEK"));
        QTest::mouseClick(p->kategoriButonu(), Qt::LeftButton);
        QTRY_COMPARE(p->kart()["STOK_KARTI"]["STGRPCODE"], Json("ICECEK"));
        QCOMPARE(d->cagrilar(QStringLiteral("page")).back().baslik, QStringLiteral("StokKategorilerPage"));
        QCOMPARE(p->alan(QStringLiteral("STGRPCODE"))->controller()->text(), QStringLiteral("ICECEK"));
        // The queue is empty now, so this second visit ends as a dismissal and the code chosen
        // before must stay.
        QTest::mouseClick(p->kategoriButonu(), Qt::LeftButton);
        QTRY_COMPARE(d->cagrilar(QStringLiteral("page")).size(), size_t(2));
        QTest::qWait(20);
        QCOMPARE(p->kart()["STOK_KARTI"]["STGRPCODE"], Json("ICECEK"));

        // A copy of the card before the pick. Later only SPECODE is changed in it, so the full
        // comparison shows that the picker touched no other column.
        const Json once = p->kart()["STOK_KARTI"];
        QTest::mouseClick(p->ozelKodButonu(), Qt::LeftButton);
        QwModalRoute *r = nullptr;
        // This picker is a modal route in the window and does not go through the dialog service,
        // so it is looked up there. One that has already finished is passed over.
        QTRY_VERIFY((r = p->window()->findChild<QwModalRoute *>()) && !r->bitti());
        r->kapat(Json("OZ1"));
        QTRY_COMPARE(p->kart()["STOK_KARTI"]["SPECODE"], Json("OZ1"));
        Json beklenen = once;
        beklenen["SPECODE"] = "OZ1";
        QCOMPARE(p->kart()["STOK_KARTI"], beklenen);
        QCOMPARE(beklenen["CODE"], Json("Y-1"));
        QCOMPARE(beklenen["SPECODE3"], Json("S3"));
        // Searching the dumped text covers the whole card, so the typed producer code cannot hide
        // under another key.
        QVERIFY(p->kart().dump().find("U1") == std::string::npos);
        // The description belongs to EK_BILGI, beside STOK_KARTI, and its markup is kept as typed.
        yaz(p->alan(QStringLiteral("ITEM_DESCR")), QStringLiteral("<p>Demlik</p>"));
        QCOMPARE(p->kart()["EK_BILGI"]["ITEM_DESCR"], Json("<p>Demlik</p>"));
    }

    // Barcodes: an added row carries exactly its fields, the same code may go twice, an
    // empty code or a cancelled camera scan adds nothing, delete asks nothing. On a new
    // card a barcode is listed under the unit it was added to; another unit set keeps the
    // barcodes already added.
    void barcodesOfANewCard()
    {
        auto *p = ac();
        barkodEkle(p, 1, QStringLiteral("869000"));
        barkodEkle(p, 1, QStringLiteral("869000"));
        barkodEkle(p, 0, QString());
        // No scan result is queued, so this counts as a cancelled scan.
        QTest::mouseClick(p->birimKutusu(0)->findChild<QToolButton *>(QStringLiteral("kameraButonu")), Qt::LeftButton);
        QTest::qWait(50);
        const Json &liste = p->kart()["STOK_KARTI_BARKOD_LISTESI"];
        QCOMPARE(liste.size(), size_t(2));
        QCOMPARE(anahtarlar(liste[0]),
                 (std::vector<std::string>{"ID", "LOGICALREF", "UNITLINEREF", "ITMUNITAREF", "ITEMREF", "VARIANTREF",
                                           "LINENR", "BARCODE", "SITEID", "RECSTATUS", "ORGLOGICREF", "TYP",
                                           "WBARCODESHIFT", "GLOBALID"}));
        Json ilk = liste[0];
        QVERIFY(ilk["ID"].is_string() && !ilk["ID"].get<std::string>().empty());
        // Both rows hold the same code for the same unit, so the ID is what tells them apart.
        QVERIFY(ilk["ID"] != liste[1]["ID"]);
        // The ID is generated, so it is removed before the fixed comparison. UNITLINEREF is 52
        // because the code was added in the box of Koli; the unit and item references are -1 as
        // neither is stored yet.
        ilk.erase("ID");
        QCOMPARE(ilk, Json::parse(R"({"LOGICALREF":-1,"UNITLINEREF":52,"ITMUNITAREF":-1,"ITEMREF":-1,"VARIANTREF":0,
            "LINENR":-1,"BARCODE":"869000","SITEID":0,"RECSTATUS":1,"ORGLOGICREF":0,"TYP":0,"WBARCODESHIFT":0,
            "GLOBALID":""})"));
        QCOMPARE(barkodlar(p, 1), (QStringList{"1.  869000", "2.  869000"}));
        QVERIFY(barkodlar(p, 0).isEmpty());
        QVERIFY(birimAlani(p, 1, "barkodAlani")->controller()->text().isEmpty());

        // Forgets the calls recorded so far, so the check after the delete sees only what the
        // delete itself asks.
        d->temizle();
        QTest::mouseClick(p->birimKutusu(1)->findChildren<QToolButton *>(QStringLiteral("barkodSilButonu"))[0],
                          Qt::LeftButton);
        QTRY_COMPARE(p->kart()["STOK_KARTI_BARKOD_LISTESI"].size(), size_t(1));
        QVERIFY(d->cagrilar().empty());

        // A keyboard scanner types the code and Enter.
        yaz(birimAlani(p, 0, "barkodAlani"), QStringLiteral("111"));
        QTest::keyClick(birimAlani(p, 0, "barkodAlani")->editor(), Qt::Key_Return);
        QTRY_COMPARE(barkodlar(p, 0), QStringList{"1.  111"});

        // Another unit set: its lines become the units, the barcodes stay.
        QTest::mouseClick(p->birimSetiSecimi(), Qt::LeftButton);
        QwSelectBoxSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = p->window()->findChild<QwSelectBoxSheet *>()) && sheet->isVisible());
        // The second line is set 7, following the order of birimSetleri(). Its only unit line is
        // 71, so the card goes from two units to one.
        QTest::mouseClick(sheet->lines()[1], Qt::LeftButton);
        QTRY_COMPARE(p->kart()["STOK_KARTI_BIRIMLERI"].size(), size_t(1));
        QCOMPARE(p->kart()["STOK_KARTI"]["UNITSETREF"], Json(7));
        QCOMPARE(p->kart()["STOK_KARTI_BIRIMLERI"][0]["UNITLINEREF"], Json(71));
        QCOMPARE(p->kart()["STOK_KARTI_BARKOD_LISTESI"].size(), size_t(2));
        // The box is tested for null first, because barkodlar() uses it without asking.
        QTRY_VERIFY(p->birimKutusu(0) && barkodlar(p, 0).isEmpty());
    }

    // A barcode of a stored unit carries the unit's reference and shows only under it.
    void barcodesOfAStoredCard()
    {
        Json kart = kayitliKart();
        // Unit 303 is the third on the card, so this code belongs in box 2.
        kart["STOK_KARTI_BARKOD_LISTESI"] =
            Json::array({Json{{"LOGICALREF", 9}, {"ITMUNITAREF", 303}, {"LINENR", 1}, {"BARCODE", "KOLI-1"}}});
        auto *p = kayitliAc(kart);
        QCOMPARE(barkodlar(p, 2), QStringList{"1.  KOLI-1"});
        barkodEkle(p, 0, QStringLiteral("ADET-1"));
        const Json yeni = p->kart()["STOK_KARTI_BARKOD_LISTESI"][1];
        // On a stored card the new row takes the real references at once: 301 for the unit and
        // 1001 for the item, where a new card has -1.
        QCOMPARE(yeni["ITMUNITAREF"], Json(301));
        QCOMPARE(yeni["ITEMREF"], Json(1001));
        QCOMPARE(yeni["UNITLINEREF"], Json(51));
        QCOMPARE(barkodlar(p, 0), QStringList{"1.  ADET-1"});
        QCOMPARE(barkodlar(p, 2), QStringList{"1.  KOLI-1"});
    }

    // Price lines: two units ask for the unit first (a dismissal opens nothing), one unit
    // opens the window at once; a confirmed window appends a new row or replaces the
    // edited one in place; a dismissed one changes nothing.
    void priceLines()
    {
        auto *p = ac();
        // Nothing is queued, so the unit question is dismissed and the price window must not
        // follow.
        QTest::mouseClick(p->fiyatEkleButonu(), Qt::LeftButton);
        QTRY_COMPARE(d->cagrilar(QStringLiteral("radio")).size(), size_t(1));
        const auto soru = d->cagrilar(QStringLiteral("radio"))[0];
        QCOMPARE(soru.baslik, Static::getLangData("birim_seciniz"));
        // The question shows the unit names but answers with UNITLINEREF, which is why the answers
        // queued below are 52 and 51.
        QCOMPARE(soru.alan, QStringLiteral("MIKTAR_BIRIM_DETAY_ADI"));
        QCOMPARE(soru.anahtar, QStringLiteral("UNITLINEREF"));
        QTest::qWait(20);
        QVERIFY(d->cagrilar(QStringLiteral("page")).empty());

        const Json satir1{{"ID", "A"}, {"PRICE", 10.5}, {"PTYPE", 2}, {"INCVAT", 1}, {"CURRENCY", 160}};
        const Json satir2{{"ID", "B"}, {"PRICE", 7.0}, {"PTYPE", 1}, {"INCVAT", 0}, {"CURRENCY", 160}};
        // Answers are used up in the order they are queued: first the unit for the question, then
        // the row the price window returns.
        d->cevapla(52);
        d->cevapla(satir1);
        QTest::mouseClick(p->fiyatEkleButonu(), Qt::LeftButton);
        QTRY_COMPARE(p->kart()["STOK_KARTI_FIYATLARI"].size(), size_t(1));
        QCOMPARE(d->cagrilar(QStringLiteral("page")).back().baslik, QStringLiteral("StokEkleGuncelleFiyatPage"));
        d->cevapla(51);
        d->cevapla(satir2);
        QTest::mouseClick(p->fiyatEkleButonu(), Qt::LeftButton);
        QTRY_COMPARE(p->kart()["STOK_KARTI_FIYATLARI"].size(), size_t(2));
        QTRY_VERIFY(p->fiyatSatiri(1));
        QCOMPARE(p->fiyatSatiri(0)->findChild<QLabel *>(QStringLiteral("tutar"))->text().contains(QStringLiteral("10,50")),
                 true);

        // Editing the first row asks no unit on a card of two units.
        Json degisen = satir1;
        degisen["PRICE"] = 11.0;
        // Clears the earlier questions, so the check for an unasked unit covers the edit alone.
        d->temizle();
        d->cevapla(degisen);
        QTest::mouseClick(p->fiyatSatiri(0), Qt::LeftButton);
        QTRY_COMPARE(p->kart()["STOK_KARTI_FIYATLARI"][0], degisen);
        QVERIFY(d->cagrilar(QStringLiteral("radio")).empty());
        QCOMPARE(p->kart()["STOK_KARTI_FIYATLARI"][1], satir2);
        // The row is awaited again after the replacement before the next click. That click has no
        // answer queued, so its window is dismissed.
        QTRY_VERIFY(p->fiyatSatiri(0));
        QTest::mouseClick(p->fiyatSatiri(1), Qt::LeftButton);
        // Two windows since the calls were cleared: the confirmed edit and the dismissed one.
        QTRY_COMPARE(d->cagrilar(QStringLiteral("page")).size(), size_t(2));
        QTest::qWait(20);
        QCOMPARE(p->kart()["STOK_KARTI_FIYATLARI"][1], satir2);

        QTest::mouseClick(p->kaydetButonu(), Qt::LeftButton);
        // The edited row keeps its first place in the request; it is not moved behind the other.
        QCOMPARE(gonderilen()["STOK_KARTI_FIYATLARI"], Json::array({degisen, satir2}));
    }

    // With one unit the window opens at once; without units no new price can be made.
    void priceNeedsAUnit()
    {
        // Has to happen before the card opens, as the units are read from this table then. Only
        // Adet remains of set 5.
        QVERIFY(bool(QevSqlite::exec("DELETE FROM M_UNITSETL WHERE LOGICALREF = 52")));
        auto *p = ac();
        QTest::mouseClick(p->fiyatEkleButonu(), Qt::LeftButton);
        QTRY_COMPARE(d->cagrilar(QStringLiteral("page")).size(), size_t(1));
        QVERIFY(d->cagrilar(QStringLiteral("radio")).empty());

        QVERIFY(bool(QevSqlite::exec("DELETE FROM M_UNITSETL")));
        // Rebuilds the units of the open card from the table, which is now empty.
        p->stokBirimAyarla(true);
        QCOMPARE(p->kart()["STOK_KARTI_BIRIMLERI"].size(), size_t(0));
        // Called directly, without the button. The count stays at the one window opened before, so
        // the call ended without opening another.
        calistir(p->stokFiyatEkleGuncelle());
        QCOMPARE(d->cagrilar(QStringLiteral("page")).size(), size_t(1));
    }

    // What the prices tab shows of a row.
    void priceSummary_data()
    {
        QTest::addColumn<Json>("satir");
        QTest::addColumn<QString>("notlar");
        QTest::addColumn<QString>("tarihler");
        // The three date texts mix a blank and a "T" between day and time; both are read, and only
        // the day is shown.
        QTest::newRow("sales, VAT included, authority code")
            << Json{{"PTYPE", 2}, {"INCVAT", 1}, {"CYPHCODE", "Y1"}, {"BEGDATE", "2024-05-01 13:45:12.345"},
                    {"ENDDATE", "2026-05-01T00:00:00.000"}, {"LAST_MODIFIED_DATE", "2024-06-02 10:00:00.000"}}
            << " (Satış)  (KDV Dahil) (Y1)" << "01.05.2024 - 01.05.2026  FDT : 02.06.2024";
        // An empty authority code adds no brackets, and each missing date is shown as 01.01.1010.
        QTest::newRow("purchase, no dates") << Json{{"PTYPE", 1}, {"INCVAT", 0}, {"CYPHCODE", ""}}
                                            << " (Alış)  (KDV Hariç)" << "01.01.1010 - 01.01.1010  FDT : 01.01.1010";
    }
    void priceSummary()
    {
        QFETCH(Json, satir);
        QFETCH(QString, notlar);
        QFETCH(QString, tarihler);
        // These columns are the same for both rows, so the amount and code texts are checked once
        // below with fixed values.
        satir["PRICE"] = 1234.5;
        satir["CURRENCY"] = 999; // no such currency: the local one's symbol
        satir["CLIENTCODE"] = "C1";
        satir["PAYPLANREF"] = 0;
        // This local o is the summary and hides the test's machine of the same name. No page is
        // needed, as the function is static.
        const auto o = StokEkleGuncelleBack::fiyatOzeti(satir);
        // 1234.5 is written with a dot for thousands, a comma for decimals and always two
        // decimals.
        QCOMPARE(o.tutar, QStringLiteral("₺ 1.234,50"));
        QCOMPARE(o.notlar, notlar);
        QCOMPARE(o.tarihler, tarihler);
        // SPECODE and CYPHCODE may be absent: the special code has no value here, yet its label
        // stays in the line. A payment plan of 0 is written as 0.
        QCOMPARE(o.kodlar, QStringLiteral("CK : C1  ÖK :   ÖDP : 0  AÇK : "));
    }

    // The item list's add button opens a new card through the page table.
    void openedFromTheItemList()
    {
        o.goster(QwSayfaTablosu::sayfa(QStringLiteral("StokListePage"), Json::object()));
        QToolButton *ekle = nullptr;
        QTRY_VERIFY((ekle = o.nav->topPage()->findChild<QToolButton *>(QStringLiteral("ekleButonu"))));
        QTest::mouseClick(ekle, Qt::LeftButton);
        StokEkleGuncellePage *p = nullptr;
        // The cast gives null while the list is still on top, so this waits until the card has
        // taken its place.
        QTRY_VERIFY((p = qobject_cast<StokEkleGuncellePage *>(o.nav->topPage())));
        QVERIFY(!p->mevcutKart());
        QTRY_VERIFY(p->hazir());
    }

    // Pages are opened by name, so a missing entry shows only at run time. A null "stok" must open
    // a new card, just as an absent one does.
    void pageTable()
    {
        for (const char *ad : {"StokEkleGuncellePage", "StokKategorilerPage", "HizliStokYonetimPage"})
            QVERIFY2(QwSayfaTablosu::kurucular().count(QString::fromLatin1(ad)), ad);
        // The page is never pushed, so nothing else takes ownership and the test has to delete it.
        std::unique_ptr<QWidget> yeni(QwSayfaTablosu::sayfa(QStringLiteral("StokEkleGuncellePage"), Json{{"stok", nullptr}}));
        QVERIFY(qobject_cast<StokEkleGuncellePage *>(yeni.get()));
        QVERIFY(!static_cast<StokEkleGuncellePage *>(yeni.get())->mevcutKart());
        // The page starts its reading without being pushed. Waiting for the signal lets that
        // finish before the page is deleted.
        QSignalSpy acildi(static_cast<StokEkleGuncellePage *>(yeni.get()), &StokEkleGuncellePage::acildi);
        QVERIFY(acildi.wait(5000));
    }
};

// Stands after the class is complete. A Q_OBJECT class declared in a .cpp also needs its moc
// output included in the same file.
QEV_TEST_CLASS(StokKartTest)
#include "stokkarttest.moc"
