/*
 * Stores collections and customers in a real database, reads them back through
 * BelgeListesiTahsilatBack and compares the document numbers, their order and whole rows. filtre
 * lays a test's fields over the list's first filter, oku waits for the asynchronous reading, and
 * numaralar reduces the result to the FICHE_NO values in list order. The row update is checked on
 * the stored record. The day-end test takes its rows from queued REST replies instead and checks
 * their mapping and the failing forms.
 */
#include "tahsilatlistesifixture.h"

#include "classes/qevalan.h"
#include "classes/qevsatirdeposu.h"
#include "pages/musteri/tahsilat/tahsilat_listesi/belgelistesitahsilatback.h"

#include "qevtestregistry.h"

using namespace tahsilatlistesi;

// The local query over the collection view and the row update, against real rows; the
// day-end call against the REST double.
class TahsilatSorgusuTest : public QObject
{
    Q_OBJECT
    Makine m;

    using Okunan = DbResult<std::shared_ptr<const QevSatirDeposu>>;
    // The list's reading runs on its worker; its answer is waited for here.
    static Okunan oku(const BelgeListesiTahsilatBack &back, const Json &filtre)
    {
        // The lambda captures nothing and takes its inputs as parameters, because a coroutine
        // copies its parameters into its frame but not a lambda's captures. back is passed by
        // reference, which holds since oku blocks until the task is done. The optional gives the
        // awaited result an empty state to start from.
        auto is = [](const BelgeListesiTahsilatBack &b, Json f) -> QCoro::Task<std::optional<Okunan>> {
            co_return co_await b.tahsilatlariGetir(std::move(f));
        };
        return *QCoro::waitFor(is(back, filtre));
    }
    // Uses a new back for each reading, so nothing kept from an earlier one plays a part.
    static QStringList numaralar(const Json &filtre)
    {
        BelgeListesiTahsilatBack back;
        return numaralar(back, filtre);
    }
    // Takes the caller's back, which the test of repeated readings needs. A failed reading gives
    // an empty list here, so a test that expects rows fails on it.
    static QStringList numaralar(const BelgeListesiTahsilatBack &back, const Json &filtre)
    {
        const auto r = oku(back, filtre);
        QStringList n;
        if (r)
            for (size_t i = 0; i < (*r)->satirSayisi(); ++i)
                n << QevAlan::duzMetin((*r)->deger(i, (*r)->sutun("FICHE_NO")));
        return n;
    }
    // Starts from the filter the list opens with and replaces the given keys, so Json{{"ARANAN",
    // "A-"}} changes the search text and leaves the days and the rest as they are.
    static Json filtre(const Json &ek)
    {
        Json f = BelgeListesiTahsilatBack::ilkFiltre(QevDateTime::now());
        for (const auto &[k, v] : ek.items())
            f[k] = v;
        return f;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        // The title holds ı and ş in capitals for the search test. Collections refer to these two
        // customers by CLCARD_ID 1 and 2.
        QVERIFY(Makine::cari(1, "IŞIK GIDA", "M-100"));
        QVERIFY(Makine::cari(2, "Deniz Ticaret", "M-200"));
    }
    void cleanup() { m.kapat(); }

