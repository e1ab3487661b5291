/*
 * Drives the page with a customer's past items against a scripted REST double, checking the
 * requests it sends and the rows, tiles and result that follow. Before each test the environment,
 * login, settings and a default reply are set up; ac() then builds the page at a fixed instant and
 * waits for its first load. From there the tests type, click or call the page, wait on its running
 * count of finished loads, and read back the last request or the rows. A reply queued on the
 * double goes out before the default one, which is built from the shared cevap at the moment of
 * the request.
 */
#include "classes/qevlocalstorage.h"
#include "pages/musteri/son_islemler/musterisonislemlerback.h"
#include "pages/musteri/son_islemler/musterisonislemlerpage.h"
#include "ekrangoruntusu.h"
#include "qevtestregistry.h"
#include "screens/screensfixture.h"
#include "ui/qwacilirsatir.h"
#include "ui/qwdatetime.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwinputfield.h"
#include "ui/qwmodalroute.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace ekran;

namespace {

// Fixed instant handed to the page in place of the clock, so the date range it asks for can be
// compared as exact text. The 250 ms are there to show that the fraction reaches the request too.
const QDateTime kSonIslemAni(QDate(2025, 6, 15), QTime(14, 30, 5, 250));
const QString kSonIslemYolu = QStringLiteral("/api/Musteri/MusteriBazliSonIslemler");

// One past line of an item. SELECTED starts false, so a test that finds it true knows that a chip
// was clicked.
Json detay(const char *tarih, double miktar, double fiyat, double iskonto = 0)
{
    return Json{{"AMOUNT", miktar}, {"PRICE", fiyat},   {"DOVIZ", "TL"},    {"DISCOUNT", iskonto},
                {"DATE_", tarih},   {"SELECTED", false}, {"CURRENCY", 160}, {"INCVAT", 0}};
}

// One item as the service sends it. TRACKTYPE goes out as 2 so that the page's own 0 can be told
// from the value received. The keys of ek are written last and replace a key of the same name.
Json urun(const char *ad, qint64 ref, const Json &detaylar, const Json &ek = Json::object())
{
    Json u{{"LOGICALREF", ref}, {"NAME", ad}, {"UNITLINE_NAME", "Adet"}, {"UNITLINEREF", 1}, {"VAT", 10.0},
           {"TRACKTYPE", 2},    {"DETAILS", detaylar}};
    for (const auto &[k, v] : ek.items())
        u[k] = v;
    return u;
}

// Types into the field as a user would. QLineEdit::setText does not emit textEdited, key presses
// do; the select and Backspace clear the old text first, so what is typed does not join it.
void yaz(QwInputField *alan, const QString &metin)
{
    QLineEdit *e = alan->lineEdit();
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, metin);
}

} // namespace

// The customer's recent items for the document editor, over the REST double: what is
// asked, how the rows arrive, the tabs, dates and search that ask again and lose the
// quantities, the price chips, and what goes back to the editor.
class SonIslemlerTest : public QObject
{
    Q_OBJECT
    Ortam o;
    // Payload of the default reply. The handler reads it at each request, so a test can change it
    // and ask again without setting a new handler.
    Json cevap;
    // A QPointer because the page may be destroyed by its owner, such as the route in the confirm
    // test; it then turns null and the delete in cleanup() does nothing.
    QPointer<MusteriSonIslemlerPage> sayfa;

