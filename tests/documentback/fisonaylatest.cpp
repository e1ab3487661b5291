// Confirming a working list: the header built from the totals, the customer, the user and
// the header fields; the balances, the stock figures and the binding of the lines, all or
// nothing; the notification and the position stamp after; and the send step that uploads
// the stored document once.
#include "business/bllclientgeopos.h"
#include "business/bllsiparisbaslik.h"
#include "docbackfixture.h"
#include "qevtestregistry.h"

#include <QtTest>
#include <cmath>

namespace {

// The figures are fixed shares of the grand total, so a test can work them out: 650 gives TOPLAM
// 585, ARA_TOPLAM 520, TOPLAM_KDV 130 and TOPLAM_ISKONTO 65. They are not meant to add up as a
// real document would.
LINE_DETAILS toplamlar(double genelToplam, std::vector<M_ORDER_LINE> satirlar = {})
{
    LINE_DETAILS t;
    t.set("TOPLAM", genelToplam * 0.9);
    t.set("ARA_TOPLAM", genelToplam * 0.8);
    t.set("TOPLAM_KDV", genelToplam * 0.2);
    t.set("TOPLAM_ISKONTO", genelToplam * 0.1);
    t.set("TOPLAM_EK_VERGI", 0.0);
    t.set("GENEL_TOPLAM", genelToplam);
    t.DETAYLAR = std::move(satirlar);
    return t;
}

// Reads the stored row back, so the record handed to the confirmation carries its real key. The pk
// must be that of a line already put in with satirKoy, because the parsed result is dereferenced
// straight away.
M_ORDER_LINE satirKaydi(qint64 pk)
{
    return *M_ORDER_LINE::fromJson(DocBackMachine::satir(pk));
}

// An absent or unreadable column becomes NaN, which equals none of the expected numbers, so a lost
// column fails the comparison instead of passing as 0.
double onaySayisi(const Json &row, const char *k) { return QevAlan::ondalik(row, k).value_or(NAN); }

Json tekSatir(const char *tablo, const std::string &kosul = "1 = 1")
{
    // The row comes back only when exactly one matches. No match, several matches and a failed
    // query all give a null Json, so the callers also check that the row is unique.
    auto r = BaseRepository(tablo).execRawQuerySelect(std::string("select * from ") + tablo + " where " + kosul);
    return r && r->size() == 1 ? r->front() : Json();
}

// A failed query gives -1, so it can't be mistaken for an empty table where a test expects 0 rows.
int onaySayisi(const char *tablo)
{
    auto r = BaseRepository(tablo).execRawQuerySelect(std::string("select count(*) AS N from ") + tablo);
    return r ? int(r->front()["N"].get<qint64>()) : -1;
}

} // namespace

class FisOnaylaTest : public QObject
{
    Q_OBJECT
    DocBackMachine m;

    static FisOnaylaArgs bos() { return {}; }

private Q_SLOTS:
    // Qt Test runs this before every data row as well as every plain test, so the rates, the user
    // and the rights are set anew even when an earlier row changed them.
    void init()
    {
        QVERIFY(m.ac());
        // Each rate serves a case: 0 is the local currency, 1 a foreign one at 32.5, 20 the report
        // currency at 30, and 30 has a rate of 0 to reach the fallback. Type 77 is left out on
        // purpose, as a later row needs an unknown currency.
        Static::dovizListesi() = Json::array({Json{{"DovizTipi", 0}, {"EfektifSatis", 1.0}},
                                              Json{{"DovizTipi", 1}, {"EfektifSatis", 32.5}},
                                              Json{{"DovizTipi", 20}, {"EfektifSatis", 30.0}},
                                              Json{{"DovizTipi", 30}, {"EfektifSatis", 0.0}}});
        // With 20 as the report currency, REPORTRATE is expected to be 30 and a document currency
        // of -1 is expected to resolve to 20.
        Static::firma().set("FIRMREPCURR", 20);
        QVERIFY(LinesMachine::kullanici(1, Json::object()));
        QevLocalStorage depo;
        // These are the values the header falls back to when no argument overrides them. Warehouse
        // 2, branch 3, department 6, factory 9 and salesman 15 all differ, so two swapped columns
        // show up.
        const Json user{{"ID", 4},       {"AUTH_ID", 1},       {"WAREHOUSE_REF", 2}, {"BRANCH_ID", 3},
                        {"DEPARTMENT_ID", 6}, {"COSTGRP", 1},  {"FACTNR", 9},        {"SLSMAN_REF", 15},
                        {"CYPHCODE", "Y1"}};
        QVERIFY(runTask(depo.setLocalStorageString("personel", toQString(user.dump()))));
    }
    void cleanup() { m.kapat(); }

