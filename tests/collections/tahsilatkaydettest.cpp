// Saving collections and payments into a real database: the row, the customer's balance,
// the location stamp and the notification that the save starts on its own.
#include "business/blldovizcins.h"
#include "business/blltahsilatodeme.h"
#include "classes/static.h"
#include "collectionsfixture.h"
#include "models/m_clcard.h"
#include "models/m_firma.h"
#include "qevtestregistry.h"

#include <QRegularExpression>

namespace {

// Where the notification started by a save is posted; the fixture answers it with success by
// default.
const char *kTahsilatHareketi = "/api/Bildirim/BildirimHareketEkleNesnel";

// Every expected balance below starts from debit 1000, credit 100 and 500 in the customer's
// currency. Keys in ek replace these values or add to them, and a null there clears a field. If
// the model refuses the JSON, the error is logged and an empty customer comes back.
M_CLCARD musteri(const Json &ek = Json::object())
{
    Json m{{"LOGICALREF", 501}, {"DEFINITION_", "Kuzey Gıda"}, {"TRADINGGRP", "TOPTAN"},
           {"DEBIT", 1000.0},   {"CREDIT", 100.0},            {"DOVIZLI_BAKIYE", 500.0}};
    for (auto it = ek.begin(); it != ek.end(); ++it)
        m[it.key()] = it.value();
    auto r = M_CLCARD::fromJson(m);
    if (!r)
        qWarning().noquote() << r.error();
    return r ? *r : M_CLCARD();
}

// Gives null when there is no such row, also for the -1 that a failed kaydet returns.
Json satir(qint64 pk)
{
    const Rows r = CollectionsFixture::sec("select * from M_COLLECTION_PAYMENT where PK_ID=?", {Json(pk)});
    return r.empty() ? Json() : r.front();
}

// The column holds JSON as text, so it is parsed again here. Without the row, or with a null
// column, get throws and the test fails.
Json ekBilgi(qint64 pk) { return Json::parse(satir(pk)["EK_BILGI_JSON"].get<std::string>()); }

// The last four keys, from POSTERMINALNUM to CYPHCODE, appear in the stored details of a card row
// only; a cash row has no such keys at all.
Json kart()
{
    return Json{{"CREDITCNO", "4111111111111111"}, {"BATCHNUM", "B-17"},  {"APPROVENUM", "A-99"},
                {"DOCODE", "POS-1"},               {"POSTERMINALNUM", "T1"}, {"PAYMENTCODE", "P"},
                {"SPECODE", "S"},                  {"CYPHCODE", "C"}};
}

} // namespace

class TahsilatKaydetTest : public QObject
{
    Q_OBJECT
    CollectionsFixture fx;
    std::unique_ptr<BllTahsilatOdeme> b;

    // Puts the arguments that the tests vary least at the end: by default slip T-1, no cash card,
    // the local currency and no bank account. The customer is passed by reference because the save
    // moves the balance on that object too. A failure is logged and becomes -1, so a good save is
    // one above 0.
    qint64 kaydet(int cp, int m, double tutar, M_CLCARD &cari, const BllTahsilatOdeme::KaydetArgs &a = {},
                  const QString &fisNo = QStringLiteral("T-1"), qint64 kasa = 0, int doviz = 0,
                  std::optional<Json> hesap = std::nullopt)
    {
        auto r = b->tahsilatOdemeKaydet(cp, m, tutar, cari, QStringLiteral("açıklama"), doviz, hesap, fisNo, kasa, a);
        if (!r)
            qWarning().noquote() << r.error();
        return r ? *r : -1;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(fx.ac());
        // Dollar at 32.5, the local lira, the firm reporting in dollars.
        QVERIFY(fx.koy("M_CURRENCY_TYPE", Json{{"ID", 1}, {"DovizTipi", 1}, {"DovizKisaltma", "USD"},
                                               {"EfektifSatis", 32.5}}));
        QVERIFY(fx.koy("M_CURRENCY_TYPE", Json{{"ID", 2}, {"DovizTipi", 160}, {"DovizKisaltma", "TL"},
                                               {"EfektifSatis", 1.0}}));
        // These two refer to DovizTipi, not to the ID column: 160 is the lira row and 1 the dollar
        // row.
        QVERIFY(Static::firma().set("LOCALCTYP", 160));
        QVERIFY(Static::firma().set("FIRMREPCURR", 1));
        // Runs after both currency rows are stored, since the rates the saves use come from them.
        QVERIFY(runTask(BllDovizCins().dovizListesiDoldurStatic()));
        QVERIFY(fx.koy("M_CLCARD", musteri().toJson()));
        // Written by SQL and not through musteri(), so the customer objects in the tests do not
        // know the location. That lets a test see whether a save leaves the column alone.
        QVERIFY(QevSqlite::exec("update M_CLCARD set CLCARD_LOCATION='41.0#29.0' where LOGICALREF=501"));
        b = std::make_unique<BllTahsilatOdeme>();
    }
    void cleanup()
    {
        // The saving object goes first, so that it does not outlive the database and the server.
        b.reset();
        fx.kapat();
    }

