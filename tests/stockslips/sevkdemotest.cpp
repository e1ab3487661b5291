// The demo server's stock slips for controlled dispatch on the wire: today's slips in
// every stage, a stage request and a conversion kept for the next list, a refused
// request, and the dispatch pages in the page list.
#include "../demo/demooturumu.h"
#include "classes/yetki.h"
#include "pages/belge_islemleri/sevk_islemleri/sevkislemlerianasayfapage.h"
#include "qevtestregistry.h"

#include <QDateTime>
#include <QtTest>

// Runs the demo server through the same kind of requests the app sends and checks what its lists
// answer. Every test begins with init opening a session and ends with cleanup closing it, and the
// helpers build their requests on post, which takes the client and token from that session. The
// usual path is to read a list, send a request that changes something, then read the list again,
// because the answer code alone doesn't show what was stored. The page list test also fills the
// global Yetki list for a moment and empties it again.
class SevkDemoTest : public QObject, DemoOturumu
{
    Q_OBJECT

    DemoYanit post(const char *yol, const DemoIstemci::Alanlar &alanlar)
    {
        return istemci->apiPost(QString::fromLatin1(yol), alanlar, tok);
    }
    // Today's sales slips: invoices (`fatura`) or dispatch notes, FICHENO → SPECODE.
    std::map<std::string, std::string> bugun(bool fatura)
    {
        // One moment is sent as both ends of the range, so the expected slips come back only if
        // the server takes the range as the whole day and not as an instant.
        const QString an = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        // The empty specode doesn't narrow the list: the first test expects slips of four
        // different codes from this one request. Only belge_turu differs between the two kinds of
        // slip.
        const Json l = post("/Belge/LogoStokFisListesi",
                            {{"tarih1", an}, {"tarih2", an}, {"aranan", ""}, {"trCodeArray", "[7,8]"}, {"take", "100"},
                             {"skip", "0"}, {"cari_id", "-1"}, {"slsman_ref", "-1"}, {"specode", ""},
                             {"belge_turu", fatura ? "1" : "0"}})
                           .veri();
        std::map<std::string, std::string> m;
        // A slip sent without SPECODE is kept as "?", so it can't pass for a slip whose code is
        // really empty. Two slips with one number would collapse into one entry, the later one
        // winning.
        for (const Json &f : l)
            m[f.value("FICHENO", "")] = f.value("SPECODE", "?");
        return m;
    }
    // The slip's reference goes out twice, as stok_fis_id and as logicalref. The code in `kod` is
    // the stage the slip shall have afterwards, not the one it has now.
    DemoIstemci::Alanlar asama(const char *ref, const char *mod, const char *kod)
    {
        return {{"stok_fis_id", ref}, {"logicalref", ref}, {"islemTuru", mod}, {"specode", kod},
                {"docode", ""},       {"aciklama", ""},    {"kalemAktarimiYapilacak", "1"}};
    }

private Q_SLOTS:
    void init()
    {
        QString hata;
        // When the session doesn't open, the text in hata becomes the failure message and the
        // test's body isn't run.
        QVERIFY2(demoAc(&hata), qPrintable(hata));
    }
    void cleanup() { demoKapat(); }