    // A row lists just the columns it is about; the test compares the keys of "beklenen" and
    // ignores the other columns of the header.
    void baslikSutunlari_data()
    {
        QTest::addColumn<int>("tur");
        QTest::addColumn<int>("doviz");
        QTest::addColumn<double>("genelToplam");
        QTest::addColumn<Json>("kart");   // customer columns
        QTest::addColumn<Json>("args");   // named arguments as a map
        QTest::addColumn<Json>("beklenen");
        // All the rows share this card. Its plan 4 and its INSTEADOFDESP 1 matter most, since
        // later rows check when they are taken over and when they are not.
        const Json kart{{"CODE", "M-7"}, {"PAYMENTREF", 4}, {"PAYMENTTYPE", 2}, {"DELIVERYFIRM", "ARAS"},
                        {"DELIVERYMETHOD", "KARGO"}, {"TRADINGGRP", "TG"}, {"EINVOICEID", "E1"}, {"PROFILEID", 2},
                        {"INSTEADOFDESP", 1}, {"SENDMOD", 1}, {"EINVOICETYP", 3}};
        auto r = [](const char *ad, int tur, int doviz, double gt, Json kart, Json args, Json bek) {
            QTest::newRow(ad) << tur << doviz << gt << kart << args << bek;
        };
        // The baseline with no named arguments: warehouse, salesman and codes come from the user,
        // plan and carrier from the card. A local document has 0 for TRRATE and TRNET but still
        // gets a report amount, 650 / 30 = 21.67, and an unset accepteInv is stored as null.
        r("local invoice", 2, 0, 650.0, kart, Json::object(),
          {{"M_TYPE", 2}, {"TRCODE", 8}, {"DOCODE", "B-1"}, {"CLIENTREF", 7}, {"CLIENT_CODE", "M-7"},
           {"ADDDISCOUNTS", 0.0}, {"NETTOTAL", 650.0}, {"TOTALVAT", 130.0}, {"LINEEXCTYP", 0}, {"GENEXCTYP", 0},
           {"TRCURR", 0}, {"TRRATE", 0.0}, {"TRNET", 0.0}, {"REPORTRATE", 30.0}, {"REPORTNET", 650.0 / 30},
           {"PAYMENTTYPE", 2}, {"PAYDEFREF", 4}, {"SHPAGNCOD", "ARAS"}, {"SHPTYPCOD", "KARGO"}, {"TRADINGGRP", "TG"},
           {"EINVOICEID", "E1"}, {"PROFILEID", 2}, {"SENDMOD", 1}, {"EINVOICETYP", 3}, {"INSTEADOFDESP", 1},
           {"SALESMANREF", 15}, {"SOURCEINDEX", 2}, {"BRANCH", 3}, {"DEPARTMENT", 6}, {"FACTORYNR", 9},
           {"SOURCECOSTGRP", 1}, {"CYPHCODE", "Y1"}, {"SPECODE", ""}, {"STATUS", 0}, {"IS_SYNC", 0},
           {"TORBA_CARI_JSON", "{}"}, {"TIME_", nullptr}, {"ACCEPTEINV", nullptr}, {"WFSTATUS", nullptr},
           {"RECVREF", 0}, {"SHIPINFOREF", 0}, {"GENEXP1", ""}, {"GENEXP4", ""}, {"UPDCURR", 0},
           {"UPDTRCURR", 0}, {"PROJECTREF", 0}, {"LOGICALREF", 0}});
        // The net in the document's currency is the total over its rate: 650 / 32.5 = 20.
        r("foreign currency", 2, 1, 650.0, kart, Json::object(),
          {{"LINEEXCTYP", 2}, {"GENEXCTYP", 2}, {"TRCURR", 1}, {"TRRATE", 32.5}, {"TRNET", 20.0}});
        // A currency of -1 asks for the report currency: TRCURR becomes 20 from FIRMREPCURR and
        // the type 1 instead of 2, while TRRATE and TRNET stay 0.
        r("report currency", 2, -1, 600.0, kart, Json::object(),
          {{"LINEEXCTYP", 1}, {"TRCURR", 20}, {"TRRATE", 0.0}, {"TRNET", 0.0}});
        // Currency 30 is listed with a rate of 0. Dividing by it would give no usable amount, so 1
        // is used and TRNET equals the total, 600.
        r("rate 0 counts as 1", 2, 30, 600.0, kart, Json::object(), {{"LINEEXCTYP", 2}, {"TRRATE", 1.0}, {"TRNET", 600.0}});
        r("an unknown currency is local", 2, 77, 600.0, kart, Json::object(), {{"LINEEXCTYP", 0}, {"TRCURR", 0}});
        // Named arguments win over the fallbacks: BELGE_NO over the document number B-1, salesman
        // 8 over 15, plan 12 over the card's 4. Warehouse 0 is a real value and is kept,
        // accepteInv 0 is stored as 0 and not null, UPDCURR given as text becomes a number, and
        // the spaces around A-1 stay.
        r("header fields", 1, 0, 10.0, kart,
          {{"parametreler", {{"FIS_NO", " A-1 "}, {"BELGE_NO", "D-9"}, {"ACIKLAMA1", "a1"}, {"ACIKLAMA3", "a3"},
                             {"OZEL_KOD", "OZ"}, {"SEVK_ADRESI", {{"LOGICALREF", 55}}}, {"UPDCURR", "1"},
                             {"UPDTRCURR", 1}, {"VADE_TARIHI", "2027-05-06T00:00:00.000"}}},
           {"accepteInv", 0}, {"status", 4}, {"depoID", 0}, {"slsmanRef", 8}, {"projeId", 6}, {"logicalref", 123},
           {"sevkHesapCarisi", {{"LOGICALREF", 44}}}, {"teklifGuncelleme", true}, {"torbaCari", {{"AD", "x"}}},
           {"odemePlani", {{"LOGICALREF", 12}}}},
          {{"FICHENO", " A-1 "}, {"DOCODE", "D-9"}, {"GENEXP1", "a1"}, {"GENEXP2", ""}, {"GENEXP3", "a3"},
           {"SPECODE", "OZ"}, {"SHIPINFOREF", 55}, {"UPDCURR", 1}, {"UPDTRCURR", 1},
           {"POFFERBEGDT", "2027-05-06T00:00:00.000"}, {"ACCEPTEINV", 0}, {"STATUS", 4}, {"SOURCEINDEX", 0},
           {"SALESMANREF", 8}, {"PROJECTREF", 6}, {"LOGICALREF", 123}, {"RECVREF", 44}, {"WFSTATUS", 1},
           {"TORBA_CARI_JSON", "{\"AD\":\"x\"}"}, {"PAYDEFREF", 12}, {"INSTEADOFDESP", 1}});
        // A plan that is given but has reference 0 clears the plan; it does not fall back to the
        // card's 4. Warehouse -1 counts as none, so the user's 2 is used, and a document of type 3
        // does not take over the card's INSTEADOFDESP.
        r("plan below 1 is 0", 3, 0, 10.0, kart, {{"odemePlani", {{"LOGICALREF", 0}}}, {"depoID", -1}},
          {{"PAYDEFREF", 0}, {"INSTEADOFDESP", 0}, {"SOURCEINDEX", 2}});
        // YETKI_KOD replaces the user's Y1 as the authority code, and SPECODE stays empty because
        // the result carries no special code.
        r("point of sale codes", 2, 0, 10.0, kart, {{"islemSonucJson", {{"YETKI_KOD", "PK"}}}},
          {{"CYPHCODE", "PK"}, {"SPECODE", ""}});
        // An infinite total is still infinite after the division by 30, so the report amount has
        // to be replaced by 0 before it reaches the header.
        r("not finite", 2, 0, INFINITY, kart, Json::object(), {{"REPORTNET", 0.0}, {"TRNET", 0.0}});
    }
    void baslikSutunlari()
    {
        QFETCH(int, tur);
        QFETCH(int, doviz);
        QFETCH(double, genelToplam);
        QFETCH(Json, kart);
        QFETCH(Json, args);
        QFETCH(Json, beklenen);
        FisOnaylaArgs a;
        if (args.contains("parametreler"))
            a.parametreler = args["parametreler"];
        // A row without this key means no choice was made, passed on as -1, which the baseline row
        // expects to see as a null ACCEPTEINV.
        a.accepteInv = QevAlan::tamSayi(args, "accepteInv").value_or(-1);
        a.status = QevAlan::tamSayi(args, "status").value_or(0);
        // Set only when the row names it, so that rows without it exercise the fallback to the
        // user's warehouse. The salesman below works the same way.
        if (args.contains("depoID"))
            a.depoID = args["depoID"].get<qint64>();
        if (args.contains("slsmanRef"))
            a.slsmanRef = args["slsmanRef"].get<qint64>();
        a.projeId = QevAlan::tamSayi(args, "projeId").value_or(0);
        a.logicalref = QevAlan::tamSayi(args, "logicalref").value_or(0);
        if (args.contains("sevkHesapCarisi"))
            a.sevkHesapCarisi = args["sevkHesapCarisi"];
        a.teklifGuncelleme = QevAlan::bayrak(args, "teklifGuncelleme").value_or(false);
        if (args.contains("torbaCari"))
            a.torbaCari = args["torbaCari"];
        // Presence counts here: without the key the card's plan applies, while a plan with
        // reference 0 is a choice of its own.
        if (args.contains("odemePlani"))
            a.odemePlani = args["odemePlani"];
        if (args.contains("islemSonucJson"))
            a.islemSonucJson = args["islemSonucJson"];
        // The header builder is called directly, with customer 7, transaction code 8 and document
        // number B-1 for every row; storing and binding are tested further down.
        const M_ORDER_FICHE b = FaturaFisIslemleriBack::fisBasligiOlustur(
            toplamlar(genelToplam), DocBackMachine::kart(7, kart), tur, 8, doviz, QStringLiteral("B-1"), a);
        const Json j = b.toJson();
        // Expected fractions are compared within 1e-9, since values such as 650 / 30 have no exact
        // form. A null where a number is expected drops to the exact branch and fails with both
        // values in the message.
        for (const auto &[k, v] : beklenen.items()) {
            if (v.is_number_float() && j[k].is_number())
                QVERIFY2(std::abs(j[k].get<double>() - v.get<double>()) < 1e-9, k.c_str());
            else
                QVERIFY2(j[k] == v, (k + ": " + j[k].dump() + " != " + v.dump()).c_str());
        }
        // The identifier has no value known beforehand, so the check stops at its being text.
        QVERIFY(j["GUID"].is_string());
    }

