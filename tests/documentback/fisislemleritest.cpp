// The shared document logic on working lists: the e-document kind, items becoming lines
// once their variants and serial/lot numbers are chosen, listing and deleting, re-pricing,
// the general discount, delivery dates and reservation, and the totals of a stored header.
#include "docbackfixture.h"
#include "qevtestregistry.h"

#include <QtTest>
#include <cmath>

namespace {

// An item of the editor's search: a VW_ITEMS row of item 10 in unit 5.
Json urunSatiri(const Json &degisen = Json::object())
{
    // CANCONFIGURE 0 and TRACKTYPE 0 keep the default item free of any variant or serial/lot
    // choice, so a test that wants a page opened has to override one of them.
    Json s{{"LOGICALREF", 10},   {"UNITLINEREF", 5}, {"UNITSETREF", 3},      {"CODE", "CAY.500"},
           {"NAME", "Çay 500 g"}, {"VAT", 18.0},     {"CANCONFIGURE", 0},    {"TRACKTYPE", 0},
           {"CARDTYPE", 1},       {"UNITLINE_NAME", "ADET"}};
    // An override replaces the default under the same key and adds a key the row lacks. A wrongly
    // typed value, such as a text LOGICALREF, goes through as it is, which the malformed-row check
    // in kodlar relies on.
    for (const auto &[k, v] : degisen.items())
        s[k] = v;
    return s;
}

// An engaged price for detayEkle, so most tests need no price-list rows. A test that wants the
// price looked up passes std::nullopt in its place.
std::optional<M_ITEM_PRICE_LIST> fiyat(double p)
{
    return *M_ITEM_PRICE_LIST::fromJson(Json{{"LOGICALREF", 9}, {"PRICE", p}, {"INCVAT", 0}, {"CURRENCY", 160}});
}

// Waits for detayEkle and hands back its code, which is not a count: 1 for added, even when one
// call stores two lines, 2 when a needed choice brought nothing, 0 when nothing fits, 99 for a
// refusal or a failure. The customer is 7 and the line goes to the working list, ORDFICHEREF -1.
// `tur` is the document kind: the tests use 1 for an order and 3 for a dispatch note.
int ekle(FaturaFisIslemleriBack &b, const Json &stok, double miktar, qint64 tur = 2, DetayEkleArgs a = {},
         std::optional<M_ITEM_PRICE_LIST> f = fiyat(100))
{
    return runTask(b.detayEkle(nullptr, stok, DocBackMachine::kart(7), miktar, 8, f, tur, 0, 0, 0, std::move(a)));
}

// A missing or unreadable column becomes NaN, which equals no expected number, so the comparison
// fails instead of passing as 0.
double sayi(const Json &row, const char *k) { return QevAlan::ondalik(row, k).value_or(NAN); }
// The fallback is -999 because 0 and -1 are real values in these rows (VARIANTREF 0, ORDFICHEREF
// -1) and a missing column must not look like them.
qint64 tam(const Json &row, const char *k) { return QevAlan::tamSayi(row, k).value_or(-999); }

} // namespace