    void todaysSlipsMoveThroughTheirStages()
    {
        using M = std::map<std::string, std::string>;
        // Whole maps are compared, so a slip too many fails just like a missing one. The extra
        // parentheses keep the commas of the braces from splitting the macro's arguments.
        QCOMPARE(bugun(false), (M{{"IRS-ERP-0001", "OK"}, {"IRS-ERP-0003", ""}, {"IRS-ERP-0004", "WEB"}, {"IRS-ERP-0005", "HAZIR"}}));
        QCOMPARE(bugun(true), (M{{"FAT-ERP-0003", ""}, {"FAT-ERP-0004", "HAZIR"}}));
        QCOMPARE(post("/Belge/LogoStokFisHareketleri", {{"stok_fis_id", "82003"}, {"orfiche_ref", "82003"}}).veri().size(),
                 size_t(2));

        // Slip 82003 starts with an empty code and is taken through both steps, first HAZIR, then
        // OK. Each step is read back with a new list, and a slip missing from it would give an
        // empty text through operator[] and fail.
        QCOMPARE(post("/Belge/StokFisKontrol", asama("82003", "3", "HAZIR")).sonuc(), 1);
        QCOMPARE(bugun(false)["IRS-ERP-0003"], "HAZIR");
        QCOMPARE(post("/Belge/StokFisKontrol", asama("82003", "3", "OK")).sonuc(), 1);
        QCOMPARE(bugun(false)["IRS-ERP-0003"], "OK");

        // The slip already has the code WEB, so the conversion can't be seen in SPECODE. It shows
        // in the BILLED field, which the next list has to carry.
        QCOMPARE(post("/Belge/LogoIrsaliyedenFaturayaDonustur", asama("82004", "1", "WEB")).sonuc(), 1);
        const QString an = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        // The helper bugun keeps only the codes, so the list is asked for here directly to get the
        // full row, narrowed to one slip by its number in `aranan`.
        const Json l = post("/Belge/LogoStokFisListesi",
                            {{"tarih1", an}, {"tarih2", an}, {"aranan", "IRS-ERP-0004"}, {"trCodeArray", "[7,8]"},
                             {"take", "100"}, {"skip", "0"}, {"cari_id", "-1"}, {"slsman_ref", "-1"}, {"specode", ""},
                             {"belge_turu", "0"}})
                           .veri();
        QCOMPARE(l.size(), size_t(1));
        QCOMPARE(l[0]["BILLED"], Json(1));

        // An unknown slip, or a request without its fields, is refused.
        QCOMPARE(post("/Belge/StokFisKontrol", asama("999", "3", "HAZIR")).sonuc(), 99);
        QCOMPARE(post("/Belge/StokFisKontrol", {{"stok_fis_id", "82005"}}).sonuc(), 99);
    }

    void approvedOrdersInEveryShippingStateAndTheirCheck()
    {
        const QString t2 = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        // 864000 seconds are 10 days of 86400, so the window runs from ten days ago until now.
        const QString t1 = QDateTime::currentDateTime().addSecs(-864000).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        // Each call asks the server again. A map taken earlier, such as `l` below, doesn't change
        // when an order is approved.
        auto liste = [&] {
            std::map<std::string, Json> m;
            const DemoYanit y = post("/Belge/LogoSiparisListesi",
                                     {{"tarih1", t1}, {"tarih2", t2}, {"aranan", ""}, {"slsman_ref", "-1"}, {"status", "4"},
                                      {"specode", ""}, {"cari_id", "-1"}, {"skip", "0"}, {"take", "1000"},
                                      {"yetkiliDepoIdArray", "[]"}});
            // The answer is held in y because the loop runs over its data, which has to live until
            // the loop ends.
            for (const Json &s : y.veri())
                m[s.value("FICHENO", "")] = s;
            return m;
        };
        auto l = liste();
        QCOMPARE(l.size(), size_t(3));
        // The three orders stand for different states: one with 4 shipped, one with 0 shipped of
        // 19, and one that is closed.
        QCOMPARE(l["SIP-ERP-0002"]["SEVKEDILEN_MIKTAR"], Json(4.0));
        QCOMPARE(l["SIP-ERP-0004"]["SEVKEDILEN_MIKTAR"], Json(0.0));
        QCOMPARE(l["SIP-ERP-0004"]["TOPLAM_MIKTAR"], Json(19.0));
        QCOMPARE(l["SIP-ERP-0005"]["CLOSED"], Json(1));
        const Json satirlar = post("/Belge/LogoSiparisDetaylari", {{"orfiche_ref", "80004"}}).veri();
        QCOMPARE(satirlar.size(), size_t(4)); // with the discount line of the tea
        QCOMPARE(satirlar[3]["LINETYPE"], Json(1));
        // Only the presence of these fields is checked here, not their values.
        QVERIFY(satirlar[0].contains("SHIPPEDAMOUNT") && satirlar[0].contains("VATINC") && satirlar[0].contains("CURRENCY"));

        // The approval needs no field but the order's reference. Its effect is the code ONAYLI in
        // a newly read list, while an unknown order is answered with 99.
        QCOMPARE(post("/Belge/SiparisKontrol", {{"logicalref", "80004"}}).sonuc(), 1);
        QCOMPARE(liste()["SIP-ERP-0004"]["SPECODE"], Json("ONAYLI"));
        QCOMPARE(post("/Belge/SiparisKontrol", {{"logicalref", "1"}}).sonuc(), 99);
        const DemoYanit cari = post("/Musteri/CariGetirID", {{"cari_id", "501"}});
        QCOMPARE(cari.sonuc(), 1);
        QCOMPARE(cari.veri()[0]["LOGICALREF"], Json(501));
        QCOMPARE(post("/Musteri/CariGetirID", {{"cari_id", "9"}}).sonuc(), 99);
    }