    void searchFoldsTheTitleOnly_data()
    {
        QTest::addColumn<QString>("aranan");
        QTest::addColumn<QStringList>("bulunan");
        // The stored title is lowered by Turkish rules, "IŞIK GIDA" to "ışık gıda", while the
        // typed text is compared as it is. That is why the same word in capitals finds nothing,
        // yet "B-2" and "M-200" match their unfolded columns.
        QTest::newRow("lower case with ı and ş finds the capitals") << "ışık" << QStringList{"A-1"};
        QTest::newRow("the same in capitals does not") << "IŞIK" << QStringList();
        QTest::newRow("document number") << "B-2" << QStringList{"B-2"};
        QTest::newRow("customer code") << "M-200" << QStringList{"B-2"};
        QTest::newRow("empty: every row, newest first") << "" << QStringList{"B-2", "A-1"};
        // Were the text spliced into the statement, OR 1=1 would bring back both rows.
        QTest::newRow("a quote is only text") << "' OR 1=1 --" << QStringList();
    }
    void searchFoldsTheTitleOnly()
    {
        QFETCH(QString, aranan);
        QFETCH(QStringList, bulunan);
        // tahsilat returns the new row's key, so a value above zero says that the row was stored.
        QVERIFY(Makine::tahsilat(Json{{"FICHE_NO", "A-1"}, {"CLCARD_ID", 1}, {"CREATED_DATE", Makine::gunOnce(0, "08:00:00")}}) > 0);
        QVERIFY(Makine::tahsilat(Json{{"FICHE_NO", "B-2"}, {"CLCARD_ID", 2}, {"CREATED_DATE", Makine::gunOnce(0, "09:00:00")}}) > 0);
        QCOMPARE(numaralar(filtre(Json{{"ARANAN", toStd(aranan)}})), bulunan);
    }

    void filterBoundsDaysStatesAndMeans_data()
    {
        QTest::addColumn<Json>("ek");
        QTest::addColumn<QStringList>("bulunan");
        // Both dates carry the current time of day, yet whole days are expected: the row of
        // 00:00:00 today is found with TARIH set to now, and the row of 12:00:00 even when the
        // test runs in the morning.
        const std::string bugun = QevDateTime::now().toIso();
        const std::string dun = toStd(QDateTime::currentDateTime().addDays(-1).toString(Qt::ISODate));
        QTest::newRow("today only") << Json{{"TARIH", bugun}, {"TARIH2", bugun}} << QStringList{"BUGUN-GEC", "BUGUN"};
        QTest::newRow("yesterday to today, both included")
            << Json{{"TARIH", dun}, {"TARIH2", bugun}} << QStringList{"BUGUN-GEC", "BUGUN", "DUN"};
        // DUN lies at 23:59:00 and BUGUN at 00:00:00, one minute apart across midnight, so an
        // upper bound off by a day or cut at the current time would show here.
        QTest::newRow("yesterday only: not the next day") << Json{{"TARIH", dun}, {"TARIH2", dun}} << QStringList{"DUN"};
        // BUGUN-GEC has a null IS_SYNC, and null equals nothing in SQL, so it drops out as soon as
        // a state is asked for.
        QTest::newRow("unsent: not the empty state")
            << Json{{"TARIH", dun}, {"TARIH2", bugun}, {"IS_SYNC", 0}} << QStringList{"BUGUN", "DUN"};
        QTest::newRow("sent") << Json{{"TARIH", dun}, {"TARIH2", bugun}, {"IS_SYNC", 1}} << QStringList();
        QTest::newRow("cheques") << Json{{"TARIH", dun}, {"TARIH2", bugun}, {"M_TYPE", 2}} << QStringList{"DUN"};
    }
    void filterBoundsDaysStatesAndMeans()
    {
        QFETCH(Json, ek);
        QFETCH(QStringList, bulunan);
        QVERIFY(Makine::tahsilat(Json{{"FICHE_NO", "DUN"}, {"M_TYPE", 2}, {"CREATED_DATE", Makine::gunOnce(1, "23:59:00")}}) > 0);
        QVERIFY(Makine::tahsilat(Json{{"FICHE_NO", "BUGUN"}, {"CREATED_DATE", Makine::gunOnce(0, "00:00:00")}}) > 0);
        QVERIFY(Makine::tahsilat(Json{{"FICHE_NO", "BUGUN-GEC"}, {"IS_SYNC", nullptr}, {"CREATED_DATE", Makine::gunOnce(0, "12:00:00")}}) > 0);
        // Three days old, this row lies before each of the ranges and must not turn up in any
        // result.
        QVERIFY(Makine::tahsilat(Json{{"FICHE_NO", "ONCE"}, {"CREATED_DATE", Makine::gunOnce(3)}}) > 0);
        QCOMPARE(numaralar(filtre(ek)), bulunan);
    }