// Qt Test runs init and cleanup around each test function and around each data row, so every case
// begins with a newly opened machine. The pattern is to store rows, queue the dialog answers, make
// the call, then read the rows back from the database. Answers must be queued before the call,
// since nobody is there to act on a page while it runs.
class FisIslemleriTest : public QObject
{
    Q_OBJECT
    DocBackMachine m;

private Q_SLOTS:
    // ac() also empties the static list of page requests, which outlives the machine. Without that
    // the page counts would include openings from earlier cases.
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    // beklenen is the ID of the kind: 1 e-invoice, 0 e-archive, -1 paper. Kind 3 goes by the
    // e-dispatch setting where kind 2 goes by the e-invoice one.
    void faturaTuru_data()
    {
        QTest::addColumn<int>("tur");
        QTest::addColumn<Json>("mukellef"); // ACCEPTEINV, null: absent
        QTest::addColumn<int>("eFatura");
        QTest::addColumn<int>("eIrsaliye");
        QTest::addColumn<bool>("kagit");
        QTest::addColumn<bool>("kagitYasak");
        QTest::addColumn<int>("beklenen");
        // The values are streamed in the order of the addColumn calls. Qt checks each type as it
        // arrives, so a reordered column has to be reordered here as well.
        auto r = [](const char *ad, int tur, Json muk, int ef, int ei, bool kagit, bool yasak, int bek) {
            QTest::newRow(ad) << tur << muk << ef << ei << kagit << yasak << bek;
        };
        r("e-invoice customer", 2, 1, 1, 0, false, false, 1);
        r("e-archive customer", 2, 0, 1, 0, false, false, 0);
        r("no ACCEPTEINV is paper", 2, Json(), 1, 0, false, false, -1);
        r("setting off is paper", 2, 1, 0, 1, false, false, -1);
        r("paper flag", 2, 1, 1, 0, true, false, -1);
        // The e-invoice setting is on and the customer accepts e-invoices, yet the result is
        // paper, because kind 3 looks at E_IRSALIYE_TURU, which is 0 here.
        r("dispatch note asks e-dispatch", 3, 1, 1, 0, false, false, -1);
        r("dispatch note with e-dispatch", 3, 1, 0, 1, false, false, 1);
        r("dispatch note paper flag", 3, 1, 0, 1, true, false, -1);
        // The same input as the row "no ACCEPTEINV is paper" except for the ban: what would have
        // been -1 becomes 0.
        r("paper not allowed becomes e-archive", 2, Json(), 1, 0, false, true, 0);
        // With the e-dispatch setting at 0 the customer's ACCEPTEINV could not lead to an
        // electronic note anyway; the ban turns the remaining paper result into 0.
        r("paper not allowed, setting off", 3, 0, 1, 0, true, true, 0);
        // Paper that is not allowed is no choice: the e-invoice customer keeps his e-invoice.
        r("paper flag ignored when not allowed", 2, 1, 1, 0, true, true, 1);
        r("dispatch paper ignored when not allowed", 3, 1, 0, 1, true, true, 1);
    }
    void faturaTuru()
    {
        QFETCH(int, tur);
        QFETCH(Json, mukellef);
        QFETCH(int, eFatura);
        QFETCH(int, eIrsaliye);
        QFETCH(bool, kagit);
        QFETCH(bool, kagitYasak);
        QFETCH(int, beklenen);
        // These settings are static and shared with the code under test, so all three have to be
        // written before getFaturaTuru is called.
        Static::ayarlarJsonSistem()["E_FATURA_TURU"] = eFatura;
        Static::ayarlarJsonSistem()["E_IRSALIYE_TURU"] = eIrsaliye;
        Static::ayarlarJsonSistem()["KAGIT_FATURAYA_IZIN_VERME"] = kagitYasak;
        M_CLCARD c = DocBackMachine::kart(7);
        // For a null row the column is left unset rather than set to null, so the card looks like
        // one that never had ACCEPTEINV.
        if (!mukellef.is_null())
            c.set("ACCEPTEINV", mukellef);
        const Json t = FaturaFisIslemleriBack::getFaturaTuru(c, tur, kagit);
        // The expected text and picture are keyed by the ID as text. The inner pairs of strings
        // become JSON arrays, which is why they are read with [0] and [1]. All three fields are
        // checked so that they cannot drift apart.
        const Json hepsi{{"1", {"E-Fatura", "e-fatura.png"}}, {"0", {"E-Arşiv", "e-arsiv.png"}},
                         {"-1", {"Kağıt fatura", "kagit-fatura.png"}}};
        QCOMPARE(t["ID"], Json(beklenen));
        QCOMPARE(t["TEXT"], hepsi[std::to_string(beklenen)][0]);
        QCOMPARE(t["PATH"], hepsi[std::to_string(beklenen)][1]);
    }

    // A wrapper of an online search, its quantity, the named arguments reaching the line.
    void sarmalVeAdliArgumanlar()
    {
        FaturaFisIslemleriBack b;
        DetayEkleArgs a;
        a.satirAciklama = "not";
        a.iskonto1 = 2;
        a.iskonto3 = 3;
        a.araSatisID = 4;
        // The item sits one level down under STOK_KARTI and brings its own quantity. That 3 must
        // win over the 1 passed to ekle, as the AMOUNT check shows.
        const Json sarmal{{"STOK_KARTI", urunSatiri({{"EKLENEN_MIKTAR", 3.0}})}, {"FIYAT_OBJ", Json::object()}};
        QCOMPARE(ekle(b, sarmal, 1, 2, a), 1);
        const Rows s = LinesMachine::satirlar();
        QCOMPARE(s.size(), size_t(1));
        QCOMPARE(sayi(s[0], "AMOUNT"), 3.0);
        QCOMPARE(s[0]["LINEEXP"], Json("not"));
        QCOMPARE(sayi(s[0], "DISCOUNT1"), 2.0);
        QCOMPARE(sayi(s[0], "DISCOUNT3"), 3.0);
        QCOMPARE(tam(s[0], "ARA_SATIS_ID"), 4);
        QCOMPARE(tam(s[0], "STATUS"), 1);
        QCOMPARE(tam(s[0], "LINETYPE"), 0);
        QCOMPARE(tam(s[0], "ORDFICHEREF"), -1);
        // A wrapped item that is neither configurable nor tracked must go straight to a line
        // without a page.
        QVERIFY(sayfaIstekleri().empty());
    }

    void satirTuruVeFiyatTipi()
    {
        FaturaFisIslemleriBack b;
        // A service card is line type 5 unless one is named.
        QCOMPARE(ekle(b, urunSatiri({{"CARDTYPE", 3}}), 1), 1);
        // The same CARDTYPE 3 as the first add, but with a line type named: 2 must be stored in
        // place of the 5 derived from the card.
        DetayEkleArgs adli;
        adli.lineType = 2;
        QCOMPARE(ekle(b, urunSatiri({{"LOGICALREF", 11}, {"CARDTYPE", 3}}), 1, 2, adli), 1);
        // The price choice takes sales prices unless a price type is named.
        QVERIFY(DocBackMachine::fiyatKoy(1, 12, 80.0, 0, 2));
        // Item 12 has two prices that differ only in PTYPE: 80 for type 2 and 50 for type 1. The
        // stored PRICE therefore tells which type was searched.
        QVERIFY(DocBackMachine::fiyatKoy(2, 12, 50.0, 0, 1));
        // Without a price in hand detayEkle has to choose one from the list. No ptype is named, so
        // the type 2 row gives 80.
        QCOMPARE(ekle(b, urunSatiri({{"LOGICALREF", 12}}), 1, 2, {}, std::nullopt), 1);
        DetayEkleArgs alis;
        alis.ptype = 1;
        alis.araSatisID = 9;
        QCOMPARE(ekle(b, urunSatiri({{"LOGICALREF", 12}}), 1, 2, alis, std::nullopt), 1);
        const Rows s = LinesMachine::satirlar();
        // Four adds must leave four lines, the two of item 12 staying separate. The indexes below
        // rely on the lines coming back in the order they were added.
        QCOMPARE(s.size(), size_t(4));
        QCOMPARE(tam(s[0], "LINETYPE"), 5);
        QCOMPARE(tam(s[1], "LINETYPE"), 2);
        QCOMPARE(sayi(s[2], "PRICE"), 80.0);
        QCOMPARE(sayi(s[3], "PRICE"), 50.0);
    }