    void theDispatchPagesAreInThePageList()
    {
        istemci->kullaniciId = 3;
        const Json sayfalar = istemci->apiGet("/kullanici/Yetkiler", istemci->token("demo", "demo")).veri()["YetkiliSayfalar"];
        // The value -1 stands for "not found" and is caught by the check below. The parent's
        // number has to be known before its children can be picked, hence two passes over the
        // list.
        qint64 sevk = -1;
        QStringList cocuklar;
        QList<qint64> idler;
        for (const Json &s : sayfalar)
            if (s["PAGE_COMPONENT"] == "SevkIslemleriPage")
                sevk = s["PAGE_ID"].get<qint64>();
        // A child counts only when C_ACCESS is the JSON value true; a number 1 wouldn't match.
        for (const Json &s : sayfalar)
            if (s["PARENT_PAGE_ID"] == Json(sevk) && s["C_ACCESS"] == Json(true)) {
                cocuklar << QString::fromStdString(s["PAGE_COMPONENT"].get<std::string>());
                idler << s["PAGE_ID"].get<qint64>();
            }
        QVERIFY(sevk > 0);
        // The order of the children is checked too. KontrolluSevkPageSiparisKontrol is expected
        // twice, and the number tells the two apart: the last one is 4223.
        QCOMPARE(cocuklar, (QStringList{"KontrolluSevkStokFisPageIrsaliyeFatura", "KontrolluSevkStokFisPageIrsaliyeKontrol",
                                        "KontrolluSevkStokFisPageFaturaKontrol", "KontrolluSevkStokFisPageTransferKontrol",
                                        "KontrolluSevkPageSiparisKontrol", "KontrolluSevkPageSiparisFatura",
                                        "KontrolluSevkPageSiparisIrsaliye", "KontrolluSevkPageSiparisKontrol"}));
        QCOMPARE(idler.last(), qint64(4223));

        // The menu over that list: the seven, not the one numbered 4223, then the requests.
        Yetki::sayfalar() = sayfalar;
        const Json kutular = SevkIslemleriAnasayfaPage::kutular();
        // The global list is emptied before the checks, because a failing check leaves the
        // function at once and the pages would stay behind for other tests.
        Yetki::sayfalar() = Json::array();
        // Eight children less the one numbered 4223 make seven, and the box for the warehouse
        // requests makes eight again.
        QCOMPARE(kutular.size(), size_t(8));
        // A box without a PAGE_ID gives null here, which differs from 4223 and so passes.
        for (const Json &k : kutular)
            QVERIFY(k.value("PAGE_ID", Json()) != Json(4223));
        QCOMPARE(kutular.back().value("PAGE_NAME", std::string()), std::string("Ambar transferi karşıla"));
    }