    // Opens the page for customer 7 and returns after its first load, so in a test that starts
    // here the next load is number 2.
    MusteriSonIslemlerPage *ac()
    {
        sayfa = new MusteriSonIslemlerPage(7, kSonIslemAni);
        o.goster(sayfa);
        bekle(1);
        return sayfa;
    }
    // The argument is the total of loads since the page was built, not how many more to wait for.
    // Failed loads and late replies that are thrown away count as well, which the tests of both
    // cases rely on.
    void bekle(int yukleme) { QVERIFY(QTest::qWaitFor([&] { return sayfa->yuklemeSayisi() >= yukleme; })); }
    // Needs at least one request to have arrived, since last() must not be called on an empty
    // list.
    RestRequest son() const { return o.sv->requestsTo(kSonIslemYolu).last(); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(o.ac());
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}, {"AUTH_ID", 1}}));
        QVERIFY(o.servisSec());
        // Two decimals are what make a chip read "80,00" in the price test.
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
        // Sent out of name order, and the lines of the second item out of date order, so both
        // sorts have work to do. One line has no DATE_, one item has no lines, and VARIANTREF is
        // on one item alone.
        cevap = Json::array({urun("Şeker 1 kg", 11, Json::array({detay("2025-06-01T10:00:00", 2, 30)})),
                             urun("Çay 1000 gr", 10,
                                  Json::array({detay("2025-05-01T10:00:00", 1, 70), detay("2025-06-10T09:00:00", 2, 80, 10.2),
                                               Json{{"AMOUNT", 3}, {"PRICE", 75.0}, {"DOVIZ", "TL"}, {"SELECTED", false}}}),
                                  Json{{"VARIANTREF", 3}}),
                             urun("Bal 500 gr", 12, Json::array())});
        o.sv->setHandler(kSonIslemYolu, [this](const RestRequest &) { return zarf(1, cevap); });
    }
    void cleanup()
    {
        // The page goes before the environment it was shown in is closed.
        delete sayfa;
        o.kapat();
    }

    void opensWithTheRecentMovementsOfNinetyDays()
    {
        ac();
        const RestRequest r = son();
        // The list is compared in order, so a field added, dropped or moved in the request fails
        // here.
        QCOMPARE(r.fieldNames(), (QStringList{"cari_id", "satir_sayisi", "islem_turu", "aranan", "tarih1", "tarih2"}));
        QCOMPARE(r.field(QStringLiteral("cari_id")), QStringLiteral("7"));
        // 100 is what is asked for while LIST_AMOUNT is not set; the end of this test sets it to
        // 25.
        QCOMPARE(r.field(QStringLiteral("satir_sayisi")), QStringLiteral("100"));
        QCOMPARE(r.field(QStringLiteral("islem_turu")), QStringLiteral("5"));
        QCOMPARE(r.field(QStringLiteral("aranan")), QString());
        // Ninety days back with the time of day kept: 15 days of June, 31 of May, 30 of April and
        // 14 of March lead from 15 June to 17 March.
        QCOMPARE(r.field(QStringLiteral("tarih1")), QStringLiteral("2025-03-17 14:30:05.250"));
        QCOMPARE(r.field(QStringLiteral("tarih2")), QStringLiteral("2025-06-15 14:30:05.250"));

        // Sorted by name (character codes), each with the flags the editor reads.
        const Json &s = sayfa->satirlar();
        QCOMPARE(s.size(), size_t(3));
        // By character code B (U+0042) comes before Ç (U+00C7), and Ç before Ş (U+015E). A Turkish
        // collation would also put Ç after B, but the rule here is the plain code order.
        QCOMPARE(s[0]["NAME"], Json("Bal 500 gr"));
        QCOMPARE(s[1]["NAME"], Json("Çay 1000 gr"));
        QCOMPARE(s[2]["NAME"], Json("Şeker 1 kg"));
        for (const Json &r : s) {
            // The service sent 2; the page's rows hold 0. EKLENEN_MIKTAR was not in the reply at
            // all and is added by the page as a real.
            QCOMPARE(r["TRACKTYPE"], Json(0));
            QCOMPARE(r["EKLENEN_MIKTAR"], Json(0.0));
            QCOMPARE(r["UNITLINEREF"], Json(1));
        }
        // True for the item that came with VARIANTREF 3, false for the one without that key.
        QCOMPARE(s[1]["CANCONFIGURE"], Json(true));
        QCOMPARE(s[0]["CANCONFIGURE"], Json(false));
        QCOMPARE(sayfa->kutu(1)->findChild<QLabel *>(QStringLiteral("ad"))->text(), QStringLiteral("Çay 1000 gr"));
        QCOMPARE(sayfa->kutu(1)->findChild<QLabel *>(QStringLiteral("birim"))->text(), QStringLiteral("Adet"));

        // The device setting sets how many rows are asked for.
        Static::ayarlarJson()["LIST_AMOUNT"] = 25;
        // Choosing the kind that is already chosen still asks again, which lets the tests force a
        // reload. The row count is taken from the setting at that time, not kept from the first
        // load.
        sayfa->fisTuruDegistir(5);
        bekle(2);
        QCOMPARE(son().field(QStringLiteral("satir_sayisi")), QStringLiteral("25"));
    }

    void tabsDatesAndSearchAskAgainAndLoseTheQuantities()
    {
        ac();
        // The decimal sign typed is a comma: "4,5" is held as the number 4.5.
        yaz(sayfa->miktarAlani(0), QStringLiteral("4,5"));
        QCOMPARE(sayfa->satirlar()[0]["EKLENEN_MIKTAR"], Json(4.5));

        // The search asks with its text.
        sayfa->aranan()->setText(QStringLiteral("çay"));
        QTest::keyClick(sayfa->aramaCubugu()->field()->lineEdit(), Qt::Key_Return);
        bekle(2);
        QCOMPARE(son().field(QStringLiteral("aranan")), QStringLiteral("çay"));
        // The double sends the same three rows whatever is searched for, so the 0 comes from the
        // reload dropping the typed 4.5 and not from another item standing first.
        QCOMPARE(sayfa->satirlar()[0]["EKLENEN_MIKTAR"], Json(0.0));
        QCOMPARE(sayfa->aranan()->text(), QString());

        // The orders tab: kind 7, underlined; the typed search is gone.
        yaz(sayfa->miktarAlani(0), QStringLiteral("2"));
        sayfa->aranan()->setText(QStringLiteral("bal"));
        QTest::mouseClick(sayfa->sekme(7), Qt::LeftButton);
        bekle(3);
        QCOMPARE(sayfa->tur(), 7);
        QCOMPARE(son().field(QStringLiteral("islem_turu")), QStringLiteral("7"));
        QCOMPARE(son().field(QStringLiteral("aranan")), QString());
        // Finds the line under a tab by the tab's kind. The chosen tab has it in blue, the other
        // has it fully transparent (alpha 0) rather than hidden.
        auto cizgi = [&](int tur) { return sayfa->sekme(tur)->findChild<QFrame *>(QStringLiteral("cizgi")); };
        QCOMPARE(cizgi(7)->palette().color(QPalette::Window), QColor(0x21, 0x96, 0xF3));
        QCOMPARE(cizgi(5)->palette().color(QPalette::Window).alpha(), 0);
        QCOMPARE(sayfa->satirlar()[0]["EKLENEN_MIKTAR"], Json(0.0));

        // A new start date asks for the new range.
        QwDateTime *bas = sayfa->baslangicAlani();
        // The field takes a date without a time, so the range now starts at midnight, while the
        // end keeps the 14:30:05.250 it was opened with and the chosen tab stays 7.
        bas->setValue(QStringLiteral("01.01.2025"));
        bekle(4);
        QCOMPARE(son().field(QStringLiteral("tarih1")), QStringLiteral("2025-01-01 00:00:00.000"));
        QCOMPARE(son().field(QStringLiteral("tarih2")), QStringLiteral("2025-06-15 14:30:05.250"));
        QCOMPARE(son().field(QStringLiteral("islem_turu")), QStringLiteral("7"));
    }

    void aFailedLoadKeepsTheRows()
    {
        ac();
        yaz(sayfa->miktarAlani(2), QStringLiteral("3"));
        // Queued for the next request alone; the one after it gets its own reply below.
        o.sv->enqueue(kSonIslemYolu, RestReply(500));
        sayfa->fisTuruDegistir(7);
        bekle(2);
        QCOMPARE(sayfa->satirlar().size(), size_t(3));
        QCOMPARE(sayfa->satirlar()[2]["EKLENEN_MIKTAR"], Json(3.0));
        // A reply that reports success but carries an object where the list of rows belongs is
        // treated like the failure above: rows and typed quantities stay.
        o.sv->enqueue(kSonIslemYolu, zarf(1, Json::object()));
        sayfa->fisTuruDegistir(5);
        bekle(3);
        QCOMPARE(sayfa->satirlar()[2]["EKLENEN_MIKTAR"], Json(3.0));
    }

    // A tab changed while the previous load is still out: the late reply of the old tab
    // is not shown over the newer one's rows.
    void aLateReplyNeverReplacesANewerLoad()
    {
        ac();
        // Queued replies are handed out in the order the requests arrive: the slow "Eski" to the
        // first tab change, the immediate "Yeni" to the second.
        o.sv->enqueue(kSonIslemYolu, zarf(1, Json::array({urun("Eski", 1, Json::array())})).after(std::chrono::milliseconds(500)));
        o.sv->enqueue(kSonIslemYolu, zarf(1, Json::array({urun("Yeni", 2, Json::array())})));
        sayfa->fisTuruDegistir(7);
        // Waits until the request of tab 7 is at the server (the first one came from ac()).
        // Without this the second tab change could overtake it and take the slow reply.
        QVERIFY(QTest::qWaitFor([&] { return o.sv->requestsTo(kSonIslemYolu).size() == 2; }, 3000));
        sayfa->fisTuruDegistir(5);
        // Load 2 is "Yeni", as the other reply is held back for 500 ms.
        bekle(2);
        QCOMPARE(sayfa->satirlar().size(), size_t(1));
        QCOMPARE(sayfa->satirlar()[0]["NAME"], Json("Yeni"));
        // Load 3 is the late reply arriving. Without this wait the checks below would run before
        // it could do any harm and prove nothing.
        bekle(3);
        QCOMPARE(sayfa->satirlar().size(), size_t(1));
        QCOMPARE(sayfa->satirlar()[0]["NAME"], Json("Yeni"));
        QCOMPARE(sayfa->kutu(0)->findChild<QLabel *>(QStringLiteral("ad"))->text(), QStringLiteral("Yeni"));
        QVERIFY(!sayfa->yukleniyor());
    }

    // The chips: newest first, as many as the setting, their texts and colours; a chip
    // chosen on a row at 0 makes its quantity 1.
    void priceChipsChooseAPastLine()
    {
        ac();
        QwAcilirSatir *cay = sayfa->kutu(1);
        cay->setAcik(true);
        std::vector<QwDokunmaAlani *> c = sayfa->cipler(1);
        QCOMPARE(c.size(), size_t(3));
        const Json &d = sayfa->satirlar()[1]["DETAILS"];
        QCOMPARE(d[0]["PRICE"], Json(75.0)); // no date: counted as now
        // The dated lines follow newest first: 10 June at 80, then 1 May at 70, though they were
        // sent the other way round.
        QCOMPARE(d[1]["PRICE"], Json(80.0));
        QCOMPARE(d[2]["PRICE"], Json(70.0));
        QLabel *fiyat = c[1]->findChild<QLabel *>(QStringLiteral("fiyat"));
        QVERIFY(fiyat->text().startsWith(QStringLiteral("2 x 80,00 TL")));
        // The discount of 10.2 is shown rounded up, as %11; rounding to the nearest would give
        // %10. A discount of 0 shows no percent sign, as the next check tells.
        QVERIFY(fiyat->text().contains(QStringLiteral("   %11")));
        QVERIFY(!c[2]->findChild<QLabel *>(QStringLiteral("fiyat"))->text().contains(QLatin1Char('%')));
        QCOMPARE(c[1]->findChild<QLabel *>(QStringLiteral("tarih"))->text(), QStringLiteral("10/06/25"));
        // #424242 is in the style of a chip that is not chosen and is gone once it is clicked, so
        // the test reads the state from it.
        QVERIFY(c[1]->styleSheet().contains(QStringLiteral("#424242")));

        QTest::mouseClick(c[1], Qt::LeftButton);
        QTemporaryDir resimler;
        // Also checks that the page with an open tile can be drawn and saved as an image; the
        // temporary folder removes itself at the end of the test.
        QVERIFY(ekrangoruntusu::kaydet(sayfa, ekrangoruntusu::yol(resimler.path(), "son_islemler.png")));
        QCOMPARE(sayfa->satirlar()[1]["DETAILS"][1]["SELECTED"], Json(true));
        QCOMPARE(sayfa->satirlar()[1]["EKLENEN_MIKTAR"], Json(1.0));
        QCOMPARE(sayfa->miktarAlani(1)->text(), QStringLiteral("1"));
        QVERIFY(!c[1]->styleSheet().contains(QStringLiteral("#424242")));
        // A second chip too; a quantity above 0 stays.
        yaz(sayfa->miktarAlani(1), QStringLiteral("6"));
        QTest::mouseClick(c[2], Qt::LeftButton);
        QCOMPARE(sayfa->satirlar()[1]["EKLENEN_MIKTAR"], Json(6.0));
        QCOMPARE(sayfa->satirlar()[1]["DETAILS"][2]["SELECTED"], Json(true));
        // Tapped again: no longer chosen.
        QTest::mouseClick(c[2], Qt::LeftButton);
        QCOMPARE(sayfa->satirlar()[1]["DETAILS"][2]["SELECTED"], Json(false));

        // Thirty lines show the twenty newest; the row keeps all.
        Json otuz = Json::array();
        // Line i is dated i days after 1 May and priced i, so the dates run from 2 to 31 May and
        // the newest line is the one at 30.
        for (int i = 1; i <= 30; ++i)
            otuz.push_back(detay(toStd(QDate(2025, 5, 1).addDays(i).toString(Qt::ISODate)).c_str(), 1, double(i)));
        cevap = Json::array({urun("Bal", 12, otuz)});
        sayfa->fisTuruDegistir(5);
        bekle(2);
        sayfa->kutu(0)->setAcik(true);
        QCOMPARE(sayfa->cipler(0).size(), size_t(20));
        QCOMPARE(sayfa->satirlar()[0]["DETAILS"].size(), size_t(30));
        QCOMPARE(sayfa->satirlar()[0]["DETAILS"][0]["PRICE"], Json(30.0));
        // Without this setting the limit is the twenty seen above. The reload and the second
        // setAcik are needed because the tiles are looked up afresh after a load.
        Static::ayarlarJsonSistem()["ALIS_SATIS_FIYAT_LIMIT"] = 5;
        sayfa->fisTuruDegistir(5);
        bekle(3);
        sayfa->kutu(0)->setAcik(true);
        QCOMPARE(sayfa->cipler(0).size(), size_t(5));
    }

    void withoutTheLastSalesPricesRightATileShowsNoChips()
    {
        const Json agac{{"YETKI_ROOT", {{"MALZEME_YETKI", {{"SON_SATIS_FIYATLARI", 0}}}}}};
        // Stored before ac(), so the right is already 0 when the page is built.
        QVERIFY(calistir(QevLocalStorage().setLocalStorageString(QStringLiteral("yetki"), toQString(agac.dump()))));
        ac();
        sayfa->kutu(1)->setAcik(true);
        QVERIFY(sayfa->cipler(1).empty());
        // The tile still has its content when opened; the chips alone are left out.
        QVERIFY(sayfa->kutu(1)->icerik());
    }

    // The check button returns the rows with a quantity above 0, as they stand; a
    // quantity that is no number counts as 0; a chosen chip alone returns nothing.
    void confirmReturnsTheRowsWithAQuantity()
    {
        // The page stands in a modal route, as the editor shows it.
        o.goster(new QWidget);
        // Built here and not by ac(), because the route has to show the page for its result to
        // come back through finished.
        sayfa = new MusteriSonIslemlerPage(7, kSonIslemAni);
        auto *route = new QwModalRoute(sayfa);
        Json sonuc;
        bool bitti = false;
        connect(route, &QwModalRoute::finished, this, [&](const Json &j) {
            sonuc = j;
            bitti = true;
        });
        QVERIFY(route->open(o.nav.get()));
        bekle(1);
        sayfa->kutu(1)->setAcik(true);
        // The click marks the chip and lifts the quantity to 1; typing 0 next leaves a chosen chip
        // on a row without a quantity.
        QTest::mouseClick(sayfa->cipler(1)[1], Qt::LeftButton);
        yaz(sayfa->miktarAlani(1), QStringLiteral("0"));   // chosen chip, quantity 0
        yaz(sayfa->miktarAlani(0), QStringLiteral("abc")); // no number
        yaz(sayfa->miktarAlani(2), QStringLiteral("2,5"));
        QCOMPARE(sayfa->satirlar()[0]["EKLENEN_MIKTAR"], Json(0.0));
        // A copy, not a reference: once the button is clicked the page may be gone, and the rows
        // are needed again below.
        const Json satirlar = sayfa->satirlar();
        QTest::mouseClick(sayfa->onayButonu(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return bitti; }));
        QCOMPARE(sonuc.size(), size_t(1));
        QCOMPARE(sonuc[0]["NAME"], Json("Şeker 1 kg"));
        QCOMPARE(sonuc[0]["EKLENEN_MIKTAR"], Json(2.5));
        QCOMPARE(sonuc[0]["DETAILS"][0]["PRICE"], Json(30.0));
        QCOMPARE(sonuc[0]["LOGICALREF"], Json(11));

        // The same choice called directly: with row 1 at 1, row 2 at 2.5 and row 0 at 0, two rows
        // come back in their order, and the chip chosen earlier is still marked in the first.
        Json iki = satirlar;
        iki[1]["EKLENEN_MIKTAR"] = 1.0;
        const Json secilen = MusteriSonIslemlerBack::secilenler(iki);
        QCOMPARE(secilen.size(), size_t(2));
        QCOMPARE(secilen[0]["DETAILS"][1]["SELECTED"], Json(true));
    }
};

QEV_TEST_CLASS(SonIslemlerTest)
#include "sonislemlertest.moc"