    // The row as the table says, for a cash collection in the local currency.
    void cashCollectionRow()
    {
        M_CLCARD cari = musteri();
        BllTahsilatOdeme::KaydetArgs a;
        // A fixed time makes the due date and the creation date exact. The modification date comes
        // from the clock and is compared by its day only.
        a.islemTarihi = QDateTime(QDate(2026, 3, 5), QTime(9, 30));
        const qint64 pk = kaydet(1, 1, 100.005, cari, a);
        QVERIFY(pk > 0);
        const Json r = satir(pk);
        QCOMPARE(r["CP_TYPE"], Json(1));
        QCOMPARE(r["FICHE_NO"], Json("T-1"));
        QCOMPARE(r["CLCARD_ID"], Json(501));
        QCOMPARE(r["CSCARD_ID"], Json(7)); // the user's cash card for a reference of 0
        // The amount is stored as given, without rounding to two decimals.
        QCOMPARE(r["TOTAL"], Json(100.005));
        QCOMPARE(r["TITLE"], Json("Kuzey Gıda"));
        QCOMPARE(r["DESCR"], Json("açıklama"));
        QCOMPARE(r["BANKACC_REF"], Json(-1));
        QCOMPARE(r["BANK_REF"], Json(-1));
        // Without cheque details the due date is the time of the transaction itself.
        QCOMPARE(r["EXPIRY_DATE"], Json("2026-03-05T09:30:00.000"));
        QCOMPARE(r["CREATED_DATE"], Json("2026-03-05T09:30:00.000"));
        QVERIFY(r["LAST_MODIFIED_DATE"].get<std::string>().starts_with(
            QDate::currentDate().toString(Qt::ISODate).toStdString()));
        QCOMPARE(r["SALESMAN_REF"], Json(21));
        QCOMPARE(r["INVOICE_FICHE_NO"], Json(""));
        QCOMPARE(r["BRANCH"], Json(2));
        QCOMPARE(r["DEPARTMENT"], Json(4));
        QCOMPARE(r["CEK_SENET_BILGISI_JSON"], Json());
        QCOMPARE(r["IS_SYNC"], Json(0));
        QCOMPARE(r["CREATED_USER"], Json(3));
        QCOMPARE(r["SPEC_FIELD1"], Json("TOPTAN"));
        QCOMPARE(r["STATUS"], Json(1));
        // The pattern is a random UUID in small letters without braces: the third group starts
        // with 4, the fourth with 8, 9, a or b.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
                    .match(toQString(r["SPEC_FIELD3"].get<std::string>()))
                    .hasMatch());
        // Compared as text because Json takes 1 and 1.0 as equal, while the stored text must hold
        // 1.0. The row's own rate is 1.0 for the local currency, and the reporting rate is the
        // dollar's 32.5 from init().
        QCOMPARE(ekBilgi(pk).dump(),
                 Json({{"CURRENCY", 0}, {"CURR_RATE", 1.0}, {"BATCHNUM", ""}, {"CREDITCNO", ""}, {"APPROVENUM", ""},
                       {"DOCODE", ""}, {"LINEEXCTYP", 0}, {"REPORT_CURR_RATE", 32.5}, {"TRADING_GRP", "TOPTAN"}})
                     .dump());