    void requestsToMeetAndATransferMeetingThem()
    {
        // The time is taken once, so each reading of the list uses the same window of ten days to
        // either side.
        const QDateTime simdi = QDateTime::currentDateTime();
        auto liste = [&] {
            std::map<qint64, Json> m;
            const DemoYanit y = post("/Belge/TalepListele",
                                     {{"tarih1", simdi.addSecs(-864000).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))},
                                      {"tarih2", simdi.addSecs(864000).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))},
                                      {"aranan", ""}, {"talepEdenAmbar", "-1"}, {"karsilayanAmbar", "-1"}, {"karsilamaTuru", "2"}});
            for (const Json &s : y.veri())
                m[s.value("LOGICALREF", qint64(0))] = s;
            return m;
        };
        auto l = liste();
        QCOMPARE(l.size(), size_t(4));
        QCOMPARE(l[9001]["STATUS"], Json(1));
        QCOMPARE(l[9003]["MEETAMNT"], Json(3));
        QVERIFY(l[9001].contains("DF_SOURCEINDEX") && l[9001].contains("RAF_BILGISI") && l[9001].contains("TALEP_EDEN_AMBAR"));
        // Each line names an item of the sample in one of its units, as the fulfilment's
        // item search by reference finds it.
        for (const auto &[ref, satir] : l) {
            const DemoYanit hit = post("/Malzeme/OnlineStokAra", {{"aranan", ""}, {"stok_id", QString::number(satir.value("ITEMREF", qint64(-1)))}});
            // The search may answer with several hits for an item, and one of them in the line's
            // unit is enough. A hit without STOK_KARTI is read as an empty object instead of
            // throwing.
            bool birimVar = false;
            for (const Json &h : hit.veri())
                birimVar = birimVar || (h.value("STOK_KARTI", Json::object()).value("UNITLINEREF", Json()) == satir["UOMREF"]);
            QVERIFY2(birimVar, qPrintable(QString::number(ref)));
        }

        // A transfer meeting 4 of the 10 asked, then the other 6.
        auto transfer = [&](const char *guid, double miktar) {
            // The line is tied to the request by DEMAND_LINE_REF, and DEMPEGGEDAMNT says how much
            // of it is met, here the whole amount moved.
            const Json belge = Json::array({Json{{"ORDER_FICHE", Json{{"TRCODE", 25}, {"M_TYPE", 99}, {"GUID", guid}, {"FICHENO", ""}}},
                                                 {"ORDER_DETAILS", Json::array({Json{{"STOCKREF", 1001}, {"UOMREF", 1}, {"AMOUNT", miktar},
                                                                                     {"DEMAND_LINE_REF", 9001},
                                                                                     {"DEMPEGGEDAMNT", miktar}}})}}});
            return post("/Belge/DepoTransferi", {{"eklenecek_siparisler", QString::fromStdString(belge.dump())},
                                                 {"kaynak_depo", "0"}, {"hedef_depo", "1"}})
                .sonuc();
        };
        QCOMPARE(transfer("DEMO-TR-TALEP-1", 4), 1);
        // The document check finds a booked transfer by its identity, and only it.
        const DemoYanit kontrol = post("/Belge/BelgeKontrol", {{"type", "1"}, {"mType", "99"},
                                                              {"guidArray", R"(["DEMO-TR-TALEP-1","DEMO-TR-YOK"])"}});
        QCOMPARE(kontrol.sonuc(), 1);
        QCOMPARE(kontrol.veri().size(), size_t(1));
        QCOMPARE(kontrol.veri()[0]["GUID"], Json("DEMO-TR-TALEP-1"));
        l = liste();
        QCOMPARE(l[9001]["MEETAMNT"], Json(4.0));
        QCOMPARE(l[9001]["STATUS"], Json(2));
        QCOMPARE(transfer("DEMO-TR-TALEP-2", 6), 1);
        QCOMPARE(liste()[9001]["STATUS"], Json(3));
        // A refused transfer meets nothing.
        QCOMPARE(transfer("DEMO-TR-TALEP-2", 6), 2);
        // The second transfer was sent again under the same GUID and answered with 2. Had it been
        // booked once more, the amount met would be 16 and not 10.
        QCOMPARE(liste()[9001]["MEETAMNT"], Json(10.0));
    }
};

QEV_TEST_CLASS(SevkDemoTest)
#include "sevkdemotest.moc"