    // A number made of spaces counts as missing, and both cases get a generated one. The two
    // headers are built one after the other and must still differ, so the generated number can't
    // be a constant.
    void fisNo()
    {
        FisOnaylaArgs a;
        a.parametreler = Json{{"FIS_NO", "   "}};
        const M_ORDER_FICHE bosluk = FaturaFisIslemleriBack::fisBasligiOlustur(toplamlar(1), DocBackMachine::kart(7), 1,
                                                                             1, 0, QString(), a);
        const std::string no = bosluk.getText("FICHENO").value_or("");
        QVERIFY(!QString::fromStdString(no).trimmed().isEmpty());
        QVERIFY(no != "   ");
        const M_ORDER_FICHE yok = FaturaFisIslemleriBack::fisBasligiOlustur(toplamlar(1), DocBackMachine::kart(7), 1, 1,
                                                                          0, QString(), bos());
        QVERIFY(yok.getText("FICHENO").has_value());
        QVERIFY(yok.getText("FICHENO") != bosluk.getText("FICHENO"));
    }

    // The balances move for invoices only: sales raise the debit, purchases the credit,
    // the currency balance by the total over the rate (over 1 for a local document).
    void bakiyeler_data()
    {
        QTest::addColumn<int>("tur");
        QTest::addColumn<int>("trCode");
        QTest::addColumn<int>("doviz");
        QTest::addColumn<double>("borc");
        QTest::addColumn<double>("alacak");
        QTest::addColumn<double>("dovizli");
        // The card starts at debit 1500, credit 200 and currency balance 50. The total of 3000
        // gives 1500 + 3000 = 4500 and, at rate 30, 50 + 100 = 150.
        QTest::newRow("sale in foreign currency") << 2 << 8 << 20 << 4500.0 << 200.0 << 150.0;
        // Without a foreign currency the divisor is 1, so the currency balance takes the whole
        // total: 50 + 3000 = 3050.
        QTest::newRow("retail sale, local") << 2 << 7 << 0 << 4500.0 << 200.0 << 3050.0;
        // A purchase runs the other way: the credit becomes 200 + 3000 = 3200 and the currency
        // balance 50 - 100 = -50.
        QTest::newRow("purchase") << 2 << 1 << 20 << 1500.0 << 3200.0 << -50.0;
        // A return is an invoice too, but its code 3 is neither a sale nor a purchase here, so all
        // three figures stay at their start values.
        QTest::newRow("sales return") << 2 << 3 << 20 << 1500.0 << 200.0 << 50.0;
        QTest::newRow("order") << 1 << 8 << 20 << 1500.0 << 200.0 << 50.0;
        QTest::newRow("dispatch note") << 3 << 8 << 20 << 1500.0 << 200.0 << 50.0;
    }
    void bakiyeler()
    {
        QFETCH(int, tur);
        QFETCH(int, trCode);
        QFETCH(int, doviz);
        QFETCH(double, borc);
        QFETCH(double, alacak);
        QFETCH(double, dovizli);
        // The card exists twice, as the caller's object and as a stored row. The confirmation must
        // move both alike, which is why the test compares cari first and the table after it.
        M_CLCARD cari = DocBackMachine::kart(7, {{"DEBIT", 1500.0}, {"CREDIT", 200.0}, {"DOVIZLI_BAKIYE", 50.0}});
        QVERIFY(DocBackMachine::cariKoy(cari));
        const qint64 pk = DocBackMachine::satirKoy({{"TRCODE", trCode}});
        FaturaFisIslemleriBack b;
        const auto f = sonucu(b.fisOnayla(toplamlar(3000, {satirKaydi(pk)}), cari, tur, trCode, doviz, false, -1,
                                           QString(), bos()));
        QVERIFY2(f, qPrintable(f ? QString() : f.error()));
        QCOMPARE(cari.getReal("DEBIT"), std::optional<double>(borc));
        QCOMPARE(cari.getReal("CREDIT"), std::optional<double>(alacak));
        QCOMPARE(cari.getReal("DOVIZLI_BAKIYE"), std::optional<double>(dovizli));
        const Json kayitli = tekSatir("M_CLCARD");
        QCOMPARE(onaySayisi(kayitli, "DEBIT"), borc);
        QCOMPARE(onaySayisi(kayitli, "CREDIT"), alacak);
        QCOMPARE(onaySayisi(kayitli, "DOVIZLI_BAKIYE"), dovizli);
        QCOMPARE(kayitli["CODE"], Json("C7")); // the rest of the card stays
    }

