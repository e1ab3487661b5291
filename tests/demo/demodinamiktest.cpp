// The dynamic pages of the demo server over real HTTP: the page list in the shape of the
// client's table, a page with its users, saves and deletions of pages, users and queries,
// the table a page returns and the page the server renders outside "/api".
#include "demokolonkontrol.h"
#include "demooturumu.h"
#include "qevtestregistry.h"

#include <QTest>

// Exercises the demo server's dynamic pages over HTTP within the session that DemoOturumu opens
// for each test. The management calls carry the session token, through post or apiGet, and answer
// with a result code: 1 for success, 99 for a missing page or a refused save. The rendered page is
// fetched with a plain get and answers with HTTP status codes instead. The tests build on two
// sample pages and the two queries of page 2, and remove what they add so that the closing counts
// match the opening ones.
class DemoDinamikTest : public QObject, private DemoOturumu
{
    Q_OBJECT

    DemoYanit post(const char *yol, const DemoIstemci::Alanlar &alanlar)
    {
        return istemci->apiPost(QString::fromLatin1(yol), alanlar, tok);
    }

private Q_SLOTS:
    void init()
    {
        QString hata;
        QVERIFY2(demoAc(&hata), qPrintable(hata));
    }
    void cleanup() { demoKapat(); }

    void theSamplePagesFitTheLocalTable()
    {
        const DemoYanit l = istemci->apiGet(QStringLiteral("/DinamikSayfa/DinamikSayfalar"), tok);
        QCOMPARE(l.sonuc(), 1);
        QCOMPARE(l.veri().size(), size_t(2));
        // An empty text is expected, so a failed comparison prints what the column check returned.
        QCOMPARE(kolonlariDenetle(l.veri(), "M_DYN_PAGE"), QString());
        // The order matters here: the system page comes first, the other one second.
        QCOMPARE(l.veri()[0]["SISTEM_SAYFASI"], Json(1));
        QCOMPARE(l.veri()[1]["SISTEM_SAYFASI"], Json(0));
        const DemoYanit t = post("/DinamikSonKullanici/GetBaseTableWithDynamicQuery", {{"dinamikSayfaId", "1"}});
        QCOMPARE(t.sonuc(), 1);
        QVERIFY(t.veri()["PROPERTIES"].size() > 0);
        QVERIFY(t.veri()["ITEMS"].size() > 0);
        // A row of the table must have as many fields as PROPERTIES describes.
        QCOMPARE(t.veri()["ITEMS"][0].size(), t.veri()["PROPERTIES"].size());
    }

    void aPageIsSavedWithItsUsersReadAndDeleted()
    {
        // ID -1 asks for a new page.
        const Json sayfa{{"PAGE_NAME", "Yeni"}, {"ID", -1}, {"ICON", ""}, {"PARENT_ID", -1}, {"HTML_DESIGN", ""}};
        // The page has no id until it is saved, so its user is sent with page id -1 too.
        const Json kullanicilar = Json::array({Json{{"ID", -1}, {"CLIENT_ID", 2}, {"CLIENT_NAME", "Ahmet Yılmaz"}, {"DYN_PAGE_ID", -1}}});
        const DemoYanit k = post("/DinamikSayfa/DinamikSayfaEkleGuncelle",
                                 {{"dyn_page_json", toQString(sayfa.dump())}, {"dyn_page_clients_json", toQString(kullanicilar.dump())}});
        QCOMPARE(k.sonuc(), 1);
        // The save answers with the new id as a number; the form fields below need it as text.
        const QString id = QString::number(k.veri().get<qint64>());
        const DemoYanit g = post("/DinamikSayfa/DinamikSayfaGetirSayfaID", {{"sayfa_id", id}});
        QCOMPARE(g.sonuc(), 1);
        QCOMPARE(g.veri()["DYN_PAGE"]["PAGE_NAME"], Json("Yeni"));
        // The page was sent without this field; the server sets it to 1 itself.
        QCOMPARE(g.veri()["DYN_PAGE"]["SISTEM_SAYFASI"], Json(1));
        QCOMPARE(g.veri()["DYN_PAGE_CLIENTS"].size(), size_t(1));
        // The -1 sent with the user has been replaced by the id of the page just saved.
        QCOMPARE(g.veri()["DYN_PAGE_CLIENTS"][0]["DYN_PAGE_ID"], Json(k.veri()));
        // The deletion takes the ID of the link between page and user, not the CLIENT_ID, which is
        // 2 here.
        const QString kullanici = QString::number(g.veri()["DYN_PAGE_CLIENTS"][0]["ID"].get<qint64>());
        QCOMPARE(post("/DinamikSayfa/SayfaKullaniciSil", {{"id", kullanici}}).sonuc(), 1);
        // Without its last user the page still exists and answers with an empty array.
        QCOMPARE(post("/DinamikSayfa/DinamikSayfaGetirSayfaID", {{"sayfa_id", id}}).veri()["DYN_PAGE_CLIENTS"], Json::array());
        QCOMPARE(post("/DinamikSayfa/DinamikSayfaSil", {{"sayfa_id", id}}).sonuc(), 1);
        QCOMPARE(post("/DinamikSayfa/DinamikSayfaGetirSayfaID", {{"sayfa_id", id}}).sonuc(), 99);
        // Only the two samples are left, so the deletion removed the new page and nothing else.
        QCOMPARE(istemci->apiGet(QStringLiteral("/DinamikSayfa/DinamikSayfalar"), tok).veri().size(), size_t(2));
        // A page without a name is refused.
        Json adsiz = sayfa;
        // The rest of the page is the same as the one accepted above, so the empty name is what is
        // refused.
        adsiz["PAGE_NAME"] = "";
        QCOMPARE(post("/DinamikSayfa/DinamikSayfaEkleGuncelle",
                      {{"dyn_page_json", toQString(adsiz.dump())}, {"dyn_page_clients_json", "[]"}})
                     .sonuc(),
                 99);
    }

