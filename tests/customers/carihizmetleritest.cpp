/*
 * Exercises the customer card business class against a test server and a test dialog service,
 * without a real backend. Each test starts with the fixture open and a known currency list in
 * Static, which the statement totals read to resolve currency codes and symbols. Some tests call
 * the calculation functions directly on JSON rows. Others set replies on the fixture's server, run
 * the returned task to its end, then check both the result and the request that was sent. Replies
 * have to be set before the task runs, and lastRequest() has to be read before the next call
 * replaces it.
 */
#include "business/bllcarikart.h"
#include "classes/qevsatirdeposu.h"
#include "customersfixture.h"
#include "models/m_currency_type.h"
#include "models/m_firma.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"

#include <QPointer>
#include <QTest>

namespace {

// The currency list as the currency class builds it: the local entry, the stored rows
// (Turkish lira 160 with ID 160, US dollar 1, euro 20), the reporting entry.
void dovizListesiKur()
{
    // The local and the reporting entry share ID -1 and differ in DovizTipi (0 and -1), so a
    // lookup by ID alone can't tell them apart.
    Json yerel{{"ID", -1}, {"DovizAdi", "Yerel Para Birimi"}, {"DovizKisaltma", "TL"}, {"DovizSimge", "₺"},
               {"DovizTipi", 0}};
    Static::dovizListesi() = Json::array({
        yerel,
        Json{{"ID", 160}, {"DovizAdi", "Türk Lirası"}, {"DovizKisaltma", "TL"}, {"DovizSimge", "₺"}, {"DovizTipi", 160}},
        Json{{"ID", 1}, {"DovizAdi", "Amerikan Doları"}, {"DovizKisaltma", "USD"}, {"DovizSimge", "$"}, {"DovizTipi", 1}},
        Json{{"ID", 20}, {"DovizAdi", "Euro"}, {"DovizKisaltma", "EUR"}, {"DovizSimge", "€"}, {"DovizTipi", 20}},
        Json{{"ID", -1}, {"DovizAdi", "Raporlama Dövizi"}, {"DovizTipi", -1}},
    });
    // Repeats the local entry as a model object. Its name, "Yerel Para Birimi", is what the
    // general totals row is expected to show, while a lira row shows "Türk Lirası".
    M_CURRENCY_TYPE y;
    y.set("DovizAdi", "Yerel Para Birimi");
    y.set("DovizKisaltma", "TL");
    y.set("DovizSimge", "₺");
    y.set("DovizTipi", 0);
    Static::yerelParaBirimiDovizObje() = y;
    // Has to match the ID of a stored row in the list above: statement lines with TRCURR 0 or no
    // TRCURR are expected to come out as 160.
    Static::firma().set("LOCALCTYP", 160);
}

// DEBIT and CREDIT are amounts in the local currency; debitCur and creditCur are the same movement
// in the currency named by trcurr. In a dollar row of 3500.0 and 100.0, 100 dollars are worth 3500
// lira.
Json satir(Json trcurr, double debit, double credit, double debitCur = 0, double creditCur = 0)
{
    Json s{{"TARIH", "2024-01-02"}, {"DEBIT", debit}, {"CREDIT", credit}, {"DEBIT_CUR", debitCur},
           {"CREDIT_CUR", creditCur}};
    // A null trcurr leaves the key out altogether, which gives the tests a row with no TRCURR as
    // distinct from one holding 0.
    if (!trcurr.is_null())
        s["TRCURR"] = trcurr;
    return s;
}

// Returns the keys in the order the row yields them, so a comparison with a QStringList checks the
// column order as well as the names. The expected list isn't alphabetical, so Json has to keep
// insertion order.
QStringList toplamAnahtarlari(const Json &row)
{
    QStringList out;
    for (const auto &kv : row.items())
        out << toQString(kv.key());
    return out;
}

// A statement as its map, its rows read back out of the store.
Json harita(const CariExtre &e)
{
    // Starts as an explicit array so that a statement without rows gives [] and not null, which
    // the failed-call comparison depends on. ExtreListesi is dereferenced unconditionally, so even
    // an empty statement must carry a store.
    Json l = Json::array();
    for (size_t i = 0; i < e.ExtreListesi->satirSayisi(); ++i)
        l.push_back(e.ExtreListesi->satir(i));
    return Json{{"Toplamlar", e.Toplamlar}, {"ExtreListesi", std::move(l)}};
}

} // namespace