    void stok_data()
    {
        QTest::addColumn<int>("tur");
        QTest::addColumn<int>("trCode");
        QTest::addColumn<bool>("ayar");
        QTest::addColumn<Json>("depo"); // null: none
        QTest::addColumn<double>("kalan");
        QTest::addColumn<double>("cikis");
        // The item starts with KALAN 10 and CIKIS 5, and the two lines for it add up to 3. A sale
        // gives 10 - 3 = 7 and 5 - 3 = 2. A dispatch note moves the stock although it leaves the
        // balances alone.
        QTest::newRow("dispatch sale, no warehouse") << 3 << 8 << true << Json() << 7.0 << 2.0;
        QTest::newRow("invoice sale, warehouse -1") << 2 << 7 << true << Json(-1) << 7.0 << 2.0;
        // With a real warehouse KALAN still falls to 7 but CIKIS keeps its 5; the row before shows
        // that -1 counts as no warehouse.
        QTest::newRow("sale with a warehouse") << 2 << 8 << true << Json(2) << 7.0 << 5.0;
        // A purchase adds the amount to both figures: 10 + 3 = 13 and 5 + 3 = 8.
        QTest::newRow("purchase") << 2 << 1 << true << Json() << 13.0 << 8.0;
        // From here on nothing may move: the setting is off, the document is an order, or the code
        // is that of a return.
        QTest::newRow("setting off") << 2 << 8 << false << Json() << 10.0 << 5.0;
        QTest::newRow("order") << 1 << 8 << true << Json() << 10.0 << 5.0;
        QTest::newRow("return") << 2 << 3 << true << Json() << 10.0 << 5.0;
    }
    void stok()
    {
        QFETCH(int, tur);
        QFETCH(int, trCode);
        QFETCH(bool, ayar);
        QFETCH(Json, depo);
        QFETCH(double, kalan);
        QFETCH(double, cikis);
        Static::ayarlarJsonSistem()["SATISTA_STOK_GUNCELLENSIN"] = ayar;
        QVERIFY(LinesMachine::koy("M_ITEMS", Json{{"LOGICALREF", 10}, {"CODE", "CAY"}, {"KALAN", 10.0}, {"CIKIS", 5.0}}));
        QVERIFY(LinesMachine::koy("M_ITEMS", Json{{"LOGICALREF", 11}, {"CODE", "BOS"}}));
        // Two lines of the same item, one with a variant, must be counted together. If the second
        // update overwrote the first, KALAN would end at 8 or 9 instead of 7.
        const qint64 a = DocBackMachine::satirKoy({{"AMOUNT", 1.0}});
        const qint64 c = DocBackMachine::satirKoy({{"AMOUNT", 2.0}, {"VARIANTREF", 4}});
        // Item 11 has a card without figures and item 12 has no card at all. Neither may make the
        // confirmation fail, and the row count at the end shows that no card is created for item
        // 12.
        const qint64 bos = DocBackMachine::satirKoy({{"STOCKREF", 11}, {"AMOUNT", 2.0}});
        const qint64 yok = DocBackMachine::satirKoy({{"STOCKREF", 12}, {"AMOUNT", 2.0}});
        FisOnaylaArgs args;
        if (!depo.is_null())
            args.depoID = depo.get<qint64>();
        M_CLCARD cari = DocBackMachine::kart(7);
        FaturaFisIslemleriBack b;
        const auto f = sonucu(b.fisOnayla(
            toplamlar(10, {satirKaydi(a), satirKaydi(c), satirKaydi(bos), satirKaydi(yok)}), cari, tur, trCode, 0,
            false, -1, QString(), args));
        QVERIFY(f);
        const Json u = tekSatir("M_ITEMS", "LOGICALREF = 10");
        QCOMPARE(onaySayisi(u, "KALAN"), kalan);
        QCOMPARE(onaySayisi(u, "CIKIS"), cikis);
        // Holds just for the rows in which stock moves; in the others item 11 keeps its empty
        // figures and there is no number to compare.
        if (ayar && tur != 1 && trCode != 3) {
            // Absent figures count as 0.
            const Json bosU = tekSatir("M_ITEMS", "LOGICALREF = 11");
            QCOMPARE(onaySayisi(bosU, "KALAN"), trCode == 1 ? 2.0 : -2.0);
        }
        QCOMPARE(onaySayisi("M_ITEMS"), 2);
    }