    void varyantlar()
    {
        DocBackMachine::sayfalariKur();
        FaturaFisIslemleriBack b;
        // The chooser's answer: each chosen variant carries its own quantity, so one add gives a
        // line of 2 for variant 31 and a line of 5 for variant 32. The 1 passed to ekle is used
        // for neither.
        m.dialogs->cevapla(Json::array({Json{{"LOGICALREF", 31}, {"CODE", "K"}, {"NAME", "Kırmızı"}, {"GIRILEN_MIKTAR", 2.0}},
                                        Json{{"LOGICALREF", 32}, {"CODE", "M"}, {"NAME", "Mavi"}, {"GIRILEN_MIKTAR", 5.0}}}));
        // On an order tracking is switched off: only the variants are asked for.
        QCOMPARE(ekle(b, urunSatiri({{"CANCONFIGURE", 1}, {"TRACKTYPE", 2}}), 1, 1), 1);
        // Checked before indexing: QCOMPARE leaves the test on a mismatch, so a missing request is
        // a clean failure and not an access past the end.
        QCOMPARE(sayfaIstekleri().size(), size_t(1));
        QCOMPARE(sayfaIstekleri()[0].tur, QStringLiteral("varyant"));
        QCOMPARE(sayfaIstekleri()[0].stok["LOGICALREF"], Json(10));
        const Rows s = LinesMachine::satirlar();
        QCOMPARE(s.size(), size_t(2));
        QCOMPARE(tam(s[0], "VARIANTREF"), 31);
        QCOMPARE(s[0]["VARIANT_ACIKLAMA"], Json("Kırmızı"));
        QCOMPARE(sayi(s[0], "AMOUNT"), 2.0);
        QCOMPARE(tam(s[1], "VARIANTREF"), 32);
        QCOMPARE(sayi(s[1], "AMOUNT"), 5.0);
        // The item has TRACKTYPE 2, but the order's line stores 0. Otherwise the line would claim
        // tracking for which no serial/lot was ever asked.
        QCOMPARE(tam(s[1], "TRACK_TYPE"), 0);
    }

    void varyantVeSeriLot()
    {
        DocBackMachine::sayfalariKur();
        FaturaFisIslemleriBack b;
        // The answers are consumed in the order of the pages: first the variant chooser, then one
        // serial/lot picker for each chosen variant, 31 before 32. Queued in another order they
        // would reach the wrong page.
        m.dialogs->cevapla(Json::array({Json{{"LOGICALREF", 31}, {"NAME", "K"}, {"GIRILEN_MIKTAR", 2.0}},
                                        Json{{"LOGICALREF", 32}, {"NAME", "M"}, {"GIRILEN_MIKTAR", 1.0}}}));
        // The entry has two quantities, and the line takes KULLANILACAK_MIKTAR (3), not AMOUNT
        // (10). It also has two references, and SERILOT_GIREN_LINE_ID takes LOGICALREF (51), not
        // STTRANSREF (50).
        m.dialogs->cevapla(Json::array({Json{{"SLREF", 5}, {"SERI_LOT_CODE", "L5"}, {"STTRANSREF", 50}, {"LOGICALREF", 51},
                                             {"AMOUNT", 10.0}, {"KULLANILACAK_MIKTAR", 3.0}}}));
        m.dialogs->cevapla(Json::array({Json{{"SLREF", 6}, {"SERI_LOT_CODE", "L6"}, {"KULLANILACAK_MIKTAR", 4.0}}}));
        QCOMPARE(ekle(b, urunSatiri({{"CANCONFIGURE", 1}, {"TRACKTYPE", 2}}), 1, 2), 1);
        QCOMPARE(sayfaIstekleri().size(), size_t(3));
        QCOMPARE(sayfaIstekleri()[1].tur, QStringLiteral("seriLot"));
        QCOMPARE(sayfaIstekleri()[1].mod, 1);
        // Each picker is opened for a single variant. If both ids went into one request, a
        // serial/lot could no longer be tied to the variant it belongs to.
        QCOMPARE(sayfaIstekleri()[1].varyantIdleri, Json::array({31}));
        QCOMPARE(sayfaIstekleri()[2].varyantIdleri, Json::array({32}));
        const Rows s = LinesMachine::satirlar();
        QCOMPARE(s.size(), size_t(2));
        // The serial/lot entry's quantity wins over the variant's and the one passed.
        QCOMPARE(sayi(s[0], "AMOUNT"), 3.0);
        QCOMPARE(tam(s[0], "SERI_LOT_ID"), 5);
        QCOMPARE(s[0]["SERI_LOT_NO"], Json("L5"));
        QCOMPARE(tam(s[0], "SERILOT_GIREN_LINE_ID"), 51);
        QCOMPARE(tam(s[0], "VARIANTREF"), 31);
        QCOMPARE(sayi(s[1], "AMOUNT"), 4.0);
        QCOMPARE(tam(s[1], "VARIANTREF"), 32);
    }