    void onlyTheNewestRowLimitRows()
    {
        // The limit is read from the setting, so the test follows it when it changes.
        const int sinir = BaseRepository::listAmountSetting();
        // Stores five rows more than the limit, one a minute from midnight, so creation order and
        // number agree. With a limit of 50 these are N0 to N54, and the list must run from N54
        // down to N5. QTime wraps after 24 hours, so the rows have to fit into the 1440 minutes of
        // a day.
        for (int i = 0; i < sinir + 5; ++i)
            QVERIFY(Makine::tahsilat(Json{{"FICHE_NO", "N" + std::to_string(i)},
                                          {"CREATED_DATE", Makine::gunOnce(0, toStd(QTime(0, 0).addSecs(i * 60).toString(QStringLiteral("HH:mm:ss"))).c_str())}}) > 0);
        const QStringList n = numaralar(filtre(Json::object()));
        QCOMPARE(n.size(), sinir);
        QCOMPARE(n.first(), QStringLiteral("N%1").arg(sinir + 4));
        QCOMPARE(n.last(), QStringLiteral("N5"));
    }

    // The list keeps its statement from reading to reading: the same filter again sees
    // what was stored meanwhile, another filter its own rows, and a database opened anew
    // is read.
    void readingAgainSeesChangesAndAReopenedDatabase()
    {
        // One object serves all the readings of this test, because the statement is kept in it; a
        // new one for each call would not exercise the reuse.
        BelgeListesiTahsilatBack back;
        const Json hepsi = filtre(Json::object());
        QVERIFY(Makine::tahsilat(Json{{"FICHE_NO", "A-1"}, {"CREATED_DATE", Makine::gunOnce(0, "08:00:00")}}) > 0);
        QCOMPARE(numaralar(back, hepsi), QStringList{"A-1"});
        QVERIFY(Makine::tahsilat(Json{{"FICHE_NO", "B-2"}, {"CREATED_DATE", Makine::gunOnce(0, "09:00:00")}}) > 0);
        QCOMPARE(numaralar(back, hepsi), (QStringList{"B-2", "A-1"}));
        QCOMPARE(numaralar(back, filtre(Json{{"ARANAN", "A-"}})), QStringList{"A-1"});
        // Going back to the first filter must not leave the search text of the reading before it
        // in the statement.
        QCOMPARE(numaralar(back, hepsi), (QStringList{"B-2", "A-1"}));
        // From here a statement prepared on the earlier connection can not be used any more, so
        // the list has to prepare it again. The rows are still there because they are in the
        // database file.
        QVERIFY(QevSqlite::createAndOpenDatabase());
        QCOMPARE(numaralar(back, hepsi), (QStringList{"B-2", "A-1"}));
    }