    // The lines of the list (and only they) move to the header with its currency and rate,
    // and its payment plan when it has one.
    void baglama()
    {
        QVERIFY(DocBackMachine::cariKoy(DocBackMachine::kart(7)));
        const qint64 a = DocBackMachine::satirKoy({{"PAYDEFREF", 3}});
        const qint64 c = DocBackMachine::satirKoy({{"STOCKREF", 11}, {"PAYDEFREF", 0}});
        // Each of these three lines misses one condition of the binding: another customer, another
        // ARA_SATIS_ID, another list. An update that dropped one of the conditions would pull in
        // the matching line.
        const qint64 baskaCari = DocBackMachine::satirKoy({{"CLIENTREF", 8}});
        const qint64 araSatis = DocBackMachine::satirKoy({{"ARA_SATIS_ID", 2}});
        const qint64 baskaListe = DocBackMachine::satirKoy({{"ORDFICHEREF", -98}});
        M_CLCARD cari = DocBackMachine::kart(7, {{"PAYMENTREF", 0}});
        FaturaFisIslemleriBack b;
        FisOnaylaArgs args;
        // The plan of the document replaces the lines' own, whether they had one (3) or none (0);
        // both must end at 12.
        args.odemePlani = Json{{"LOGICALREF", 12}};
        const auto f = sonucu(b.fisOnayla(toplamlar(100, {satirKaydi(a), satirKaydi(c)}), cari, 1, 1, 1, false, -1,
                                           QStringLiteral("N1"), args));
        QVERIFY(f);
        const qint64 pk = f->getInt("PK_ID").value_or(0);
        QVERIFY(pk > 0);
        for (qint64 s : {a, c}) {
            const Json r = DocBackMachine::satir(s);
            QCOMPARE(r["ORDFICHEREF"], Json(pk));
            QCOMPARE(r["TRCURR"], Json(1));
            QCOMPARE(onaySayisi(r, "TRRATE"), 32.5);
            QCOMPARE(r["PAYDEFREF"], Json(12));
        }
        // A negative ORDFICHEREF marks a working list, a positive one the key of a stored header,
        // so the sign alone tells that these lines were not bound.
        for (qint64 s : {baskaCari, araSatis, baskaListe})
            QVERIFY(DocBackMachine::satir(s)["ORDFICHEREF"].get<qint64>() < 0);
        const Json h = tekSatir("M_ORDER_FICHE");
        // 0 means the document still waits to be sent. The held document below is stored with 3,
        // and the send step turns 0 into 1.
        QCOMPARE(h["IS_SYNC"], Json(0));
        QCOMPARE(h["DOCODE"], Json("N1"));
    }

