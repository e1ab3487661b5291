// The demo server's collection screens: the day-end movements of the sample customers
// and the temporary collections with their approval, rejection and edit.
#include "demooturumu.h"
#include "qevtestregistry.h"

#include <QDate>
#include <QTest>

// Each test calls the server's endpoints directly through istemci and compares the raw answers,
// with nothing of the application in between. init and cleanup run around each test, so a change
// one test makes should not be relied on by another.
class DemoTahsilatTest : public QObject, DemoOturumu
{
    Q_OBJECT

    DemoYanit liste(const QString &status, const QString &aranan = {})
    {
        // The window runs from midnight seven days ago to the last second of today, so it touches
        // eight calendar dates: on 10 March it starts at 00:00 on 3 March. Sample records older
        // than that would drop out of the counts below.
        const QString t1 = QDate::currentDate().addDays(-7).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000");
        const QString t2 = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59.000");
        return istemci->apiPost("/Belge/TempTahsilatOdemeListesi", {{"mType", "-1"}, {"cpType", "-1"}, {"aranan", aranan},
                                                                     {"status", status}, {"tarih1", t1}, {"tarih2", t2}}, tok);
    }
    static QList<qint64> idler(const DemoYanit &y)
    {
        // The server's order is kept, so the comparisons below check the order as well as the IDs.
        // A row without an ID becomes -1, which shows up in the failed comparison.
        QList<qint64> l;
        for (const Json &k : y.veri())
            l << k.value("ID", qint64(-1));
        return l;
    }

private Q_SLOTS:
    void init()
    {
        QString hata;
        QVERIFY2(demoAc(&hata), qPrintable(hata));
    }
    void cleanup() { demoKapat(); }

    void dayEndMovementsOfToday()
    {
        // The same midnight goes out as both bounds, so the request names one day, and the server
        // has to answer with that day's movements.
        const QString bugun = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000");
        DemoYanit y = istemci->apiPost("/Raporlar/GunSonu", {{"aranan", ""}, {"tarih", bugun}, {"tarih2", bugun},
                                                             {"satisElemanID", "-1"}, {"moduleNrList", "[4,5,10]"}}, tok);
        QCOMPARE(y.sonuc(), 1);
        QVERIFY(!y.veri().empty());
        for (const char *alan : {"TRANNO", "CLIENTREF", "ISLEM_ADI", "AMOUNT", "DATE_", "MODULENR", "CL_DEFINITION"})
            QVERIFY2(y.veri()[0].contains(alan), alan);
        // The same request for yesterday must come back empty, which proves that the dates filter
        // and that the rows above belong to today.
        const QString dun = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000");
        y = istemci->apiPost("/Raporlar/GunSonu", {{"aranan", ""}, {"tarih", dun}, {"tarih2", dun},
                                                   {"satisElemanID", "-1"}, {"moduleNrList", "[4,5,10]"}}, tok);
        QVERIFY(y.veri().empty());
    }

    void temporaryCollectionsAreApprovedRejectedAndEdited()
    {
        // Three records have status 0, while status -1 lists five. The exact IDs matter, because
        // the steps below take 2 and then 1 out of this list.
        QCOMPARE(idler(liste("0")), (QList<qint64>{1, 2, 3}));
        QCOMPARE(idler(liste("-1")).size(), 5);
        QCOMPARE(idler(liste("0", "kaya")), QList<qint64>{1});

        // The record is fetched whole, one field is changed and the whole is sent back, as an edit
        // does it.
        Json k = istemci->apiPost("/Belge/TempTahsilatOdemeGetirID", {{"tahsilatOdemeID", "2"}}, tok).veri();
        QCOMPARE(k["ID"], Json(2));
        k["STATUS"] = 2;
        QCOMPARE(istemci->apiPost("/Belge/TempTahsilatOdemeEkleGuncelle", {{"tahsilatOdeme", toQString(k.dump())}}, tok).sonuc(), 1);

        Json a = istemci->apiPost("/Belge/TempTahsilatOdemeGetirID", {{"tahsilatOdemeID", "1"}}, tok).veri();
        a["STATUS"] = 1;
        a["TOTAL"] = 1300.0;
        QCOMPARE(istemci->apiPost("/Belge/TahsilatOdemeOnayla", {{"tahsilatOdemeJson", toQString(a.dump())}}, tok).sonuc(), 1);
        // This checks both changes at once: 2 left the list with status 2 and 1 left it by
        // approval, so of 1, 2 and 3 only 3 remains.
        QCOMPARE(idler(liste("0")), QList<qint64>{3});
        const Json onayli = istemci->apiPost("/Belge/TempTahsilatOdemeGetirID", {{"tahsilatOdemeID", "1"}}, tok).veri();
        QCOMPARE(onayli["STATUS"], Json(1));
        QCOMPARE(onayli["TOTAL"], Json(1300.0));
        QVERIFY(!onayli["MODIFIED_USER_DEF"].get<std::string>().empty());

        // A copy of the approved record with a total of 0 is answered with 0, not 1.
        Json sifir = onayli;
        sifir["TOTAL"] = 0.0;
        QCOMPARE(istemci->apiPost("/Belge/TahsilatOdemeOnayla", {{"tahsilatOdemeJson", toQString(sifir.dump())}}, tok).sonuc(), 0);
        QCOMPARE(istemci->apiPost("/Belge/TempTahsilatOdemeGetirID", {{"tahsilatOdemeID", "99"}}, tok).sonuc(), 0);
    }
};

QEV_TEST_CLASS(DemoTahsilatTest)
#include "demotahsilattest.moc"