    // A row read for the list is the view's row: the same columns, order and kinds of
    // value; rows from maps give their own maps back.
    void rowsAreTheViewsRows()
    {
        QVERIFY(Makine::tahsilat(Json{{"FICHE_NO", "A-1"}, {"DESCR", "açıklama \"tırnak\""}, {"TOTAL", 12.5},
                                      {"IS_SYNC", nullptr}, {"CREATED_DATE", Makine::gunOnce(0, "08:00:00")}}) > 0);
        // CLCARD_ID 99 has no card, which tests the view's customer columns without a match. Its
        // later time puts this row at index 0.
        QVERIFY(Makine::tahsilat(Json{{"FICHE_NO", "B-2"}, {"CLCARD_ID", 99}, {"M_TYPE", 2}, {"CP_TYPE", 2},
                                      {"CREATED_DATE", Makine::gunOnce(0, "09:00:00")}}) > 0);
        BelgeListesiTahsilatBack back;
        const auto okunan = oku(back, filtre(Json::object()));
        // The same view read as plain maps serves as the reference, in the same newest-first
        // order, so rows can be compared index by index.
        const auto beklenen = QevSqlite::query("select * from VW_COLLECTION order by CREATED_DATE desc");
        QVERIFY(okunan && beklenen);
        // d refers into the result held by okunan, which must outlive it. The first star opens the
        // DbResult, the second the shared pointer.
        const QevSatirDeposu &d = **okunan;
        const auto deger = [](const QevSatirDeposu &t, size_t i, const char *alan) { return t.deger(i, t.sutun(alan)); };
        QCOMPARE(d.satirSayisi(), size_t(2));
        QCOMPARE(d.satirSayisi(), beklenen->size());
        for (size_t i = 0; i < beklenen->size(); ++i) {
            const Json &b = (*beklenen)[i];
            QCOMPARE(d.satir(i), b);
            // Reads by column index must agree with reads by name from the map, both as a value
            // and as plain text.
            for (const char *alan : {"PK_ID", "TOTAL", "IS_SYNC", "CARI", "CARI_KODU", "ISLEM_TUR_ADI"}) {
                QCOMPARE(deger(d, i, alan), QevAlan::deger(b, alan));
                QCOMPARE(QevAlan::duzMetin(deger(d, i, alan)), QevAlan::duzMetin(b, alan));
            }
        }
        QCOMPARE(deger(d, 0, "CARI"), Json("")); // B-2: no customer card
        // A column that the view does not have reads as null instead of failing.
        QCOMPARE(deger(d, 1, "YOK"), Json());

        // The maps have different keys, so the store has to cover columns that one of the rows
        // lacks.
        const Rows haritalar{Json{{"A", 1}, {"B", "x"}}, Json{{"B", 2.5}, {"C", Json::array({1})}, {"D", nullptr}}};
        const auto t = QevSatirDeposu::haritalardan(haritalar);
        QCOMPARE(t->satirSayisi(), size_t(2));
        QCOMPARE(t->satir(0), haritalar[0]);
        // The second map comes back without A, which it never had, but with D, which is present
        // and null; the store must keep the two cases apart.
        QCOMPARE(t->satir(1), haritalar[1]);
        QCOMPARE(deger(*t, 1, "A"), Json());
        QCOMPARE(QevAlan::duzMetin(deger(*t, 1, "B")), QStringLiteral("2.5"));
    }

    // The row starts as IS_SYNC 3 and must end as 0, so a changed collection counts as unsent
    // again. DESCR is not given and stays, and CARI, which belongs to the view, does not disturb
    // the update.
    void updateWritesAmountNumberAndUnsent()
    {
        const qint64 pk = Makine::tahsilat(Json{{"IS_SYNC", 3}, {"DESCR", "kalsın"}, {"TOTAL", 10.0}});
        BelgeListesiTahsilatBack back;
        QVERIFY(back.tahsilatGuncelle(Json{{"PK_ID", pk}, {"TOTAL", 42.5}, {"FICHE_NO", "YENI"}, {"CARI", "x"}}));
        const Json k = Makine::kayit(pk);
        QCOMPARE(k["TOTAL"], Json(42.5));
        QCOMPARE(k["FICHE_NO"], Json("YENI"));
        QCOMPARE(k["IS_SYNC"], Json(0));
        QCOMPARE(k["DESCR"], Json("kalsın"));
        // No row has this key, and an update that reaches no row is reported as false.
        QVERIFY(!back.tahsilatGuncelle(Json{{"PK_ID", pk + 100}, {"TOTAL", 1.0}, {"FICHE_NO", "X"}}));
    }