    // A document to be held back is stored held, in the commit that stores it.
    void bekletilenBelgeBekletilerekYazilir()
    {
        QVERIFY(DocBackMachine::cariKoy(DocBackMachine::kart(7)));
        const qint64 a = DocBackMachine::satirKoy({});
        M_CLCARD cari = DocBackMachine::kart(7);
        FaturaFisIslemleriBack b;
        FisOnaylaArgs args;
        args.bekletilsin = true;
        const auto f = sonucu(b.fisOnayla(toplamlar(100, {satirKaydi(a)}), cari, 1, 1, 1, false, -1, QString(), args));
        QVERIFY(f);
        QCOMPARE(tekSatir("M_ORDER_FICHE")["IS_SYNC"], Json(3));
    }

    // Reference 0 means the document has no plan. The line then keeps its own 3; neither the 0 nor
    // the card's 9 may be written over it. For a local document the line's rate is 0.
    void planYoksaSatirlarKendiPlaniyla()
    {
        const qint64 a = DocBackMachine::satirKoy({{"PAYDEFREF", 3}});
        M_CLCARD cari = DocBackMachine::kart(7, {{"PAYMENTREF", 9}});
        FaturaFisIslemleriBack b;
        FisOnaylaArgs args;
        args.odemePlani = Json{{"LOGICALREF", 0}};
        QVERIFY(sonucu(b.fisOnayla(toplamlar(1, {satirKaydi(a)}), cari, 1, 1, 0, false, -1, QString(), args)));
        QCOMPARE(DocBackMachine::satir(a)["PAYDEFREF"], Json(3));
        QCOMPARE(onaySayisi(DocBackMachine::satir(a), "TRRATE"), 0.0);
    }

