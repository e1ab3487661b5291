// The stock-count endpoints of the demo server over real HTTP: a count sent shows in the
// count list and the item's history, saving the list of its warehouse completes it, the
// ungrouped list filters by period and state, and the uncounted items leave it out.
#include "demooturumu.h"
#include "demosunucu.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Follows one count of item 1003 in warehouse 0, entered by client 2, from entry to completion.
// demoAc signs the client in beforehand and sets its client id to 2.
class DemoSayimTest : public QObject, private DemoOturumu
{
    Q_OBJECT

    static QString an(qint64 saniye)
    {
        // Local time shifted by the given seconds, so an(-3600) and an(3600) span the two hours
        // around now and a count made during the test falls inside.
        return QDateTime::currentDateTime().addSecs(saniye).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    }
    // A row may name its item STOCKREF or LOGICALREF and its warehouse DEPO_NR or WAREHOUSE_NR.
    // The second name is used when the first is missing; with neither, the null matches no number.
    // An empty list gives false.
    static bool icinde(const Json &liste, qint64 stok, qint64 depo)
    {
        for (const Json &r : liste)
            if (r.value("STOCKREF", r.value("LOGICALREF", Json())) == Json(stok) &&
                r.value("DEPO_NR", r.value("WAREHOUSE_NR", Json())) == Json(depo))
                return true;
        return false;
    }

private Q_SLOTS:
    void init()
    {
        QString hata;
        QVERIFY2(demoAc(&hata), qPrintable(hata));
    }
    void cleanup() { demoKapat(); }

    void countFlowsThroughTheLists()
    {
        const DemoIstemci::Alanlar kayit{{"miktar", "36.0"}, {"clientId", "2"}, {"stockRef", "1003"},
                                         {"depoNr", "0"},    {"aciklama", "raf"}, {"varyantId", "0"}};
        QCOMPARE(istemci->apiPost("/Malzeme/SayimKaydiEkle", kayit, tok).sonuc(), 1);
        DemoIstemci::Alanlar bozuk = kayit;
        // Entry 0 is miktar, so only the amount is unreadable in this copy. The history below
        // still holds one row, which shows that the refused count was not stored.
        bozuk[0].second = QStringLiteral("otuz");
        QCOMPARE(istemci->apiPost("/Malzeme/SayimKaydiEkle", bozuk, tok).sonuc(), 99);

        Json liste = istemci->apiGet("/Malzeme/SayimListesiGetir", tok).veri();
        QVERIFY(icinde(liste, 1003, 0));
        const Json gecmis = istemci->apiPost("/Malzeme/SayimListesiUrunBazli", {{"urunID", "1003"}}, tok).veri();
        QCOMPARE(gecmis.size(), size_t(1));
        QCOMPARE(gecmis[0]["AMOUNT"], Json(36.0));
        // The form carried clientId 2 and no name, so the server supplies this one.
        QCOMPARE(gecmis[0]["CLIENT_NAME"], Json("Ahmet Yılmaz"));
        QCOMPARE(gecmis[0]["IS_SYNC"], Json(false));

        const DemoIstemci::Alanlar donem{{"tarih1", an(-3600)}, {"tarih2", an(3600)}, {"depoNr", "-1"},
                                         {"tersIslem", "0"},    {"aranan", ""}};
        Json sayilmayan = istemci->apiPost("/Raporlar/SayilmayanUrunlerListesi", donem, tok).veri();
        QVERIFY(!icinde(sayilmayan, 1003, 0));
        // Item 1001 was not counted. Finding it shows that the list is filled and that 1003 is
        // missing because of its count.
        QVERIFY(icinde(sayilmayan, 1001, 0));
        DemoIstemci::Alanlar ters = donem;
        // Entry 3 is tersIslem; "1" turns the report round, and the counted item now appears.
        ters[3].second = QStringLiteral("1");
        QVERIFY(icinde(istemci->apiPost("/Raporlar/SayilmayanUrunlerListesi", ters, tok).veri(), 1003, 0));

        // Has to come after the checks above, which need the count still open. Saving warehouse 0
        // takes it off the count list.
        QCOMPARE(istemci->apiPost("/Malzeme/SayimListesiKaydet", {{"depoNr", "0"}}, tok).sonuc(), 1);
        liste = istemci->apiGet("/Malzeme/SayimListesiGetir", tok).veri();
        QVERIFY(!icinde(liste, 1003, 0));

        auto grupsuz = [&](const char *durum) {
            return istemci->apiPost("/Malzeme/SayimListesiGrupsuz",
                                    {{"aranan", ""}, {"kullaniciID", "2"}, {"durum", durum}, {"malzemeID", "-1"},
                                     {"tarih1", an(-3600)}, {"tarih2", an(3600)}},
                                    tok)
                .veri();
        };
        // The saved count is found under durum 1 and no longer under 0, with the same user and
        // period in both calls.
        QVERIFY(icinde(grupsuz("1"), 1003, 0));
        QVERIFY(!icinde(grupsuz("0"), 1003, 0));
    }
};

QEV_TEST_CLASS(DemoSayimTest)
#include "demosayimtest.moc"