    void dayEndRowsAreMappedAndFailuresAreNone()
    {
        // The row has no customer code, so CARI_KODU is expected empty. The one DATE_ has to fill
        // both CREATED_DATE and EXPIRY_DATE, and MODULENR arrives as M_TYPE.
        m.o.sv->enqueue(QStringLiteral("/api/Raporlar/GunSonu"),
                        zarf(1, Json::array({Json{{"TRANNO", "E-1"}, {"CLIENTREF", 7}, {"ISLEM_ADI", "Kasa"},
                                                  {"AMOUNT", 12.5}, {"DATE_", "2024-03-05T09:30:00"}, {"MODULENR", 10},
                                                  {"CL_DEFINITION", "Ece"}, {"DEBIT", 0.0}, {"CREDIT", 12.5}}})));
        BelgeListesiTahsilatBack back;
        const QevDateTime t = *QevDateTime::fromIso("2024-03-05T00:00:00");
        const auto rows = QCoro::waitFor(back.onlineTahsilatOdemeGetir(QStringLiteral("ece"), t, QStringLiteral("12"),
                                                                       QStringLiteral("[4,5,10]"), t));
        QVERIFY(rows && rows->satirSayisi() == 1);
        const Json beklenen{{"FICHE_NO", "E-1"}, {"CLCARD_ID", 7}, {"ISLEM_TUR_ADI", "Kasa"}, {"TOTAL", 12.5},
                            {"EXPIRY_DATE", "2024-03-05T09:30:00"}, {"CREATED_DATE", "2024-03-05T09:30:00"},
                            {"M_TYPE", 10}, {"CP_TYPE", -1}, {"BANKACC_REF", -1}, {"IS_SYNC", 1}, {"CARI", "Ece"},
                            {"CARI_KODU", ""}, {"BANK_ACC", ""}, {"CEK_SENET_BILGISI_JSON", ""}, {"EK_BILGI_JSON", ""},
                            {"DEBIT", 0.0}, {"CREDIT", 12.5}};
        QCOMPARE(BelgeListesiTahsilatBack::onlineSatir(*rows, 0), beklenen);
        // Taken before the next call, since lastRequest would then return that one.
        const RestRequest r = m.o.sv->lastRequest();
        QCOMPARE(r.field(QStringLiteral("aranan")), QStringLiteral("ece"));
        QCOMPARE(r.field(QStringLiteral("tarih")), QStringLiteral("2024-03-05 00:00:00.000"));
        QCOMPARE(r.field(QStringLiteral("tarih2")), QStringLiteral("2024-03-05 00:00:00.000"));
        QCOMPARE(r.field(QStringLiteral("satisElemanID")), QStringLiteral("12"));
        QCOMPARE(r.field(QStringLiteral("moduleNrList")), QStringLiteral("[4,5,10]"));

        // An empty list is no rows, not a failure.
        m.o.sv->enqueue(QStringLiteral("/api/Raporlar/GunSonu"), zarf(1, Json::array()));
        const auto bos = QCoro::waitFor(back.onlineTahsilatOdemeGetir(QString(), t, QStringLiteral("-1"),
                                                                      QStringLiteral("[4,5,10]"), std::nullopt));
        QVERIFY(bos && bos->satirSayisi() == 0);
        // Three ways to fail: an object where a list is due, a list under the failing flag, and a
        // list whose element is not an object. They must give no result at all, unlike the empty
        // list above, which gives a store with no rows.
        for (const RestReply &kotu : {zarf(1, Json::object()), zarf(0, Json::array()), zarf(1, Json::array({1}))}) {
            m.o.sv->enqueue(QStringLiteral("/api/Raporlar/GunSonu"), kotu);
            QVERIFY(!QCoro::waitFor(back.onlineTahsilatOdemeGetir(QString(), t, QStringLiteral("-1"),
                                                                  QStringLiteral("[4,5,10]"), std::nullopt)));
        }
    }
};

QEV_TEST_CLASS(TahsilatSorgusuTest)
#include "tahsilatsorgusutest.moc"