    // The point of sale: the lines of the default customer, the header of the real one.
    void onTanimliCari()
    {
        // Replaces the user set up by init with one whose rights name 500 as the default customer.
        QVERIFY(LinesMachine::kullanici(1, Json{{"CARI_YETKI", {{"ON_TANIMLI_CARI_ID", 500}}}}));
        const qint64 pesin = DocBackMachine::satirKoy({{"CLIENTREF", 500}});
        const qint64 kendi = DocBackMachine::satirKoy({});
        M_CLCARD cari = DocBackMachine::kart(7);
        FaturaFisIslemleriBack b;
        // The sixth argument, false in the other tests, makes the binding look for lines of
        // customer 500, while cari stays the customer of the header. The line of customer 7
        // therefore remains in the working list.
        const auto f = sonucu(b.fisOnayla(toplamlar(1, {satirKaydi(pesin)}), cari, 2, 7, 0, true, -1, QString(), bos()));
        QVERIFY(f);
        QCOMPARE(f->getInt("CLIENTREF"), std::optional<qint64>(7));
        QCOMPARE(DocBackMachine::satir(pesin)["ORDFICHEREF"], Json(f->getInt("PK_ID").value()));
        QCOMPARE(DocBackMachine::satir(kendi)["ORDFICHEREF"], Json(-1));
    }

    // With returnValue set the caller gets the built header back and nothing else happens: no key,
    // no stored row, no change to the balance, and the line stays in list -1.
    void sadeceBaslik()
    {
        const qint64 a = DocBackMachine::satirKoy({});
        M_CLCARD cari = DocBackMachine::kart(7, {{"DEBIT", 1.0}});
        QVERIFY(DocBackMachine::cariKoy(cari));
        FaturaFisIslemleriBack b;
        FisOnaylaArgs args;
        args.returnValue = true;
        args.siparisID = -75;
        const auto f = sonucu(b.fisOnayla(toplamlar(50, {satirKaydi(a)}), cari, 2, 8, 0, false, -1, QString(), args));
        QVERIFY(f);
        QVERIFY(f->isNull("PK_ID"));
        QCOMPARE(onaySayisi("M_ORDER_FICHE"), 0);
        QCOMPARE(cari.getReal("DEBIT"), std::optional<double>(1.0));
        QCOMPARE(DocBackMachine::satir(a)["ORDFICHEREF"], Json(-1));
    }

    // A failure after the header went in writes nothing: no header without lines, no
    // balance moved, the lines still in the working list.
    void hataliOnayHicbirSeyYazmaz()
    {
        Static::ayarlarJsonSistem()["SATISTA_STOK_GUNCELLENSIN"] = true;
        M_CLCARD cari = DocBackMachine::kart(7, {{"DEBIT", 1.0}});
        QVERIFY(DocBackMachine::cariKoy(cari));
        const qint64 a = DocBackMachine::satirKoy({});
        // An invoice sale with the stock setting on needs M_ITEMS, so dropping the table makes the
        // stock step fail in the middle of the confirmation.
        QVERIFY(QevSqlite::exec("DROP TABLE M_ITEMS"));
        FaturaFisIslemleriBack b;
        const auto f = sonucu(b.fisOnayla(toplamlar(50, {satirKaydi(a)}), cari, 2, 8, 0, false, -1, QString(), bos()));
        QVERIFY(!f);
        QVERIFY(!f.error().isEmpty());
        QCOMPARE(onaySayisi("M_ORDER_FICHE"), 0);
        // Rolling back the database does not restore an object in memory, so the caller's card is
        // checked apart from the stored one. A card left changed would carry the failed total into
        // the next attempt.
        QCOMPARE(cari.getReal("DEBIT"), std::optional<double>(1.0));
        QCOMPARE(onaySayisi(tekSatir("M_CLCARD"), "DEBIT"), 1.0);
        QCOMPARE(DocBackMachine::satir(a)["ORDFICHEREF"], Json(-1));
    }

    // A second confirmation of the same totals finds no lines left and stores nothing.
    void ikinciOnayReddedilir()
    {
        const qint64 a = DocBackMachine::satirKoy({});
        M_CLCARD cari = DocBackMachine::kart(7);
        FaturaFisIslemleriBack b;
        // The totals keep their copies of the lines, so the second call gets the same input as the
        // first. It has to notice from the database that no row is left in list -1, and must then
        // undo its own header.
        const LINE_DETAILS t = toplamlar(10, {satirKaydi(a)});
        QVERIFY(sonucu(b.fisOnayla(t, cari, 1, 1, 0, false, -1, QString(), bos())));
        QVERIFY(!sonucu(b.fisOnayla(t, cari, 1, 1, 0, false, -1, QString(), bos())));
        QCOMPARE(onaySayisi("M_ORDER_FICHE"), 1);
    }