        // A second save gets its own UUID, and the salesman given wins.
        a.slsmanRef = 44;
        const qint64 ikinci = kaydet(1, 1, 1.0, cari, a);
        QVERIFY(satir(ikinci)["SPEC_FIELD3"] != r["SPEC_FIELD3"]);
        QCOMPARE(satir(ikinci)["SALESMAN_REF"], Json(44));
    }

    void titleIsCutAt37_data()
    {
        QTest::addColumn<QString>("tanim");
        QTest::addColumn<QString>("baslik");
        const QString otuzYedi = QStringLiteral("Çağlayan Ödemeli Gıda Ürünleri Ltd Şt"); // 37
        QTest::newRow("37 characters stay") << otuzYedi << otuzYedi;
        // The first 37 characters stay and three dots follow, so a cut title is 40 long, not 37.
        QTest::newRow("38 characters") << otuzYedi + QStringLiteral("i") << otuzYedi + QStringLiteral("...");
        // A customer without a name gets an empty title, not a null one.
        QTest::newRow("none") << QString() << QString();
    }
    void titleIsCutAt37()
    {
        QFETCH(QString, tanim);
        QFETCH(QString, baslik);
        // Guards the test data: QString counts each Turkish letter as one, whereas the UTF-8 text
        // is longer in bytes.
        QCOMPARE(QStringLiteral("Çağlayan Ödemeli Gıda Ürünleri Ltd Şt").size(), 37);
        M_CLCARD cari = musteri(Json{{"DEFINITION_", tanim.isNull() ? Json() : Json(toStd(tanim))}});
        QCOMPARE(satir(kaydet(1, 1, 5.0, cari))["TITLE"], Json(toStd(baslik)));
    }

    // The number made up for an empty slip is one to fifteen decimal digits kept as text, unlike
    // the dashed UUID in SPEC_FIELD3. Two saves must not share it.
    void emptySlipNumberBecomesAGuid()
    {
        M_CLCARD cari = musteri();
        const Json no = satir(kaydet(1, 1, 5.0, cari, {}, QString()))["FICHE_NO"];
        QVERIFY(no.is_string());
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9]{1,15}$")).match(toQString(no.get<std::string>())).hasMatch());
        QVERIFY(satir(kaydet(1, 1, 5.0, cari, {}, QString()))["FICHE_NO"] != no);
    }

    // Cash takes the user's cash card for a reference of 0 or less; other means keep it;
    // a card collection takes the bank account's references.
    void cashCardAndBankReferences_data()
    {
        QTest::addColumn<int>("mTur");
        QTest::addColumn<int>("kasa");
        QTest::addColumn<Json>("hesap");
        QTest::addColumn<Json>("beklenen"); // CSCARD_ID, BANKACC_REF, BANK_REF
        const Json hesap{{"LOGICALREF", 31}, {"BANKREF", 9}};
        QTest::newRow("cash 0") << 1 << 0 << Json() << Json{7, -1, -1};
        QTest::newRow("cash -1") << 1 << -1 << Json() << Json{7, -1, -1};
        QTest::newRow("cash 5") << 1 << 5 << Json() << Json{5, -1, -1};
        // A card row keeps the cash reference 0 instead of taking the user's 7. The bank fields
        // come from the account: LOGICALREF 31 and BANKREF 9.
        QTest::newRow("card 0") << 4 << 0 << hesap << Json{0, 31, 9};
        // A card row without an account stores null in both bank fields, whereas the other means
        // store -1.
        QTest::newRow("card without account") << 4 << 0 << Json() << Json{0, nullptr, nullptr};
        QTest::newRow("cheque ignores the account") << 2 << 0 << hesap << Json{0, -1, -1};
    }
    void cashCardAndBankReferences()
    {
        QFETCH(int, mTur);
        QFETCH(int, kasa);
        QFETCH(Json, hesap);
        QFETCH(Json, beklenen);
        M_CLCARD cari = musteri();
        // A null column becomes no account at all, rather than an optional that holds a null.
        const qint64 pk = kaydet(1, mTur, 5.0, cari, {}, QStringLiteral("T-1"), kasa, 0,
                                 hesap.is_null() ? std::nullopt : std::optional<Json>(hesap));
        const Json r = satir(pk);
        QCOMPARE((Json{r["CSCARD_ID"], r["BANKACC_REF"], r["BANK_REF"]}), beklenen);
    }

    // The send mode of each kind from TAHSILAT_ODEME_GONDERIM_SEKLI.
    void statusFromTheSendMode_data()
    {
        QTest::addColumn<int>("cp");
        QTest::addColumn<int>("mTur");
        QTest::addColumn<int>("durum");
        QTest::newRow("cheque collection: CEK_TAHSILAT 0") << 1 << 2 << 0;
        // Cheques have one key for both directions, so a payment follows CEK_TAHSILAT as well.
        // Cash and card have a key for each direction.
        QTest::newRow("cheque payment: CEK_TAHSILAT 0") << 2 << 2 << 0;
        QTest::newRow("note: SENET_TAHSILAT 1") << 1 << 3 << 1;
        QTest::newRow("cash collection: NAKIT_TAHSILAT 1") << 1 << 1 << 1;
        QTest::newRow("cash payment: NAKIT_ODEME 0") << 2 << 1 << 0;
        QTest::newRow("card collection: KREDI_TAHSILAT 0") << 1 << 4 << 0;
        QTest::newRow("card payment: KREDI_ODEME 1") << 2 << 4 << 1;
        // A means without a key keeps the status 1 that rows also have when the setting is absent.
        QTest::newRow("another means keeps 1") << 1 << 5 << 1;
    }
    void statusFromTheSendMode()
    {
        QFETCH(int, cp);
        QFETCH(int, mTur);
        QFETCH(int, durum);
        // Within cash and within card the two directions hold opposite values, so reading the key
        // of the wrong direction would fail a case.
        Static::ayarlarJsonSistem()["TAHSILAT_ODEME_GONDERIM_SEKLI"] =
            Json{{"NAKIT_TAHSILAT", 1}, {"NAKIT_ODEME", 0},  {"KREDI_TAHSILAT", 0},
                 {"KREDI_ODEME", 1},    {"CEK_TAHSILAT", 0}, {"SENET_TAHSILAT", 1}};
        M_CLCARD cari = musteri();
        QCOMPARE(satir(kaydet(cp, mTur, 5.0, cari))["STATUS"], Json(durum));
    }

    // The balance moves by the amount, the balance in the customer's currency by the
    // amount at this row's own rate: typed, else the currency's, never a missing one.
    void balanceMovesByTheTotal_data()
    {
        QTest::addColumn<int>("cp");
        QTest::addColumn<int>("doviz");
        QTest::addColumn<Json>("kur");
        QTest::addColumn<double>("debit");
        QTest::addColumn<double>("credit");
        QTest::addColumn<double>("dovizli");
        // A collection adds to the credit, 100 + 650 = 750. The currency balance falls by 650 / 2
        // = 325, from 500 to 175.
        QTest::newRow("collection at a typed rate") << 1 << 1 << Json(2.0) << 1000.0 << 750.0 << 175.0;
        // A payment adds to the debit, 1000 + 650 = 1650, and the currency balance rises by 325 to
        // 825.
        QTest::newRow("payment at a typed rate") << 2 << 1 << Json(2.0) << 1650.0 << 100.0 << 825.0;
        // Without a typed rate the dollar's 32.5 applies: 650 / 32.5 = 20, and 500 - 20 = 480.
        QTest::newRow("collection in dollars, no rate") << 1 << 1 << Json() << 1000.0 << 750.0 << 480.0;
        // The local currency has rate 1, so the whole 650 comes off: 500 - 650 = -150. The balance
        // may go below zero.
        QTest::newRow("point of sale: local, no rate") << 1 << 0 << Json() << 1000.0 << 750.0 << -150.0;
    }
    void balanceMovesByTheTotal()
    {
        QFETCH(int, cp);
        QFETCH(int, doviz);
        QFETCH(Json, kur);
        QFETCH(double, debit);
        QFETCH(double, credit);
        QFETCH(double, dovizli);
        M_CLCARD cari = musteri();
        BllTahsilatOdeme::KaydetArgs a;
        // With no rate in the case the field stays unset, which is not the same as a rate of 0.
        if (!kur.is_null())
            a.dovizKuru = kur.get<double>();
        // The cases without a rate also run with tersIslem on, and the balance must still move as
        // for any other collection.
        a.tersIslem = kur.is_null();
        QVERIFY(kaydet(cp, 1, 650.0, cari, a, QStringLiteral("T-1"), 0, doviz) > 0);
        QCOMPARE(cari.getReal("DEBIT"), std::optional<double>(debit));
        QCOMPARE(cari.getReal("CREDIT"), std::optional<double>(credit));
        QCOMPARE(cari.getReal("DOVIZLI_BAKIYE"), std::optional<double>(dovizli));
        // The stored card has to agree with the caller's object, which was checked just above.
        const Json kayitli =
            CollectionsFixture::sec("select DEBIT, CREDIT, DOVIZLI_BAKIYE, CLCARD_LOCATION, PK_ID from M_CLCARD").front();
        QCOMPARE(kayitli["DEBIT"], Json(debit));
        QCOMPARE(kayitli["CREDIT"], Json(credit));
        QCOMPARE(kayitli["DOVIZLI_BAKIYE"], Json(dovizli));
        // The caller's object has no location, so this holds only if the save leaves the column as
        // it was.
        QCOMPARE(kayitli["CLCARD_LOCATION"], Json("41.0#29.0"));
        // The save must change the existing card, not add a second one. This also makes the query
        // without a condition above unambiguous.
        QCOMPARE(int(CollectionsFixture::sec("select * from M_CLCARD").size()), 1);
    }

    // Two splits of one sale on the same object: the second moves the balance on from
    // the first, and a cash row after a card row carries no card details.
    void splitPaymentRowsStandApart()
    {
        M_CLCARD cari = musteri();
        BllTahsilatOdeme::KaydetArgs kartla;
        kartla.ekBilgi = kart();
        // Currency 1 is also the reporting currency, so the typed 13.0 has to appear as the
        // reporting rate in place of 32.5.
        kartla.dovizKuru = 13.0;
        const qint64 kartSatiri = kaydet(1, 4, 60.0, cari, kartla, QStringLiteral("S-1"), 0, 1,
                                         Json{{"LOGICALREF", 31}, {"BANKREF", 9}});
        // The same saving object and the same customer, but fresh arguments: card details could
        // only reach this row if the object had kept them.
        const qint64 nakitSatiri = kaydet(1, 1, 40.0, cari, {}, QStringLiteral("S-1"));
        // PROJE_ID is not among the card details given; the save adds it with 0. LINEEXCTYP is 2
        // for this currency row and 0 for the local one below.
        QCOMPARE(ekBilgi(kartSatiri).dump(),
                 Json({{"CURRENCY", 1}, {"CURR_RATE", 13.0}, {"BATCHNUM", "B-17"}, {"CREDITCNO", "4111111111111111"},
                       {"APPROVENUM", "A-99"}, {"DOCODE", "POS-1"}, {"LINEEXCTYP", 2}, {"REPORT_CURR_RATE", 13.0},
                       {"TRADING_GRP", "TOPTAN"}, {"POSTERMINALNUM", "T1"}, {"PAYMENTCODE", "P"}, {"SPECODE", "S"},
                       {"CYPHCODE", "C"}, {"PROJE_ID", 0}})
                     .dump());
        QCOMPARE(ekBilgi(nakitSatiri).dump(),
                 Json({{"CURRENCY", 0}, {"CURR_RATE", 1.0}, {"BATCHNUM", ""}, {"CREDITCNO", ""}, {"APPROVENUM", ""},
                       {"DOCODE", ""}, {"LINEEXCTYP", 0}, {"REPORT_CURR_RATE", 32.5}, {"TRADING_GRP", "TOPTAN"}})
                     .dump());
        // 100 + 60 + 40 = 200. Had the second save started from the old balance, it would be 140.
        QCOMPARE(cari.getReal("CREDIT"), std::optional<double>(200.0));
        QCOMPARE(CollectionsFixture::sec("select CREDIT from M_CLCARD").front()["CREDIT"], Json(200.0));
    }

    // The stored card moves from what it holds, not from the caller's older copy: a
    // download that changed the card meanwhile is kept.
    void storedCardMovesFromWhatItHolds()
    {
        M_CLCARD cari = musteri();
        // Changes the stored card behind the caller's back; cari still holds credit 100 and the
        // old name.
        QVERIFY(QevSqlite::exec("update M_CLCARD set CREDIT=300.0, DEFINITION_='Kuzey Gıda A.Ş.', "
                                "DOVIZLI_BAKIYE=NULL where LOGICALREF=501"));
        QVERIFY(kaydet(1, 1, 50.0, cari) > 0);
        const Json k = CollectionsFixture::sec("select CREDIT, DEBIT, DOVIZLI_BAKIYE, DEFINITION_ from M_CLCARD").front();
        // 300 + 50 = 350 in the table, while the caller's object moves from its own 100 to 150.
        QCOMPARE(k["CREDIT"], Json(350.0));
        QCOMPARE(k["DEBIT"], Json(1000.0));
        // A null balance counts as 0, so a local collection of 50 leaves -50 and not null.
        QCOMPARE(k["DOVIZLI_BAKIYE"], Json(-50.0));
        QCOMPARE(k["DEFINITION_"], Json("Kuzey Gıda A.Ş."));
        QCOMPARE(cari.getReal("CREDIT"), std::optional<double>(150.0));
    }

    // Cheque and note details go with the row; a due date that is no date stores nothing.
    void chequeDetails()
    {
        M_CLCARD cari = musteri();
        BllTahsilatOdeme::KaydetArgs a;
        a.cekSenetBilgisi = Json{{"vadeTarihi", "2026-06-30"}, {"cekNo", "C-1"}};
        const qint64 pk = kaydet(1, 2, 5.0, cari, a);
        // The details are stored as the same JSON text that was handed in.
        QCOMPARE(satir(pk)["CEK_SENET_BILGISI_JSON"], Json(a.cekSenetBilgisi->dump()));

        a.cekSenetBilgisi = Json{{"vadeTarihi", "otuz haziran"}};
        // Called directly so that the failure itself is tested. The due date is checked for a
        // note, kind 3, just as for a cheque.
        QVERIFY(!b->tahsilatOdemeKaydet(1, 3, 5.0, cari, QString(), 0, std::nullopt, QString(), 0, a));
        // One row and a credit of 100 + 5 = 105 are from the first save alone: the refused one has
        // changed neither the table nor the caller's object.
        QCOMPARE(int(CollectionsFixture::sec("select * from M_COLLECTION_PAYMENT").size()), 1);
        QCOMPARE(cari.getReal("CREDIT"), std::optional<double>(105.0));
    }

    // The collection is placed at the last known position; without one, no stamp.
    void locationStampAtTheLastPosition()
    {
        M_CLCARD cari = musteri();
        kaydet(1, 1, 5.0, cari);
        // With no earlier position the save still goes through and just leaves no stamp.
        QCOMPARE(int(CollectionsFixture::sec("select * from M_CLIENT_GEOPOS").size()), 0);
        // An earlier position of the signed-in user, marked as sent already, so that a flag copied
        // from it would show in the new row.
        QVERIFY(fx.koy("M_CLIENT_GEOPOS", Json{{"KULLANICI_ID", 3}, {"KONUM_TURU", 1}, {"ENLEM", 41.01},
                                              {"BOYLAM", 28.97}, {"IS_SYNC", 1}}));
        kaydet(1, 1, 5.0, cari, {}, QStringLiteral("T-77"));
        // Ordered by key so that the last row is the new stamp and the first the position it was
        // taken from.
        const Rows damgalar = CollectionsFixture::sec("select * from M_CLIENT_GEOPOS order by PK_ID");
        QCOMPARE(int(damgalar.size()), 2);
        const Json &d = damgalar.back();
        QCOMPARE(d["KONUM_TURU"], Json(2));
        // The coordinates are those of the earlier position, whereas the kind, the slip number and
        // the customer belong to this save.
        QCOMPARE(d["ENLEM"], Json(41.01));
        QCOMPARE(d["BELGE_NO"], Json("T-77"));
        QCOMPARE(d["CARI_ID"], Json(501));
        QCOMPARE(d["KAYNAK_REF"], Json());
        // The new stamp still has to be sent, although the row its coordinates come from was not
        // waiting any more.
        QCOMPARE(d["IS_SYNC"], Json(0));
    }

    // The notification of module 4 is filled from the new row and goes out after the
    // save has returned, even when the saving object is gone by then.
    void notificationFollowsTheSave()
    {
        // The notification below names user 3, so that user has to be in the table.
        QVERIFY(fx.koy("M_USER", Json{{"ID", 3}, {"AUTH_ID", 3}, {"OZELLIK_JSON", "{}"}}));
        // The module list admits both 4 and 5. The payment saved here, kind 2, goes out as module
        // 5.
        QVERIFY(fx.koy("M_BILDIRIM", Json{{"ID", 1}, {"TUR", 2}, {"BASLIK", "Tahsilat"}, {"ICERIK", "#FisNo# #Tutar#"},
                                          {"MODUL_JSON_ARRAY", "[4,5]"}, {"JVR_CLIENT_JSON_ARRAY", "[3]"}}));
        M_CLCARD cari = musteri();
        kaydet(2, 1, 75.5, cari, {}, QStringLiteral("O-5"));
        // Destroyed before the wait, so the notification must carry all it needs and not reach
        // back into the object.
        b.reset();
        // Returns once a request has arrived, which is why reading the first one below comes after
        // it.
        QVERIFY(fx.sv->waitForRequests(1));
        const Json h = CollectionsFixture::alanJson(fx.istekler(kTahsilatHareketi).front(), "bildirimHareketJson");
        QCOMPARE(h["MODUL_ID"], Json(5));
        // 75.5 is written with two decimals and a comma, from the row just stored.
        QCOMPARE(h["ICERIK"], Json("O-5 75,50"));
    }

    // The card number goes to the server as it expects, never into the log.
    void cardNumberIsNeverLogged()
    {
        // Installed before the save, so that both the save and the sending are covered.
        LogKaydi log;
        M_CLCARD cari = musteri();
        BllTahsilatOdeme::KaydetArgs a;
        a.ekBilgi = kart();
        kaydet(1, 4, 60.0, cari, a);
        // A server error is answered on purpose: whatever the sending logs about a failed request
        // is then checked as well.
        fx.sv->setDefault(QStringLiteral("/api/belge/TahsilatKaydetOfflineKayitlar"), RestReply(500));
        // The task must still come back true after the error. The temporary object lives until
        // runTask returns, so the task does not lose it.
        QVERIFY(runTask(BllTahsilatOdeme().tahsilatOdemeGonder()));
        // First makes sure that the number was really in the request; without that, its absence
        // from the log would prove nothing.
        QVERIFY(fx.sv->lastRequest().field(QStringLiteral("eklenecek_tahsilatlar_odemeler")).contains(
            QStringLiteral("4111111111111111")));
        QVERIFY(!LogKaydi::hepsi().contains(QStringLiteral("4111111111111111")));
        // The approval number of the card slip is held to the same rule as the card number.
        QVERIFY(!LogKaydi::hepsi().contains(QStringLiteral("A-99")));
    }
};

QEV_TEST_CLASS(TahsilatKaydetTest)
#include "tahsilatkaydettest.moc"