    void seriLotTek()
    {
        DocBackMachine::sayfalariKur();
        FaturaFisIslemleriBack b;
        // Two entries chosen in one picker become two lines of 1 each. The 7 passed to ekle is
        // neither used nor split between them.
        m.dialogs->cevapla(Json::array({Json{{"SLREF", 5}, {"SERI_LOT_CODE", "S1"}, {"KULLANILACAK_MIKTAR", 1.0}},
                                        Json{{"SLREF", 6}, {"SERI_LOT_CODE", "S2"}, {"KULLANILACAK_MIKTAR", 1.0}}}));
        QCOMPARE(ekle(b, urunSatiri({{"TRACKTYPE", 2}}), 7, 2), 1);
        QCOMPARE(sayfaIstekleri().size(), size_t(1));
        QCOMPARE(sayfaIstekleri()[0].mod, 1);
        // Without variants the picker still gets an array, an empty one, and not null.
        QCOMPARE(sayfaIstekleri()[0].varyantIdleri, Json::array());
        const Rows s = LinesMachine::satirlar();
        QCOMPARE(s.size(), size_t(2));
        QCOMPARE(tam(s[0], "VARIANTREF"), 0);
        QCOMPARE(sayi(s[0], "AMOUNT"), 1.0);
        QCOMPARE(tam(s[1], "SERI_LOT_ID"), 6);
    }

    // Each way a choice can come back empty: the warning, nothing added, 2.
    void bosSecim_data()
    {
        QTest::addColumn<Json>("stok");
        QTest::addColumn<Json>("cevaplar"); // the pages' answers in order
        QTest::addColumn<int>("sayfa");     // pages opened
        auto r = [](const char *ad, Json stok, Json cevap, int sayfa) { QTest::newRow(ad) << stok << cevap << sayfa; };
        // The variants have no quantities, which does not matter here, since each case stops
        // before a line is stored.
        const Json ikiVaryant = Json::array({Json{{"LOGICALREF", 31}}, Json{{"LOGICALREF", 32}}});
        const Json seri = Json::array({Json{{"SLREF", 5}, {"KULLANILACAK_MIKTAR", 1.0}}});
        // A null answer stands for a cancelled page and an empty array for a page confirmed with
        // nothing chosen. Both have to end the same way.
        r("variants cancelled", urunSatiri({{"CANCONFIGURE", 1}}), Json::array({nullptr}), 1);
        r("no variant chosen", urunSatiri({{"CANCONFIGURE", 1}}), Json::array({Json::array()}), 1);
        r("serial/lot cancelled", urunSatiri({{"TRACKTYPE", 1}}), Json::array({nullptr}), 1);
        // Three pages: the chooser, the picker for 31, which is answered, and the picker for 32,
        // which comes back empty. The whole add is dropped, so variant 31 must not leave a line
        // although its choice was complete.
        r("one variant without serial/lot", urunSatiri({{"CANCONFIGURE", 1}, {"TRACKTYPE", 1}}),
          Json::array({ikiVaryant, seri, Json::array()}), 3);
    }
    void bosSecim()
    {
        QFETCH(Json, stok);
        QFETCH(Json, cevaplar);
        QFETCH(int, sayfa);
        DocBackMachine::sayfalariKur();
        for (const Json &c : cevaplar)
            m.dialogs->cevapla(c);
        FaturaFisIslemleriBack b;
        QCOMPARE(ekle(b, stok, 1), 2);
        QCOMPARE(int(sayfaIstekleri().size()), sayfa);
        QVERIFY(LinesMachine::satirlar().empty());
        // Exactly one warning even when several pages were opened. Its title and text are compared
        // through the language lookup, so the check does not depend on the language in use.
        const auto uyarilar = m.dialogs->cagrilar(QStringLiteral("alert"));
        QCOMPARE(uyarilar.size(), size_t(1));
        QCOMPARE(uyarilar[0].baslik, Static::getLangData("uyari"));
        QCOMPARE(uyarilar[0].metin, Static::getLangData("urun_takip_turu_sec"));
    }