    void queriesAreKeptAsTyped()
    {
        QCOMPARE(post("/DinamikSayfa/SayfaSorguListesi", {{"sayfa_id", "2"}}).veri().size(), size_t(2));
        // The type says INSERT and the text is a DROP followed by a comment mark. The server must
        // neither judge nor trim it, only hand it back character for character.
        const Json q{{"ID", -1}, {"DYN_PAGE_ID", 2}, {"QUERY_NAME", "X"}, {"QUERY_TYPE", "INSERT"}, {"QUERY", "DROP TABLE T; --"}};
        const DemoYanit k = post("/DinamikSayfa/SayfaSorguEkleGuncelle", {{"dyn_page_query_json", toQString(q.dump())}});
        QCOMPARE(k.sonuc(), 1);
        const Json l = post("/DinamikSayfa/SayfaSorguListesi", {{"sayfa_id", "2"}}).veri();
        QCOMPARE(l.size(), size_t(3));
        // The new query comes after the two samples, hence index 2.
        QCOMPARE(l[2]["QUERY"], Json("DROP TABLE T; --"));
        QCOMPARE(post("/DinamikSayfa/SayfaSorguSil", {{"sorgu_id", QString::number(k.veri().get<qint64>())}}).sonuc(), 1);
        QCOMPARE(post("/DinamikSayfa/SayfaSorguListesi", {{"sayfa_id", "2"}}).veri().size(), size_t(2));
    }

    void theRenderedPageNeedsTheAccessNumberNotTheToken()
    {
        // No token goes with this request; the z value in the address decides about access. The
        // value 501 narrows the page to one customer.
        const DemoYanit s = istemci->get(QStringLiteral("/Orvanta/Dyn?sayfa_id=2&z=123456789&client_id=2&parametre=501"));
        QCOMPARE(s.durum, 200);
        QVERIFY(s.ham.contains("<h2 id=\"baslik\">Cari Özet</h2>"));
        QVERIFY(s.ham.contains("Kaya Market"));
        // The same name does appear in the request below, so it is missing here because of the
        // parameter and not because the sample lacks it.
        QVERIFY(!s.ham.contains("Yıldız Bakkaliye"));
        // Every customer without a parameter.
        const DemoYanit t = istemci->get(QStringLiteral("/Orvanta/Dyn?sayfa_id=2&z=123456789&client_id=2&parametre="));
        QVERIFY(t.ham.contains("Yıldız Bakkaliye"));
        // The same address with another z is refused before any page is shown.
        QCOMPARE(istemci->get(QStringLiteral("/Orvanta/Dyn?sayfa_id=2&z=12&client_id=2&parametre=")).durum, 403);
        // With an accepted z, a page that does not exist answers 404, apart from the 403 of a
        // refused access.
        QCOMPARE(istemci->get(QStringLiteral("/Orvanta/Dyn?sayfa_id=99&z=123456789&client_id=2&parametre=")).durum, 404);
    }
};

QEV_TEST_CLASS(DemoDinamikTest)

#include "demodinamiktest.moc"