// The statement totals, the taxpayer check, the next customer code, the risk report
// and the customer picker.
class CariHizmetleriTest : public QObject
{
    Q_OBJECT
    CustomersFixture fx;

private Q_SLOTS:
    // Qt Test runs this before each test function and again before each data row, so a changed
    // currency list can't carry over from one case to the next.
    void init()
    {
        QVERIFY(fx.ac());
        dovizListesiKur();
    }
    void cleanup()
    {
        // The picker test installs a lambda that captures its local variables by reference.
        // Clearing it here drops those references even when a failed check makes that test return
        // early.
        BllCariKart::setMusteriListeSayfasiKurucu({});
        fx.kapat();
    }

    void localCurrencyOnlyGivesOneTotalsRow()
    {
        const Json e = harita(BllCariKart::extreHesapla(
            Json::array({satir(160, 100.0, 30.0), satir(0, 50.0, 0.0, 7.0, 0.0), satir(Json(), 0.0, 200.5)})));
        const Json &liste = e["ExtreListesi"];
        QCOMPARE(int(liste.size()), 3);
        // TRCURR 0 or missing counts in the local currency and keeps "0.0".
        QCOMPARE(liste[1]["TRCURR"], Json(160));
        QCOMPARE(liste[2]["TRCURR"], Json(160));
        // The second row carries 7.0 in DEBIT_CUR, yet the text stays "0.0" and the 7 enters no
        // total, because the row counts as local.
        QCOMPARE(text(liste[1]["DEBIT_CURSTR"]), QStringLiteral("0.0"));
        QCOMPARE(text(liste[1]["CREDIT_CURSTR"]), QStringLiteral("0.0"));
        QCOMPARE(liste[0]["TARIH"], Json("2024-01-02"));

        const Json &t = e["Toplamlar"];
        QCOMPARE(int(t.size()), 1);
        // The extra parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        QCOMPARE(toplamAnahtarlari(t[0]), (QStringList{"ID", "DovizAdi", "DovizKisaltma", "DovizSimge", "Alacak", "Borc",
                                                         "AlacakYpb", "BorcYpb", "ToplamBakiye", "BorcAlacakBilgi"}));
        QCOMPARE(t[0]["ID"], Json(160));
        QCOMPARE(t[0]["DovizAdi"], Json("Türk Lirası"));
        // ID 160 is the local currency: its amounts are the local ones, not the _CUR ones.
        QCOMPARE(t[0]["Alacak"].get<double>(), 230.5);
        QCOMPARE(t[0]["Borc"].get<double>(), 150.0);
        QCOMPARE(t[0]["AlacakYpb"].get<double>(), 230.5);
        // The balance is the absolute difference and the letter gives its side: credit 30 + 200.5
        // = 230.5 against debit 100 + 50 = 150 leaves 80.5 on the credit side, "(A)". With a
        // single currency no general row follows.
        QCOMPARE(t[0]["ToplamBakiye"].get<double>(), 80.5);
        QCOMPARE(t[0]["BorcAlacakBilgi"], Json("(A)"));
    }

    // Dollars and lira: one row per currency in first-seen order, then the general row
    // of the local amounts; an unknown currency gives no row and adds nothing.
    void severalCurrenciesGetAGeneralRow()
    {
        // The last row holds its currency as the string "1" and must still join the dollar total.
        // The row with 999 has large amounts so that any leak into a total would show at once.
        const Json e = harita(BllCariKart::extreHesapla(Json::array({
            satir(1, 3500.0, 0.0, 100.0, 0.0),
            satir(160, 0.0, 1000.0),
            satir(1, 0.0, 1750.0, 0.0, 50.0),
            satir(999, 99999.0, 0.0, 5.0, 0.0),
            satir("1", 350.0, 0.0, 10.0, 0.0),
        })));
        QCOMPARE(int(e["ExtreListesi"].size()), 5);
        QCOMPARE(text(e["ExtreListesi"][0]["DEBIT_CURSTR"]), QStringLiteral("100,00 $"));
        QCOMPARE(text(e["ExtreListesi"][0]["CREDIT_CURSTR"]), QStringLiteral("0,00 $"));
        QCOMPARE(text(e["ExtreListesi"][1]["DEBIT_CURSTR"]), QStringLiteral("0.0"));
        // The row with the unknown currency stays in the list, but without a symbol to format with
        // it keeps "0.0" despite its 5.0 in DEBIT_CUR.
        QCOMPARE(text(e["ExtreListesi"][3]["DEBIT_CURSTR"]), QStringLiteral("0.0"));

        const Json &t = e["Toplamlar"];
        QCOMPARE(int(t.size()), 3);
        QCOMPARE(t[0]["DovizKisaltma"], Json("USD"));
        // Dollar amounts come from the _CUR fields, 100 + 10 = 110 debit and 50 credit, while the
        // Ypb pair sums the local values of the same rows: 3500 + 350 = 3850 and 1750.
        QCOMPARE(t[0]["Borc"].get<double>(), 110.0);
        QCOMPARE(t[0]["Alacak"].get<double>(), 50.0);
        QCOMPARE(t[0]["BorcYpb"].get<double>(), 3850.0);
        QCOMPARE(t[0]["AlacakYpb"].get<double>(), 1750.0);
        QCOMPARE(t[0]["ToplamBakiye"].get<double>(), 60.0);
        QCOMPARE(t[0]["BorcAlacakBilgi"], Json("(B)"));
        QCOMPARE(t[1]["DovizKisaltma"], Json("TL"));
        QCOMPARE(t[1]["BorcAlacakBilgi"], Json("(A)"));

        const Json &genel = t[2];
        // Shares ID 160 with the lira row before it, so only the name tells the two apart.
        QCOMPARE(genel["ID"], Json(160));
        QCOMPARE(genel["DovizAdi"], Json("Yerel Para Birimi"));
        // Local credit over both known currencies: 1750 from the dollar row plus 1000 from the
        // lira row. Debit is 3850, so the balance is 1100 on the debit side.
        QCOMPARE(genel["Alacak"].get<double>(), 2750.0);
        QCOMPARE(genel["Borc"].get<double>(), 3850.0);
        // The main amounts of the general row are already local, so its Ypb pair stays at zero.
        QCOMPARE(genel["AlacakYpb"].get<double>(), 0.0);
        QCOMPARE(genel["BorcYpb"].get<double>(), 0.0);
        QCOMPARE(genel["ToplamBakiye"].get<double>(), 1100.0);
        QCOMPARE(genel["BorcAlacakBilgi"], Json("(B)"));
    }

    void statementOverTheWire()
    {
        fx.sv->setDefault("/api/Musteri/CariExtre", zarf(1, Json::array({satir(20, 0.0, 400.0, 0.0, 10.0)})));
        const Json e = harita(runTask(BllCariKart().cariExtre(4521)));
        const RestRequest r = fx.sv->lastRequest();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.field("logo_cari_id"), QStringLiteral("4521"));
        // One foreign currency alone gets its own row and no general row, just as lira alone does.
        QCOMPARE(int(e["Toplamlar"].size()), 1);
        QCOMPARE(e["Toplamlar"][0]["DovizSimge"], Json("€"));
        QCOMPARE(text(e["ExtreListesi"][0]["CREDIT_CURSTR"]), QStringLiteral("10,00 €"));

        // The reply carries a usable row along with result 99, which shows that the result code
        // decides: the row is dropped and both lists come back empty, not null.
        fx.sv->setDefault("/api/Musteri/CariExtre", zarf(99, Json::array({satir(20, 1.0, 0.0)})));
        const Json bos = harita(runTask(BllCariKart().cariExtre(4521)));
        QCOMPARE(bos, (Json{{"Toplamlar", Json::array()}, {"ExtreListesi", Json::array()}}));
    }

    // Qt Test pairs this with the function of the same name without _data and runs that once per
    // row. The column names must match the QFETCH names.
    void taxpayerRequestUsesTheRightIdentifier_data()
    {
        QTest::addColumn<Json>("kart");
        QTest::addColumn<QString>("kimlik");
        QTest::newRow("person by TCKNO") << Json{{"LOGICALREF", 1}, {"ISPERSCOMP", 1}, {"TCKNO", "12345678901"},
                                                 {"TAXNR", "9990001112"}}
                                         << QStringLiteral("12345678901");
        QTest::newRow("company by TAXNR") << Json{{"LOGICALREF", 1}, {"ISPERSCOMP", 0}, {"TCKNO", "12345678901"},
                                                  {"TAXNR", "9990001112"}}
                                          << QStringLiteral("9990001112");
        // With neither number on the card the request still holds one identifier, an empty string,
        // and not an empty list.
        QTest::newRow("no identifier") << Json{{"LOGICALREF", 1}} << QString();
    }
    void taxpayerRequestUsesTheRightIdentifier()
    {
        QFETCH(Json, kart);
        QFETCH(QString, kimlik);
        auto k = M_CLCARD::fromJson(kart);
        QVERIFY(k);
        QCOMPARE(BllCariKart::mukellefIstegi(*k), (Json{{"IdentifierList", Json::array({toStd(kimlik)})}}));
    }

    // An array with an entry rewrites all four fields, using blanks where the answer has nothing.
    // Anything else, such as an empty array, an error map or null, leaves the card alone.
    void taxpayerAnswerChangesTheCard_data()
    {
        QTest::addColumn<Json>("cevap");
        QTest::addColumn<Json>("beklenen"); // ACCEPTEINV, DEFINITION_, POSTLABELCODE, SENDERLABELCODE; null: unchanged
        const Json pk = Json::array({Json{{"Title", "PK UNVAN A.Ş."}, {"Alias", "urn:mail:pk@firma"}}});
        const Json gb = Json::array({Json{{"Title", "GB UNVAN A.Ş."}, {"Alias", "urn:mail:gb@firma"}}});
        // With both boxes present the title comes from InvoiceGbList; the next row shows
        // InvoicePkList supplying it when the other is empty.
        QTest::newRow("both boxes") << Json::array({Json{{"Invoice", 1}, {"InvoicePkList", pk}, {"InvoiceGbList", gb}}})
                                    << Json::array({1, "GB UNVAN A.Ş.", "urn:mail:pk@firma", "urn:mail:gb@firma"});
        // Invoice is 2 here and ACCEPTEINV still becomes 1, so the field is a yes/no flag and not
        // a copy of the number.
        QTest::newRow("post box only") << Json::array({Json{{"Invoice", 2}, {"InvoicePkList", pk},
                                                            {"InvoiceGbList", Json::array()}}})
                                       << Json::array({1, "PK UNVAN A.Ş.", "urn:mail:pk@firma", ""});
        QTest::newRow("registered, no entries") << Json::array({Json{{"Invoice", 1}}}) << Json::array({1, "", "", ""});
        QTest::newRow("entry without alias")
            << Json::array({Json{{"Invoice", 1}, {"InvoicePkList", Json::array({Json{{"Title", "T"}}})}}})
            << Json::array({1, "T", "", ""});
        // A zero Invoice wins over the filled InvoicePkList: its title and alias are ignored and
        // the old labels are cleared.
        QTest::newRow("not registered") << Json::array({Json{{"Invoice", 0}, {"InvoicePkList", pk}}})
                                        << Json::array({0, "", "", ""});
        QTest::newRow("empty list") << Json::array() << Json();
        QTest::newRow("token failure map") << Json{{"code", "401"}, {"message", "token alınamadı"}} << Json();
        QTest::newRow("transport failure map") << Json{{"code", "850"}} << Json();
        QTest::newRow("no answer") << Json() << Json();
    }
    void taxpayerAnswerChangesTheCard()
    {
        QFETCH(Json, cevap);
        QFETCH(Json, beklenen);
        // Every field the answer may touch starts with an old value, so a cleared field can be
        // told from an untouched one.
        auto k = M_CLCARD::fromJson(Json{{"LOGICALREF", 7}, {"DEFINITION_", "Eski Unvan"}, {"ACCEPTEINV", 0},
                                         {"POSTLABELCODE", "eski-pk"}, {"SENDERLABELCODE", "eski-gb"}});
        QVERIFY(k);
        const M_CLCARD sonuc = BllCariKart::mukellefCevabiniUygula(*k, cevap);
        if (beklenen.is_null()) {
            QVERIFY(sonuc == *k);
            return;
        }
        QCOMPARE(sonuc.get("ACCEPTEINV"), beklenen[0]);
        QCOMPARE(sonuc.get("DEFINITION_"), beklenen[1]);
        QCOMPARE(sonuc.get("POSTLABELCODE"), beklenen[2]);
        QCOMPARE(sonuc.get("SENDERLABELCODE"), beklenen[3]);
        QCOMPARE(sonuc.get("LOGICALREF"), Json(7));
    }

    // The check through the e-receipt service: the person's identity number goes as
    // JSON, the answer changes the card; a refused token leaves the card as it was.
    void taxpayerCheckOverTheWire()
    {
        // Points the e-receipt service at the test server; the token stored next lets the first
        // check go out with one already in place.
        Static::ayarlarJsonSistem()["E_ADISYON_API_SERVIS_ADRESI"] = toStd(fx.sv->baseUrl());
        QVERIFY(runTask(QevLocalStorage().setLocalStorageString("tokenEadisyon", QStringLiteral("e-token"))));
        fx.sv->enqueue("/eAdisyon/ValidateGibUser",
                       RestReply::json(Json::array({Json{{"Invoice", 1},
                                                         {"InvoicePkList", Json::array({Json{{"Title", "AHMET YILMAZ"},
                                                                                             {"Alias", "urn:mail:pk"}}})}}})));
        // TCKNO and TAXNR differ, so sending the wrong one would show in the request body.
        auto k = M_CLCARD::fromJson(Json{{"LOGICALREF", 3}, {"ISPERSCOMP", 1}, {"TCKNO", "12345678901"},
                                         {"TAXNR", "1112223334"}, {"DEFINITION_", "Ahmet"}, {"ACCEPTEINV", 0}});
        QVERIFY(k);
        BllCariKart kart;
        const M_CLCARD sonuc = runTask(kart.mukellefKontrol(*k));
        const RestRequest r = fx.sv->lastRequest();
        QCOMPARE(r.pathText(), QStringLiteral("/eAdisyon/ValidateGibUser"));
        QCOMPARE(Json::parse(r.body.toStdString()), (Json{{"IdentifierList", Json::array({"12345678901"})}}));
        QCOMPARE(sonuc.get("ACCEPTEINV"), Json(1));
        QCOMPARE(sonuc.get("DEFINITION_"), Json("AHMET YILMAZ"));
        QCOMPARE(sonuc.get("POSTLABELCODE"), Json("urn:mail:pk"));
        QCOMPARE(sonuc.get("SENDERLABELCODE"), Json(""));

        // The queued reply is used up by now, so these defaults answer. /token refuses too, so no
        // new token can be had, and the result must equal the card passed in, not the updated one
        // from the first check.
        fx.sv->setDefault("/eAdisyon/ValidateGibUser", RestReply(401));
        fx.sv->setDefault("/token", RestReply(401));
        QVERIFY(runTask(kart.mukellefKontrol(*k)) == *k);
    }

    // The setting is 1 and the card says 0, so the expected value shows which one won. The setting
    // applies only to a card with LOGICALREF -1 whose state the user didn't choose.
    void cardPreparedForTheServer_data()
    {
        QTest::addColumn<qint64>("ref");
        QTest::addColumn<bool>("kullaniciSecimli");
        QTest::addColumn<Json>("aktif");
        QTest::newRow("new card takes the setting") << qint64(-1) << false << Json(1);
        QTest::newRow("new card, form's choice") << qint64(-1) << true << Json(0);
        QTest::newRow("stored card keeps its own") << qint64(55) << false << Json(0);
    }
    void cardPreparedForTheServer()
    {
        QFETCH(qint64, ref);
        QFETCH(bool, kullaniciSecimli);
        QFETCH(Json, aktif);
        Static::ayarlarJsonSistem()["MUSTERI_AKTIFLIK_KAYIT"] = 1;
        auto k = M_CLCARD::fromJson(Json{{"LOGICALREF", ref}, {"ACTIVE", 0}, {"COUNTRY", "Almanya"}});
        QVERIFY(k);
        const M_CLCARD s = BllCariKart::kayitIcinHazirla(*k, kullaniciSecimli);
        // The card arrives with "Almanya", and in all three cases the country is overwritten,
        // whatever happens to ACTIVE.
        QCOMPARE(s.get("COUNTRY"), Json("Türkiye"));
        QCOMPARE(s.get("COUNTRYCODE"), Json("TR"));
        QCOMPARE(s.get("ACTIVE"), aktif);
    }

    void nextCustomerCode_data()
    {
        QTest::addColumn<Json>("cevap");
        QTest::addColumn<int>("sonuc");
        QTest::addColumn<QString>("kod");
        // The list parts are joined to "120.099" before counting up, and the carry gives "120.100"
        // with the leading text kept.
        QTest::newRow("carry into the hundreds") << Json::array({"120.", "099"}) << 1 << QStringLiteral("120.100");
        // The width stays fixed: 999 turns into 000 and no fourth digit is added.
        QTest::newRow("all nines wrap") << Json::array({"999"}) << 1 << QStringLiteral("000");
        // Result code 2 counts as success here, as 1 does; only the digits change, 0199 to 0200.
        QTest::newRow("letters stay") << Json::array({"CR-0199"}) << 2 << QStringLiteral("CR-0200");
        QTest::newRow("failed call") << Json::array({"120.099"}) << 99 << QString();
        // The text would make a valid code, but data that isn't an array gives an empty string.
        QTest::newRow("no list") << Json("120.099") << 1 << QString();
    }
    void nextCustomerCode()
    {
        QFETCH(Json, cevap);
        QFETCH(int, sonuc);
        QFETCH(QString, kod);
        fx.sv->setDefault("/api/Musteri/CariSonEklenenKodGetir", zarf(sonuc, cevap));
        QCOMPARE(runTask(BllCariKart().cariSonEklenenKodGetir(QStringLiteral("120."), 3)), kod);
        const RestRequest r = fx.sv->lastRequest();
        QCOMPARE(r.fieldNames(), (QStringList{"code", "cardType"}));
        QCOMPARE(r.field("code"), QStringLiteral("120."));
        QCOMPARE(r.field("cardType"), QStringLiteral("3"));
    }

    void riskReportPassesTheDataThrough()
    {
        const Json rows = Json::array({Json{{"BAKIYE", 1200.5}, {"RISK_LIMITI", 5000.0}}});
        fx.sv->enqueue("/api/Raporlar/MusteriRiskRaporu", zarf(1, rows));
        // Result 2 comes with a message, and the rows must still be returned unchanged. The two
        // replies are queued in the order the two calls below use them.
        fx.sv->enqueue("/api/Raporlar/MusteriRiskRaporu", zarf(2, rows, "uyarı"));
        BllCariKart kart;
        QCOMPARE(runTask(kart.cariRiskBilgisi(88)), rows);
        QCOMPARE(fx.sv->lastRequest().field("cari_id"), QStringLiteral("88"));
        QCOMPARE(runTask(kart.cariRiskBilgisi(88)), rows);
    }

    void pickerOpensTheCustomerListInSelectionMode()
    {
        QevTestDialogService dialogs;
        // A starting value that differs from the expected mode 1, so the check below fails if the
        // page constructor is never called.
        int istenenMod = -100;
        // QPointer turns null by itself when the page is destroyed, so the test is never left with
        // a dangling pointer.
        QPointer<QObject> sayfa;
        BllCariKart::setMusteriListeSayfasiKurucu([&](int mod) {
            istenenMod = mod;
            sayfa = new QObject;
            return sayfa.data();
        });
        const Json secilen{{"LOGICALREF", 12}, {"CODE", "120.12"}, {"DEFINITION_", "Seçilen"}};
        // Prepares one answer only, so the second cariSecModal call below finds none and ends
        // without a choice.
        dialogs.cevapla(secilen);
        BllCariKart kart;
        QObject ekran;
        const std::optional<Json> sonuc = runTask(kart.cariSecModal(&ekran));
        QCOMPARE(istenenMod, 1);
        // Has to come before the dereference, since reading an empty optional is undefined.
        QVERIFY(sonuc);
        QCOMPARE(*sonuc, secilen);
        QCOMPARE(int(dialogs.cagrilar("page").size()), 1);
        // Compares addresses: the dialog must be opened for the very object handed to
        // cariSecModal.
        QCOMPARE(dialogs.cagrilar("page")[0].context, &ekran);

        // Closed without a choice.
        QVERIFY(!runTask(kart.cariSecModal(&ekran)));
        // No customer list in this program: nothing opens.
        BllCariKart::setMusteriListeSayfasiKurucu({});
        QVERIFY(!runTask(kart.cariSecModal(&ekran)));
        // Counts the chosen and the cancelled call; the third, made without a page constructor,
        // must not reach the dialog service.
        QCOMPARE(int(dialogs.cagrilar("page").size()), 2);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included here,
// after the definition.
QEV_TEST_CLASS(CariHizmetleriTest)
#include "carihizmetleritest.moc"