    // sayfalariKur() is left out on purpose: with no page registered the choice cannot be made.
    // The code is 2 as for an empty choice, but the user gets the general error text instead of
    // the request to choose.
    void sayfaYoksaGenelHata()
    {
        FaturaFisIslemleriBack b;
        QCOMPARE(ekle(b, urunSatiri({{"CANCONFIGURE", 1}}), 1), 2);
        QCOMPARE(ekle(b, urunSatiri({{"TRACKTYPE", 1}}), 1), 2);
        const auto uyarilar = m.dialogs->cagrilar(QStringLiteral("alert"));
        QCOMPARE(uyarilar.size(), size_t(2));
        QCOMPARE(uyarilar[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        QVERIFY(LinesMachine::satirlar().empty());
    }

    void kodlar()
    {
        FaturaFisIslemleriBack b;
        // Tracked, not configurable as 0 or 1, nothing given: nothing fits.
        QCOMPARE(ekle(b, urunSatiri({{"CANCONFIGURE", 2}, {"TRACKTYPE", 1}}), 1), 0);
        // A given serial/lot needs no picker.
        DetayEkleArgs verilen;
        verilen.seriLotBilgisi = Json{{"SLREF", 8}, {"KULLANILACAK_MIKTAR", 2.0}};
        // No picker is registered in this test, so trying to open one would have ended in 2. The
        // given entry's quantity 2 wins over the 9 passed.
        QCOMPARE(ekle(b, urunSatiri({{"TRACKTYPE", 1}}), 9, 2, verilen), 1);
        // Index 0 is the line of this add, because the add before it returned 0 and stored
        // nothing.
        QCOMPARE(sayi(LinesMachine::satirlar().at(0), "AMOUNT"), 2.0);
        // A service item on a dispatch note: the line class refuses it with 99.
        QCOMPARE(ekle(b, urunSatiri({{"LOGICALREF", -4}}), 1, 3), 99);
        // A malformed item row is a failure, not "nothing to add".
        QCOMPARE(ekle(b, urunSatiri({{"LOGICALREF", "x"}}), 1, 2), 99);
    }

    void listelemeVeSilme()
    {
        // Lists are told apart by customer and header. a, bb and c are in customer 7's working
        // list (ORDFICHEREF -1), bb with a mark in ARA_SATIS_ID; the fourth row is another
        // customer's and e belongs to header 5.
        const qint64 a = DocBackMachine::satirKoy({{"STOCKREF", 1}});
        const qint64 bb = DocBackMachine::satirKoy({{"STOCKREF", 2}, {"ARA_SATIS_ID", 3}});
        const qint64 c = DocBackMachine::satirKoy({{"STOCKREF", 3}});
        DocBackMachine::satirKoy({{"STOCKREF", 4}, {"CLIENTREF", 8}});
        const qint64 e = DocBackMachine::satirKoy({{"STOCKREF", 5}, {"ORDFICHEREF", 5}});
        FaturaFisIslemleriBack b;
        const M_CLCARD cari = DocBackMachine::kart(7);
        // Dereferences the result without a check, so it may be used only on a listing that
        // succeeded.
        auto pkler = [](const DbResult<LINE_DETAILS> &d) {
            std::vector<qint64> v;
            for (const M_ORDER_LINE &l : d->DETAYLAR)
                v.push_back(l.getInt("PK_ID").value_or(0));
            return v;
        };
        const auto hepsi = sonucu(b.detayListele(cari, 8));
        QVERIFY(hepsi);
        // Newest first. Without an araSatisID the list is not narrowed, so bb is in it as well.
        QCOMPARE(pkler(hepsi), (std::vector<qint64>{c, bb, a}));
        // Three lines of 1 x 100. TOPLAM is the sum before VAT, although the lines carry 18
        // percent.
        QCOMPARE(hepsi->tutar("TOPLAM"), 300.0);
        FisDetayListeleArgs ara;
        ara.araSatisID = 3;
        QCOMPARE(pkler(sonucu(b.detayListele(cari, 8, ara))), (std::vector<qint64>{bb}));
        FisDetayListeleArgs baslik;
        baslik.siparisID = 5;
        QCOMPARE(pkler(sonucu(b.detayListele(cari, 8, baslik))), (std::vector<qint64>{e}));

        // A line is deleted only from its own list.
        QVERIFY(b.detaySil(e));
        QVERIFY(!DocBackMachine::satir(e).is_null());
        QVERIFY(b.detaySil(e, 5));
        QVERIFY(DocBackMachine::satir(e).is_null());
        // With an ARA_SATIS_ID given only the lines carrying it go: bb is deleted and a stays. The
        // later call without one clears the rest of customer 7's list.
        QVERIFY(b.detaylariSil(-1, 7, 3));
        QVERIFY(DocBackMachine::satir(bb).is_null());
        QVERIFY(!DocBackMachine::satir(a).is_null());
        QVERIFY(b.detaylariSil(-1, 7));
        QCOMPARE(DocBackMachine::satirlarNerede("1 = 1").size(), size_t(1)); // the other customer's
    }

    void detayGuncelle()
    {
        const qint64 pk = DocBackMachine::satirKoy({{"ORDFICHEREF", -98}});
        FaturaFisIslemleriBack b;
        Json s = DocBackMachine::satir(pk);
        s["AMOUNT"] = 4.0;
        // The row is sent with its stored VAT of 18, and with the default arguments this call
        // writes 0. The other edited column, AMOUNT, is saved as given.
        QVERIFY(runTask(b.detayGuncelle(s, -1, false, 11)));
        QCOMPARE(sayi(DocBackMachine::satir(pk), "VAT"), 0.0);
        QCOMPARE(sayi(DocBackMachine::satir(pk), "AMOUNT"), 4.0);
        FisDetayGuncelleArgs kdvKalsin;
        // With this switched off the same call keeps the VAT it is given, so 8 is stored where the
        // default would have written 0.
        kdvKalsin.mtypeSifirdanKucukseKdvSifiraCekilecek = false;
        s["VAT"] = 8.0;
        QVERIFY(runTask(b.detayGuncelle(s, -1, false, 11, kdvKalsin)));
        QCOMPARE(sayi(DocBackMachine::satir(pk), "VAT"), 8.0);
    }

    void fiyatGuncelle()
    {
        QVERIFY(LinesMachine::urun(10, "CAY"));
        QVERIFY(LinesMachine::urun(20, "SEKER"));
        QVERIFY(DocBackMachine::fiyatKoy(1, 10, 100.0, 0));
        // Item 10 costs 100 under plan 0 and 120 under plan 12. The call below names plan 12, so a
        // result of 100 would mean that the plan was ignored.
        QVERIFY(DocBackMachine::fiyatKoy(2, 10, 120.0, 12));
        QVERIFY(DocBackMachine::fiyatKoy(3, 20, 40.0, 12));
        const qint64 dort = DocBackMachine::satirKoy({{"AMOUNT", 4.0}, {"DISCOUNT1", 2.0}, {"DISCOUNT5", 1.5}});
        const qint64 seri = DocBackMachine::satirKoy({{"STOCKREF", 20}, {"AMOUNT", 3.0}, {"SERI_LOT_ID", 6},
                                                      {"SERI_LOT_NO", "L6"}, {"SERILOT_GIREN_MIKTAR", 9.0},
                                                      {"VARIANTREF", 0}, {"PRICE", 30.0}});
        const qint64 yok = DocBackMachine::satirKoy({{"STOCKREF", 99}, {"PRICE", 7.0}}); // not in VW_ITEMS

        FaturaFisIslemleriBack b;
        const auto toplam = sonucu(b.detayListele(DocBackMachine::kart(7), 8));
        QVERIFY(toplam);
        // The customer whose prices apply and the document's customer are separate arguments. Only
        // this one has DISCRATE 5, which must arrive in DISCOUNT3.
        const M_CLCARD fiyatCari = DocBackMachine::kart(7, {{"DISCRATE", 5.0}});
        // Returns the number of lines given a new price. The line of item 99 is not counted, but
        // it must stay in the list at its old price of 7.
        QCOMPARE(runTask(b.fiyatGuncelleMethod(nullptr, 8, toplam->DETAYLAR, fiyatCari, 12, DocBackMachine::kart(7), 2)),
                 2);
        // Re-pricing must neither lose nor double a line. The checks below cover what it has to
        // carry over: quantity, discounts 1 and 5, and the serial/lot with its entry quantity.
        QCOMPARE(LinesMachine::satirlar().size(), size_t(3));
        const Json d = DocBackMachine::satir(dort);
        QCOMPARE(sayi(d, "AMOUNT"), 4.0);
        QCOMPARE(sayi(d, "PRICE"), 120.0);
        QCOMPARE(sayi(d, "DISCOUNT1"), 2.0);
        QCOMPARE(sayi(d, "DISCOUNT3"), 5.0);
        QCOMPARE(sayi(d, "DISCOUNT5"), 1.5);
        const Json s = DocBackMachine::satir(seri);
        QCOMPARE(sayi(s, "AMOUNT"), 3.0);
        QCOMPARE(sayi(s, "PRICE"), 40.0);
        QCOMPARE(tam(s, "SERI_LOT_ID"), 6);
        QCOMPARE(sayi(s, "SERILOT_GIREN_MIKTAR"), 9.0);
        QCOMPARE(sayi(DocBackMachine::satir(yok), "PRICE"), 7.0);
    }

    // With the reduction shown as a percentage: a lower new price keeps the list price
    // with discount 1 (never both), a higher one replaces it, a list price of 0 is safe.
    void fiyatGuncelleYuzde_data()
    {
        QTest::addColumn<double>("liste");
        QTest::addColumn<double>("yeni");
        QTest::addColumn<double>("fiyat");
        QTest::addColumn<double>("isk1");
        // A drop from 100 to 90 is (100 - 90) / 100 = 10 percent. PRICE stays 100 and DISCOUNT1
        // becomes 10; storing 90 together with the 10 percent would take the reduction off twice.
        QTest::newRow("lower") << 100.0 << 90.0 << 100.0 << 10.0;
        QTest::newRow("higher") << 100.0 << 120.0 << 120.0 << 0.0;
        // The percentage divides by the list price, so 0 needs its own path: the new price is
        // simply taken and no discount is given.
        QTest::newRow("list price 0") << 0.0 << 90.0 << 90.0 << 0.0;
        // (30 - 20) / 30 is 33.333... percent, stored with two decimals.
        QTest::newRow("rounded") << 30.0 << 20.0 << 30.0 << 33.33;
    }
    void fiyatGuncelleYuzde()
    {
        QFETCH(double, liste);
        QFETCH(double, yeni);
        QFETCH(double, fiyat);
        QFETCH(double, isk1);
        Static::ayarlarJsonSistem()["FIYAT_INDIRIMI_YUZDE_OLARAK_YANSIT"] = true;
        QVERIFY(LinesMachine::urun(10, "CAY"));
        QVERIFY(DocBackMachine::fiyatKoy(1, 10, yeni, 0));
        // The line begins with a DISCOUNT1 of 7, which none of the cases expects back. The old
        // discount must be replaced, even by 0, and not kept or added to.
        const qint64 pk = DocBackMachine::satirKoy({{"AMOUNT", 2.0}, {"PRICE", liste}, {"TPRICE", liste}, {"DISCOUNT1", 7.0}});
        FaturaFisIslemleriBack b;
        const auto toplam = sonucu(b.detayListele(DocBackMachine::kart(7), 8));
        QCOMPARE(runTask(b.fiyatGuncelleMethod(nullptr, 8, toplam->DETAYLAR, DocBackMachine::kart(7), std::nullopt,
                                               DocBackMachine::kart(7), 2)),
                 1);
        const Json s = DocBackMachine::satir(pk);
        QCOMPARE(sayi(s, "PRICE"), fiyat);
        QCOMPARE(sayi(s, "DISCOUNT1"), isk1);
        QCOMPARE(sayi(s, "AMOUNT"), 2.0);
        QVERIFY(std::isfinite(sayi(s, "DISCOUNT1")));
    }

    void genelIndirim_data()
    {
        QTest::addColumn<Json>("indirim");
        QTest::addColumn<double>("genelToplam");
        QTest::addColumn<Json>("beklenen"); // DISCOUNT1..6 of every line
        const Json eski = Json::array({1.0, 2.0, 3.0, 4.0, 5.0, 6.0});
        // An amount is turned into a percentage of the grand total: 40 of 800 is 5. Only DISCOUNT1
        // is written; discounts 2 to 6 stay, and the indirim2 sent along is ignored.
        QTest::newRow("amount") << Json{{"tutarsalIndirim", true}, {"indirimDegeri", 40.0}, {"indirim2", 9.0}}
                                << 800.0 << Json::array({5.0, 2.0, 3.0, 4.0, 5.0, 6.0});
        // A grand total of 0 gives no percentage to work out, so the lines keep what they had and
        // the call still succeeds.
        QTest::newRow("amount on nothing") << Json{{"tutarsalIndirim", true}, {"indirimDegeri", 40.0}} << 0.0 << eski;
        QTest::newRow("percent") << Json{{"tutarsalIndirim", false}, {"indirimDegeri", 10.0}, {"indirim2", 1.0},
                                         {"indirim3", 2.0}, {"indirim4", 3.0}, {"indirim5", 4.0}, {"indirim6", 5.0}}
                                 << 800.0 << Json::array({10.0, 1.0, 2.0, 3.0, 4.0, 5.0});
        // In percent mode all six columns are written. A value that is not given clears its column
        // to 0 instead of leaving the old discount there.
        QTest::newRow("percent, absent are 0") << Json{{"tutarsalIndirim", false}, {"indirimDegeri", 10.0}} << 800.0
                                               << Json::array({10.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    }
    void genelIndirim()
    {
        QFETCH(Json, indirim);
        QFETCH(double, genelToplam);
        QFETCH(Json, beklenen);
        const Json eski{{"DISCOUNT1", 1.0}, {"DISCOUNT2", 2.0}, {"DISCOUNT3", 3.0},
                        {"DISCOUNT4", 4.0}, {"DISCOUNT5", 5.0}, {"DISCOUNT6", 6.0}};
        // Two equal lines, to show that the discount reaches every line of the list and not just
        // the first.
        DocBackMachine::satirKoy(eski);
        DocBackMachine::satirKoy(eski);
        FaturaFisIslemleriBack b;
        auto toplam = sonucu(b.detayListele(DocBackMachine::kart(7), 8));
        // The grand total is set by hand, so the expected percentage depends on this number alone
        // and not on how the listing adds up the lines.
        toplam->set("GENEL_TOPLAM", genelToplam);
        QVERIFY(b.genelIndirimUygula(indirim, *toplam));
        for (const Json &s : LinesMachine::satirlar())
            for (int i = 0; i < 6; ++i)
                QCOMPARE(sayi(s, ("DISCOUNT" + std::to_string(i + 1)).c_str()), beklenen[size_t(i)].get<double>());
    }

    void genelIndirimSonsuzDegil()
    {
        const qint64 pk = DocBackMachine::satirKoy({{"DISCOUNT1", 1.0}});
        FaturaFisIslemleriBack b;
        auto toplam = sonucu(b.detayListele(DocBackMachine::kart(7), 8));
        // indirimDegeri is a valid 5 and only indirim2 is infinite. The call must fail as a whole:
        // DISCOUNT1 keeps its 1, so no part of the discount was written.
        const Json bozuk{{"tutarsalIndirim", false}, {"indirimDegeri", 5.0}, {"indirim2", INFINITY}};
        QVERIFY(!b.genelIndirimUygula(bozuk, *toplam));
        QCOMPARE(sayi(DocBackMachine::satir(pk), "DISCOUNT1"), 1.0);
    }

    void tarihVeRezerve()
    {
        const qint64 a = DocBackMachine::satirKoy({{"AMOUNT", 6.0}});
        const qint64 diger = DocBackMachine::satirKoy({{"CLIENTREF", 8}});
        FaturaFisIslemleriBack b;
        // The odd seconds and 250 milliseconds are deliberate: a store that cut the time to
        // minutes or seconds would fail the comparison below.
        const QDateTime teslim(QDate(2027, 3, 4), QTime(15, 30, 12, 250), Qt::LocalTime);
        QVERIFY(b.teslimTarihiIslemi(7, -1, teslim));
        const QDateTime rezerve(QDate(2027, 2, 1), QTime(9, 0), Qt::LocalTime);
        // Besides the date, reserving sets DORESERVE to 1 and copies the line's own quantity, 6,
        // into RESERVEAMOUNT.
        QVERIFY(b.rezerveIslemi(7, -1, rezerve));
        const M_ORDER_LINE l = *M_ORDER_LINE::fromJson(DocBackMachine::satir(a));
        QCOMPARE(l.getDateTime("DUEDATE")->toQDateTime(), teslim);
        QCOMPARE(l.getDateTime("RESERVEDATE")->toQDateTime(), rezerve);
        QCOMPARE(l.getInt("DORESERVE"), std::optional<qint64>(1));
        QCOMPARE(l.getReal("RESERVEAMOUNT"), std::optional<double>(6.0));
        // Written as "not 1" because the other customer's column may be null, which tam() turns
        // into -999.
        QVERIFY(tam(DocBackMachine::satir(diger), "DORESERVE") != 1);
    }

    void siparisGuncelle()
    {
        BaseRepository::UpsertArgs ekle;
        ekle.insert = true;
        M_ORDER_FICHE h;
        // IS_SYNC and GENEXP1 are not totals and must survive the update. NETTOTAL starts at 1 so
        // that its change to 6 can be seen.
        h.set("IS_SYNC", 1);
        h.set("GENEXP1", "kalsın");
        h.set("NETTOTAL", 1.0);
        const auto pk = BaseRepository("M_ORDER_FICHE").insertOrUpdate(h.toJson(), ekle);
        QVERIFY(pk && pk->has_value());
        // Six different values, so a total written to the wrong column shows up. GENEL_TOPLAM goes
        // to two columns, NETTOTAL and TRNET.
        LINE_DETAILS t;
        t.set("TOPLAM_ISKONTO", 1.0);
        t.set("ARA_TOPLAM", 2.0);
        t.set("TOPLAM_KDV", 3.0);
        t.set("TOPLAM", 4.0);
        t.set("TOPLAM_EK_VERGI", 5.0);
        t.set("GENEL_TOPLAM", 6.0);
        FaturaFisIslemleriBack b;
        QVERIFY(b.siparisGuncelle(t, **pk));
        const Json r = BaseRepository("M_ORDER_FICHE").execRawQuerySelect("select * from M_ORDER_FICHE")->front();
        const Json beklenen{{"TOTALDISCOUNTS", 1.0}, {"TOTALDISCOUNTED", 2.0}, {"TOTALVAT", 3.0}, {"GROSSTOTAL", 4.0},
                            {"TOTALADDTAX", 5.0},    {"NETTOTAL", 6.0},        {"TRNET", 6.0},    {"IS_SYNC", 1},
                            {"GENEXP1", "kalsın"}};
        for (const auto &[k, v] : beklenen.items())
            QCOMPARE(r[k], v);
        // A key without a row must be reported as false, since an update that matches nothing is
        // no database error by itself.
        QVERIFY(!b.siparisGuncelle(t, **pk + 1));
    }

    void stokArama()
    {
        QVERIFY(LinesMachine::urun(10, "CAY"));
        QVERIFY(LinesMachine::urun(20, "SEKER"));
        FaturaFisIslemleriBack b;
        const Json yerel = runTask(b.stokAra(QStringLiteral("sek"), 1));
        // Needed before the loop, which would pass without checking anything if the search found
        // no rows.
        QVERIFY(!yerel.empty());
        for (const Json &r : yerel)
            QCOMPARE(r["LOGICALREF"], Json(20));

        const QString yol = QStringLiteral("/api/Malzeme/OnlineStokAra");
        // The double answers this path the same way until another default is set, so the failing
        // answer further down takes over from this one.
        m.sunucu->setDefault(yol, zarf(1, Json::array({Json{{"STOK_KARTI", {{"LOGICALREF", 70}}}}})));
        FisStokAraArgs cevrimici;
        cevrimici.online = true;
        cevrimici.stokID = 70;
        const Json uzak = runTask(b.stokAra(QStringLiteral("kal"), 1, cevrimici));
        QCOMPARE(uzak.size(), size_t(1));
        const auto istekler = m.sunucu->requestsTo(yol);
        QCOMPARE(istekler.size(), 1);
        QCOMPARE(istekler[0].field(QStringLiteral("aranan")), QStringLiteral("kal"));
        QCOMPARE(istekler[0].field(QStringLiteral("stok_id")), QStringLiteral("70"));
        // No category is given, and the request says so with -1 instead of leaving the field out.
        QCOMPARE(istekler[0].field(QStringLiteral("kategoriID")), QStringLiteral("-1"));
        // A refused online search comes back as an empty array, not null, so a caller can loop
        // over it without a check.
        m.sunucu->setDefault(yol, zarf(99));
        QCOMPARE(runTask(b.stokAra(QStringLiteral("kal"), 1, cevrimici)), Json::array());
    }

    void bankaHesaplari()
    {
        QVERIFY(LinesMachine::koy("M_BANK_ACC", Json{{"LOGICALREF", 1}, {"SPECODE", "POS"}, {"DEFINITION_", "Pos 1"}}));
        QVERIFY(LinesMachine::koy("M_BANK_ACC", Json{{"LOGICALREF", 2}, {"SPECODE", "VADESIZ"}, {"DEFINITION_", "Vadesiz"}}));
        FaturaFisIslemleriBack b;
        const auto h = b.bankaHesaplari();
        // Of the two accounts only the one with SPECODE POS is returned.
        QCOMPARE(h.size(), size_t(1));
        QCOMPARE(h[0].getText("DEFINITION_"), std::optional<std::string>("Pos 1"));
    }
};

QEV_TEST_CLASS(FisIslemleriTest)
#include "fisislemleritest.moc"
