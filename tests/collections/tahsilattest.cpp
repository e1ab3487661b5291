// Collections and payments on a real database, uploaded over real HTTP to the REST
// stand-in; the overdue-debt check answers through the recording dialog service.
#include "business/blltahsilatodeme.h"
#include "classes/static.h"
#include "collectionsfixture.h"
#include "models/m_clcard.h"
#include "qevtestregistry.h"

#include <QDateTime>

namespace {

// Replies are queued and requests counted under this path, so both uses have to share the one
// text.
const char *kYukleme = "/api/belge/TahsilatKaydetOfflineKayitlar";

// Takes fractions of a day, cut to whole seconds: 10.05 days gives 868320 seconds, which is 10
// days and 72 minutes back from now in local time.
QString isoGunOnce(double gun)
{
    return QDateTime::currentDateTime().addSecs(qint64(-gun * 86400)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// The state is passed as Json, so it can be a number or null. Receipt number and SPEC_FIELD3 are
// built from the key, so rows with different keys never share either.
Json tahsilat(qint64 pk, Json isSync, double total = 10.0)
{
    return Json{{"PK_ID", pk},       {"CP_TYPE", 1},      {"FICHE_NO", "T-" + std::to_string(pk)},
                {"CLCARD_ID", 501},  {"TOTAL", total},    {"M_TYPE", 1},
                {"IS_SYNC", isSync}, {"SPEC_FIELD3", "guid-" + std::to_string(pk)}};
}

RestReply yanit(const Json &zarf) { return RestReply::json(zarf); }

// The lists sit in SonucJSON2 as a nested object, not as text. An argument such as {1} turns into
// the one-element array [1], and an empty list has to be given as Json::array().
Json zarf(const Json &eklenen, const Json &varOlan, const Json &eklenemeyen, int sonuc = 1)
{
    return Json{{"Sonuc", sonuc},
                {"SonucMesaji", ""},
                {"SonucJSON2",
                 {{"EKLENEN_LISTE", eklenen}, {"VAR_OLAN_LISTE", varOlan}, {"EKLENEMEYEN_LISTE", eklenemeyen}}}};
}

} // namespace

// Drives cariVadeKontrol from a base case that is refused; a data row names only what differs from
// it. QtTest runs init and cleanup around every data row, so rows stored for one case are gone
// from the fixture's point of view before the next opens it.
class TahsilatVadeTest : public QObject
{
    Q_OBJECT
    CollectionsFixture fx;

private Q_SLOTS:
    // When opening fails here, QtTest skips the test function, so the tests below can rely on an
    // open fixture.
    void init() { QVERIFY(fx.ac()); }
    void cleanup() { fx.kapat(); }

    void overdueDebt_data()
    {
        QTest::addColumn<int>("belgeTuru");
        QTest::addColumn<int>("yon");
        QTest::addColumn<Json>("kart");      // laid over an overdue customer
        QTest::addColumn<Json>("ayarlar");   // system settings
        QTest::addColumn<bool>("gorebilir"); // CARI_RISK_VADE_TUTARINI_GOREBILSIN
        QTest::addColumn<Json>("cevap");     // the answer to a question
        QTest::addColumn<bool>("sonuc");
        QTest::addColumn<QString>("dialog"); // "", "question" or "alert"
        QTest::addColumn<QString>("metin");

        // The amount is the stored PAYTOTAL of 1000.0 in Turkish form, with a point for thousands
        // and a comma for decimals.
        const QString kisitli = QStringLiteral("Vadesi geçmiş 1.000,00 borç bakiyesi bulunduğundan satış işlemi kısıtlanmıştır.");
        const Json yok = Json::object();
        QTest::newRow("purchase passes") << 2 << 2 << yok << yok << true << Json() << true << QString() << QString();
        QTest::newRow("check off") << -1 << 1 << yok << Json{{"VADE_KONTROL_DURUMU", false}} << true << Json() << true
                                   << QString() << QString();
        // The base case with nothing laid over it. The rows that pass mean something only because
        // this one is refused.
        QTest::newRow("refused") << -1 << 1 << yok << yok << true << Json() << false << QStringLiteral("alert") << kisitli;
        // With belgeTuru 1 the base card passes although its DUEDATECONTROL2 is 1; DUEDATECONTROL3
        // has to be set as well, as the next row shows.
        QTest::newRow("order without its flag") << 1 << 1 << yok << yok << true << Json() << true << QString() << QString();
        QTest::newRow("order with its flag") << 1 << 1 << Json{{"DUEDATECONTROL3", 1}} << yok << true << Json() << false
                                             << QStringLiteral("alert") << kisitli;
        // The debt is 10.05 days old. The base card's DUEDATECOUNT of 10 refuses it, while 11 lets
        // it through.
        QTest::newRow("10 days of 11 allowed") << -1 << 1 << Json{{"DUEDATECOUNT", 11}} << yok << true << Json() << true
                                               << QString() << QString();
        QTest::newRow("control off") << -1 << 1 << Json{{"DUEDATECONTROL2", 0}} << yok << true << Json() << true
                                     << QString() << QString();
        // PAYTOTAL is 1000.0, so a limit of 1000.5 tolerates the whole debt, where the base limit
        // of 100 does not.
        QTest::newRow("under the limit") << -1 << 1 << Json{{"DUEDATELIMIT", 1000.5}} << yok << true << Json() << true
                                         << QString() << QString();
        // A null ENESKIBORC replaces the stored date. Without a date nothing counts as overdue,
        // even with 1000 owed.
        QTest::newRow("no debt date") << -1 << 1 << Json{{"ENESKIBORC", nullptr}} << yok << true << Json() << true
                                      << QString() << QString();
        const QString soru =
            QStringLiteral("Vadesi geçmiş 1.000,00 borcu bulunmaktadır. İşleme devam etmek istiyor musunuz?");
        // DUEDATETRACK 1 turns the refusal into a question, and the user's answer becomes the
        // result of the check.
        QTest::newRow("asked: yes") << -1 << 1 << Json{{"DUEDATETRACK", 1}} << yok << true << Json(true) << true
                                    << QStringLiteral("question") << soru;
        QTest::newRow("asked: no") << -1 << 1 << Json{{"DUEDATETRACK", 1}} << yok << true << Json(false) << false
                                   << QStringLiteral("question") << soru;
        // Today's 900 and 50 come off the 1000, leaving 50, which is below the tolerated 100. The
        // same collections are stored for the "refused" row too, so it is the setting that makes
        // them count.
        QTest::newRow("today's 950 close it") << -1 << 1 << yok << Json{{"TAHSILAT_BORC_KAPAMA_KONTROLU", true}} << true
                                              << Json() << true << QString() << QString();
        // The amount and the word "borç" drop out together and leave two spaces behind; the
        // expected text has to keep both spaces to match.
        QTest::newRow("amount hidden") << -1 << 1 << yok << yok << false << Json() << false << QStringLiteral("alert")
                                       << QStringLiteral("Vadesi geçmiş  bakiyesi bulunduğundan satış işlemi kısıtlanmıştır.");
    }
    void overdueDebt()
    {
        QFETCH(int, belgeTuru);
        QFETCH(int, yon);
        QFETCH(Json, kart);
        QFETCH(Json, ayarlar);
        QFETCH(bool, gorebilir);
        QFETCH(Json, cevap);
        QFETCH(bool, sonuc);
        QFETCH(QString, dialog);
        QFETCH(QString, metin);

        // 10 days overdue by 1000, 100 tolerated: refused unless something lets it go.
        Json cari{{"LOGICALREF", 501}, {"DEFINITION_", "Kuzey Gıda"}, {"ENESKIBORC", toStd(isoGunOnce(10.05))},
                  {"PAYTOTAL", 1000.0}, {"DUEDATECOUNT", 10}, {"DUEDATELIMIT", 100.0}, {"DUEDATECONTROL2", 1},
                  {"DUEDATETRACK", 0}, {"DUEDATECONTROL3", 0}};
        // Lays the row's values over the base card key by key. A null value replaces too, which
        // the row without a debt date needs, and an empty object changes nothing.
        for (auto it = kart.begin(); it != kart.end(); ++it)
            cari[it.key()] = it.value();
        QVERIFY(fx.koy("M_CLCARD", cari));
        // These settings are reached through Static, not through the check's arguments, so they
        // must be in place before it runs.
        for (auto it = ayarlar.begin(); it != ayarlar.end(); ++it)
            Static::ayarlarJsonSistem()[it.key()] = it.value();
        // Logs in again as a user whose permission is 0. OZELLIK_JSON holds JSON as text, hence
        // the dump() of the inner object.
        if (!gorebilir)
            QVERIFY(CollectionsFixture::oturumAc(
                Json{{"ID", 3}, {"AUTH_ID", 3},
                     {"OZELLIK_JSON",
                      Json{{"YETKI_ROOT", {{"CARI_YETKI", {{"CARI_RISK_VADE_TUTARINI_GOREBILSIN", 0}}}}}}.dump()}}));
        // Today's collections of 950, a payment and yesterday's collection that never count.
        QVERIFY(fx.koy("M_COLLECTION_PAYMENT", Json{{"CLCARD_ID", 501}, {"CP_TYPE", 1}, {"TOTAL", 900.0},
                                                    {"CREATED_DATE", toStd(isoGunOnce(0))}}));
        QVERIFY(fx.koy("M_COLLECTION_PAYMENT", Json{{"CLCARD_ID", 501}, {"CP_TYPE", 1}, {"TOTAL", 50.0},
                                                    {"CREATED_DATE", toStd(isoGunOnce(0))}}));
        // Differs from today's collections in CP_TYPE alone. Taken off the debt or added to it,
        // its 5000 would swamp the 950.
        QVERIFY(fx.koy("M_COLLECTION_PAYMENT", Json{{"CLCARD_ID", 501}, {"CP_TYPE", 2}, {"TOTAL", 5000.0},
                                                    {"CREATED_DATE", toStd(isoGunOnce(0))}}));
        // 36 hours back falls on an earlier calendar day whatever the time of the run; half a day
        // back might still be today.
        QVERIFY(fx.koy("M_COLLECTION_PAYMENT", Json{{"CLCARD_ID", 501}, {"CP_TYPE", 1}, {"TOTAL", 5000.0},
                                                    {"CREATED_DATE", toStd(isoGunOnce(1.5))}}));
        // The answer is queued before the check starts, since the question comes up while it runs.
        // Json(false) is not null, so a "no" is queued as well.
        if (!cevap.is_null())
            fx.dialogs->cevapla(cevap);

        // The card as the caller holds it is stale: the stored row decides.
        const Json eski{{"LOGICALREF", 501}, {"PAYTOTAL", 0.0}};
        // The caller's copy owes 0.0, so a refusal over 1.000,00 can only come from the stored row
        // with LOGICALREF 501.
        QCOMPARE(runTask(BllTahsilatOdeme().cariVadeKontrol(eski, belgeTuru, yon)), sonuc);
        // Questions are recorded as "alert" calls too; the number of buttons, checked below, is
        // what tells them apart.
        const auto alerts = fx.dialogs->cagrilar(QStringLiteral("alert"));
        // A wrong count ends the test here, so front() below is never called on an empty list.
        QCOMPARE(alerts.size(), size_t(dialog.isEmpty() ? 0 : 1));
        if (!dialog.isEmpty()) {
            QCOMPARE(alerts.front().baslik, QStringLiteral("Uyarı"));
            QCOMPARE(alerts.front().metin, metin);
            QCOMPARE(alerts.front().butonlar.size(), dialog == QStringLiteral("question") ? 2 : 1);
        }
    }

    // A customer not stored yet is checked as given.
    void unstoredCustomerIsCheckedAsGiven()
    {
        // No row with LOGICALREF 777 is stored. The card gives neither DUEDATECOUNT nor
        // DUEDATELIMIT, and a debt of 500 that is 3 days old is still refused.
        auto cari = M_CLCARD::fromJson(Json{{"LOGICALREF", 777}, {"ENESKIBORC", toStd(isoGunOnce(3))},
                                            {"PAYTOTAL", 500.0}, {"DUEDATECONTROL2", 1}});
        QVERIFY(cari);
        QVERIFY(!runTask(BllTahsilatOdeme().cariVadeKontrol(*cari, 2, 1)));
        QCOMPARE(fx.dialogs->cagrilar(QStringLiteral("alert")).front().metin,
                 QStringLiteral("Vadesi geçmiş 500,00 borç bakiyesi bulunduğundan satış işlemi kısıtlanmıştır."));
    }
};

// Drives tahsilatOdemeGonder: rows are stored, the server's reply is prepared, the upload runs,
// and then both the request body and the IS_SYNC values left in the table are compared.
class TahsilatGonderTest : public QObject
{
    Q_OBJECT
    CollectionsFixture fx;

    // Maps each key, as text, to its IS_SYNC. Comparing the whole object also catches a missing or
    // extra row, and a NULL state stays null instead of reading as 0.
    Json durumlar() const
    {
        Json m = Json::object();
        for (const Json &r : CollectionsFixture::sec("select PK_ID, IS_SYNC from M_COLLECTION_PAYMENT order by PK_ID"))
            m[std::to_string(r["PK_ID"].get<qint64>())] = r["IS_SYNC"];
        return m;
    }
    // The rows sent in upload i, counted from 0 in the order of arrival.
    Json gonderilen(int i) const
    {
        return CollectionsFixture::alanJson(fx.istekler(kYukleme).at(i), "eklenecek_tahsilatlar_odemeler");
    }

private Q_SLOTS:
    void init() { QVERIFY(fx.ac()); }
    void cleanup() { fx.kapat(); }

    // The waiting rows go up whole; the reply's three lists set their states, and a row
    // already on the server is not sent again.
    void uploadSetsStatesFromTheReply()
    {
        for (qint64 pk : {1, 2, 3, 4})
            QVERIFY(fx.koy("M_COLLECTION_PAYMENT", tahsilat(pk, pk == 4 ? 1 : 0)));
        // Row 4 ends up with NULL. Only three rows are sent below, so a row waits when its state
        // is 0, not when it has none.
        QVERIFY(QevSqlite::exec("update M_COLLECTION_PAYMENT set IS_SYNC=NULL where PK_ID=4"));
        // Queued replies are used up in order. This one puts each sent row in a different list, so
        // the states must come out as 1 for added, 2 for already there and 3 for not added.
        fx.sv->enqueue(QString::fromUtf8(kYukleme), yanit(zarf({1}, {2}, {3})));
        fx.sv->enqueue(QString::fromUtf8(kYukleme), yanit(zarf(Json::array(), Json::array(), Json::array())));

        BllTahsilatOdeme b;
        QVERIFY(runTask(b.tahsilatOdemeGonder()));
        QCOMPARE(fx.istekler(kYukleme).size(), 1);
        QCOMPARE(fx.istekler(kYukleme).front().fieldNames(), QStringList{QStringLiteral("eklenecek_tahsilatlar_odemeler")});
        const Json ilk = gonderilen(0);
        QCOMPARE(int(ilk.size()), 3);
        // Every column as stored (the state changed since).
        Json saklanan = CollectionsFixture::sec("select * from M_COLLECTION_PAYMENT where PK_ID=1").front();
        saklanan["IS_SYNC"] = 0;
        // Compared as text because Json treats 10 and 10.0 as equal, while their dumps differ; a
        // column sent with another number type would show up here.
        QCOMPARE(QByteArray::fromStdString(ilk[0].dump()), QByteArray::fromStdString(saklanan.dump()));
        QCOMPARE(durumlar(), (Json{{"1", 1}, {"2", 2}, {"3", 3}, {"4", nullptr}}));

        // Nothing waits now: the request still goes, with an empty list.
        QVERIFY(runTask(b.tahsilatOdemeGonder()));
        QCOMPARE(fx.istekler(kYukleme).size(), 2);
        QCOMPARE(gonderilen(1), Json::array());
    }

    void atMostTheRowLimitPerRun()
    {
        // The limit is read from ayarlarJson, not from the system settings used by the overdue
        // check.
        Static::ayarlarJson()["LIST_AMOUNT"] = 2;
        for (qint64 pk : {1, 2, 3})
            QVERIFY(fx.koy("M_COLLECTION_PAYMENT", tahsilat(pk, 0)));
        // One reply serves both runs. The first run sends rows 1 and 2 and marks them, so the
        // second finds only row 3 still waiting.
        fx.sv->setDefault(QString::fromUtf8(kYukleme), yanit(zarf({1, 2}, Json::array(), Json::array())));
        BllTahsilatOdeme b;
        QVERIFY(runTask(b.tahsilatOdemeGonder()));
        QCOMPARE(int(gonderilen(0).size()), 2);
        QVERIFY(runTask(b.tahsilatOdemeGonder()));
        QCOMPARE(int(gonderilen(1).size()), 1);
        QCOMPARE(gonderilen(1)[0]["PK_ID"], Json(3));
    }

    // A failed call changes nothing and is no error; a reply without its lists is an
    // error before any row changes.
    void badRepliesChangeNothing_data()
    {
        QTest::addColumn<Json>("govde");
        QTest::addColumn<bool>("hata");
        // The reply lists id 1 as added, yet row 1 must stay at 0: the code is judged before the
        // lists are used.
        QTest::newRow("code 99") << zarf({1}, Json::array(), Json::array(), 99) << false;
        QTest::newRow("code 0 counts as 99") << zarf({1}, Json::array(), Json::array(), 0) << false;
        QTest::newRow("no SonucJSON2") << Json{{"Sonuc", 1}} << true;
        Json eksik = zarf({1}, Json::array(), Json::array());
        // Id 1 is still listed as added. Its row staying at 0 shows that a missing list stops the
        // work before the good ones are applied.
        eksik["SonucJSON2"].erase("EKLENEMEYEN_LISTE");
        QTest::newRow("a list missing") << eksik << true;
        // {"iki"} becomes an array holding one text. Id 1 in the list before it is valid, but must
        // not be written either.
        Json bozuk = zarf({1}, {"iki"}, Json::array());
        QTest::newRow("an id that is no number") << bozuk << true;
    }
    void badRepliesChangeNothing()
    {
        QFETCH(Json, govde);
        QFETCH(bool, hata);
        for (qint64 pk : {1, 2})
            QVERIFY(fx.koy("M_COLLECTION_PAYMENT", tahsilat(pk, 0)));
        fx.sv->setDefault(QString::fromUtf8(kYukleme), yanit(govde));
        // The status tells the two kinds apart: it is ok after a refused call and not ok after a
        // malformed reply, while the rows stay at 0 in both.
        const DbStatus s = runTask(BllTahsilatOdeme().tahsilatOdemeGonder());
        QCOMPARE(!s.ok(), hata);
        QCOMPARE(durumlar(), (Json{{"1", 0}, {"2", 0}}));
    }
};

// Q_OBJECT classes defined in a .cpp need its .moc included after them, or their meta-object code
// is missing at link time.
QEV_TEST_CLASS(TahsilatVadeTest)
QEV_TEST_CLASS(TahsilatGonderTest)
#include "tahsilattest.moc"
