// The demo server's quotes on the wire: the sample over the stages, a quote's lines, the
// stage change, the deletion and an uploaded quote joining the list, each kept for the
// next call.
#include "../demo/demooturumu.h"
#include "qevtestregistry.h"

#include <QtTest>

// Checks the quote calls of the demo server without any screen: each test posts requests and then
// reads the list or a quote's lines again to see that the change was kept. The counts build on the
// sample of six quotes, so each test starts its own session in init. Result 1 means done, while
// other codes are compared as refusals.
class TeklifDemoTest : public QObject, DemoOturumu
{
    Q_OBJECT

    DemoYanit post(const char *yol, const DemoIstemci::Alanlar &alanlar)
    {
        return istemci->apiPost(QString::fromLatin1(yol), alanlar, tok);
    }
    // The status list is sent as text in JSON array form. The default asks for statuses 1 and 2,
    // which leaves out the one quote under status 4.
    Json liste(const char *durumlar = "[1,2]") { return post("/belge/teklifListesi", {{"statusList", durumlar}}).veri(); }
    // The result points into the list passed in, so it is valid only as long as that list. With a
    // temporary list it must be used within the same expression.
    static const Json *bul(const Json &l, qint64 ref)
    {
        // A quote without the key yields null here, which matches no ref and does not throw.
        for (const Json &t : l)
            if (t.value("LOGICALREF", Json()) == Json(ref))
                return &t;
        return nullptr;
    }

private Q_SLOTS:
    void init()
    {
        QString hata;
        QVERIFY2(demoAc(&hata), qPrintable(hata));
    }
    void cleanup() { demoKapat(); }

    void quotesByStage()
    {
        const Json l = liste();
        QCOMPARE(l.size(), size_t(6));
        std::map<std::pair<qint64, qint64>, int> asamalar;
        // Counts quotes by the pair of both fields, because one STATUS can cover several stages.
        for (const Json &t : l)
            ++asamalar[{t["STATUS"].get<qint64>(), t["WFSTATUS"].get<qint64>()}];
        QCOMPARE(asamalar.size(), size_t(4)); // given, revised, approved and rejected
        QCOMPARE(liste("[4]").size(), size_t(1));
        // The same statuses without brackets are refused with 99.
        QCOMPARE(post("/belge/teklifListesi", {{"statusList", "1,2"}}).sonuc(), 99);

        const Json satirlar = post("/belge/TeklifDetayListesiTeklifID", {{"teklifID", "90001"}}).veri();
        QCOMPARE(satirlar.size(), size_t(2));
        QCOMPARE(satirlar[0]["CLIENTREF"], Json(501));
        QCOMPARE(satirlar[0]["STOCKREF"], Json(1001));

        QCOMPARE(post("/Belge/TeklifDurumGuncelle", {{"teklifID", "90001"}, {"status", "2"}, {"wfStatus", "3"}}).sonuc(), 1);
        // Read through a new list call, so this shows the stored quote and not the reply to the
        // change.
        QCOMPARE((*bul(liste(), 90001))["STATUS"], Json(2));
        QCOMPARE(post("/Belge/TeklifDurumGuncelle", {{"teklifID", "90007"}, {"status", "1"}, {"wfStatus", "1"}}).sonuc(), 2);
        QCOMPARE(post("/Belge/TeklifDurumGuncelle", {{"teklifID", "1"}, {"status", "1"}, {"wfStatus", "1"}}).sonuc(), 2);

        QCOMPARE(post("/Belge/TeklifSil", {{"teklifID", "90002"}}).sonuc(), 1);
        QVERIFY(!bul(liste(), 90002));
        // The lines go with the quote: asking for them gives an empty list, and a second deletion
        // answers 2 where the first gave 1.
        QVERIFY(post("/belge/TeklifDetayListesiTeklifID", {{"teklifID", "90002"}}).veri().empty());
        QCOMPARE(post("/Belge/TeklifSil", {{"teklifID", "90002"}}).sonuc(), 2);
    }

    // A quote saved on a client and uploaded shows as revised with its lines.
    void uploadedQuoteJoins()
    {
        // The upload carries neither a STATUS nor a customer name, only CLIENTREF 503.
        const Json belge{{"ORDER_FICHE",
                          {{"PK_ID", 3}, {"GUID", "G-TKL-1"}, {"M_TYPE", 4}, {"TRCODE", 8}, {"CLIENTREF", 503},
                           {"FICHENO", "TK0001"}, {"NETTOTAL", 250.0}, {"WFSTATUS", 1}, {"DATE_", "2024-03-05 10:00:00.000"}}},
                         {"ORDER_DETAILS", Json::array({Json{{"PK_ID", 8}, {"STOCKREF", 1001}, {"AMOUNT", 2.0}}})}};
        // The field holds a JSON array as text, so even a single document is wrapped in one.
        QCOMPARE(post("/Belge/SiparisKaydet", {{"eklenecek_siparisler", QString::fromStdString(Json::array({belge}).dump())}})
                     .sonuc(),
                 1);
        const Json l = liste();
        // The six sample quotes and the new one, which is listed last.
        QCOMPARE(l.size(), size_t(7));
        const Json &yeni = l.back();
        QCOMPARE(yeni["WFSTATUS"], Json(1));
        // The name was not uploaded, so the server has to find it from CLIENTREF.
        QCOMPARE(yeni["CLCARD_DEFINITION"], Json("Ege Toptan Gıda A.Ş."));
        // The lines are asked for by the LOGICALREF the server lists, not by the uploaded PK_ID of
        // 3.
        const Json satirlar =
            post("/belge/TeklifDetayListesiTeklifID", {{"teklifID", QString::number(yeni["LOGICALREF"].get<qint64>())}}).veri();
        QCOMPARE(satirlar.size(), size_t(1));
        QCOMPARE(satirlar[0]["STOCKREF"], Json(1001));
        QCOMPARE(liste().size(), size_t(7)); // taken in once
    }
};

QEV_TEST_CLASS(TeklifDemoTest)
#include "teklifdemotest.moc"