    // The binding and the working-list reads find their lines by list and customer (the
    // newest-first read without a sort), the price choice through the items' price-list
    // index: no walk over a customer's history or over every price.
    void dizinler()
    {
        // Joins the steps of SQLite's query plan into one text to search. A statement that fails
        // gives an empty text, so the checks for an index fail as well.
        const auto plan = [](const std::string &sql) {
            QString p;
            for (const Json &r : QevSqlite::query("EXPLAIN QUERY PLAN " + sql).valueOr({}))
                p += QString::fromStdString(r.dump());
            return p;
        };
        const QString bagla = plan("UPDATE M_ORDER_LINE SET ORDFICHEREF = 5 WHERE ORDFICHEREF = -1 AND CLIENTREF = 7 "
                                   "AND ARA_SATIS_ID = -1");
        QVERIFY2(bagla.contains("(ORDFICHEREF=? AND CLIENTREF=?)"), qPrintable(bagla));
        const QString liste = plan("SELECT * FROM M_ORDER_LINE WHERE CLIENTREF = 7 AND ORDFICHEREF = -1 ORDER BY PK_ID DESC");
        QVERIFY2(liste.contains("IX_M_ORDER_LINE_ORDFICHEREF_CLIENTREF (ORDFICHEREF=? AND CLIENTREF=?)"), qPrintable(liste));
        // SQLite names a temporary B-tree in the plan when it has to sort for ORDER BY; its
        // absence shows that the index already delivers the rows in PK_ID order.
        QVERIFY2(!liste.contains("TEMP B-TREE"), qPrintable(liste));
        const QString fiyat = plan("SELECT * FROM M_ITEM_PRICE_LIST WHERE CARDREF = 3 AND PTYPE = 2 AND ACTIVE = 0");
        QVERIFY2(fiyat.contains("IX_M_ITEM_PRICE_LIST_CARDREF"), qPrintable(fiyat));
    }

    // The position stamp follows the stored document, the send step uploads it once.
    void konumVeGonderim()
    {
        // The position has to be recorded before the confirmation, as the stamp looked up below is
        // made from it and refers to the document through KAYNAK_REF.
        CihazKonumu konum;
        konum.enlem = 41.0;
        konum.boylam = 29.0;
        konum.zaman = QevDateTime::now();
        QVERIFY(BllClientGeoPos().konumEkle(konum));
        const qint64 a = DocBackMachine::satirKoy({{"STOCKREF", 1}});
        const qint64 c = DocBackMachine::satirKoy({{"STOCKREF", 2}});
        M_CLCARD cari = DocBackMachine::kart(7);
        FaturaFisIslemleriBack b;
        FisOnaylaArgs args;
        args.parametreler = Json{{"FIS_NO", "F-1"}};
        args.bildirim = false;
        const auto f = sonucu(b.fisOnayla(toplamlar(10, {satirKaydi(a), satirKaydi(c)}), cari, 1, 1, 0, false, -1,
                                           QString(), args));
        QVERIFY(f);
        const qint64 pk = f->getInt("PK_ID").value();
        const Json damga = tekSatir("M_CLIENT_GEOPOS", "KAYNAK_REF = " + std::to_string(pk));
        QVERIFY2(!damga.is_null(), "no stamp of the document");

        const QString yol = QStringLiteral("/api/Belge/SiparisKaydet");
        // The server's answer lists the key of the document as added. The same reply serves both
        // runs, so the difference between them comes from the stored state alone.
        m.sunucu->setDefault(yol, RestReply::json(Json{{"Sonuc", 1},
                                                       {"SonucJSON2", {{"EklenenKayitlar", {pk}},
                                                                       {"VarOlanKayıtlar", Json::array()},
                                                                       {"EklenemeyenKayitlar", Json::array()}}}}));
        QVERIFY(runTask(BllSiparisBaslik().siparisGonder()));
        // The second run still makes a request, but with an empty list: the first one set IS_SYNC
        // to 1, and that keeps the document from being uploaded twice.
        QVERIFY(runTask(BllSiparisBaslik().siparisGonder()));
        const auto istekler = m.sunucu->requestsTo(yol);
        QCOMPARE(istekler.size(), 2);
        const Json giden = Json::parse(toStd(istekler[0].field(QStringLiteral("eklenecek_siparisler"))));
        QCOMPARE(giden.size(), size_t(1));
        // The next run has nothing left to send.
        QCOMPARE(Json::parse(toStd(istekler[1].field(QStringLiteral("eklenecek_siparisler")))).size(), size_t(0));
        QCOMPARE(giden[0]["ORDER_FICHE"]["FICHENO"], Json("F-1"));
        QCOMPARE(giden[0]["ORDER_DETAILS"].size(), size_t(2));
        QCOMPARE(tekSatir("M_ORDER_FICHE")["IS_SYNC"], Json(1));
    }
};

QEV_TEST_CLASS(FisOnaylaTest)
#include "fisonaylatest.moc"
