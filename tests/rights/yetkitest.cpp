// The permission model on the real key-value store: the default tree, the user's
// properties laid over it at sign-in, and the rights, kinds and menus read from it.
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "rightsfixture.h"

#include <QFile>
#include <QtTest>
#include <memory>


namespace {
// Keys come back in iteration order, so a comparison with this list checks their order as well as
// their presence. The expected lists are not alphabetical, so they hold only while Json keeps the
// order of insertion.
std::vector<std::string> keysOf(const Json &map)
{
    std::vector<std::string> out;
    for (auto it = map.begin(); it != map.end(); ++it)
        out.push_back(it.key());
    return out;
}

// Reads the text kept under "yetki" directly instead of asking Yetki, so a test sees what sign-in
// wrote. Json::parse throws if that text is not valid JSON, so call this only after a successful
// sign-in.
Json storedTree() { return Json::parse(toStd(QevLocalStorage().getLocalStorage("yetki"))); }

// The defaults describe a Turkish top-level page with every right granted, so a test states only
// the flag it is about.
Json page(const char *component, bool add = true, bool update = true, bool access = true,
          const char *culture = "tr-TR")
{
    return Json{{"CULTURE", culture},        {"C_ACCESS", access}, {"C_ADD", add},
                {"C_UPDATE", update},        {"IS_SEEN_MAIN_PAGE", false},
                {"PAGE_COMPONENT", component}, {"PARENT_PAGE_ID", 0}};
}

// The value 1 means granted; the tables below use 2 for refused. There are more rights than pages
// in allPages(), because one page can decide two of them: StokListePage decides both MalzemeEkle
// and MalzemeGuncelle.
Json allowed()
{
    return Json{{"Fatura", 1},      {"Siparis", 1},     {"Irsaliye", 1},        {"Tahsilat", 1},
                {"Teklif", 1},      {"MusteriEkle", 1}, {"MusteriGuncelle", 1}, {"MalzemeEkle", 1},
                {"MalzemeGuncelle", 1}, {"MusteriRaporlar", 1}};
}

// Starts from everything granted and overwrites the named rights: {{"Teklif", 2}} gives nine
// rights at 1 and Teklif at 2. A misspelt name would be added as an eleventh key, and the
// comparison with the real result would then fail.
Json withRights(std::initializer_list<std::pair<const char *, int>> changes)
{
    Json m = allowed();
    for (const auto &[k, v] : changes)
        m[k] = v;
    return m;
}

// Tests address these pages by position, for example 0 for FaturalarPage, 4 for TekliflerPage, 5
// for MusteriListePage and 6 for StokListePage. Add new pages at the end, or those indexes will
// point at the wrong page.
Json allPages()
{
    return Json::array({page("FaturalarPage"), page("SiparislerPage"), page("IrsaliyelerPage"),
                        page("TahsilatlarPage"), page("TekliflerPage"), page("MusteriListePage"),
                        page("StokListePage"), page("AnaRaporlarPage")});
}
} // namespace

// Tests sign a user in, through QevLocalStorage or the signIn helper, and then read the outcome
// through Yetki. The page list behind Yetki::sayfalar() is assigned directly, and the add and
// update rights change only when sayfaEkleGuncelleYetkileriniAyarla() runs after that assignment.
class YetkiTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;

private Q_SLOTS:
    // Qt Test calls init and cleanup around each data row as well as each plain test, so every row
    // starts with its own environment and freshly written deployment.
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        writeTestDeployment();
    }
    // Destroys the environment before the next init builds another. Without this, make_unique
    // would construct the new one while the old one was still alive.
    void cleanup() { env.reset(); }

    // The default tree is the base of every sign-in, so its sections, their order and a sample of
    // its values are pinned here.
    void defaultTreeHasItsSectionsInOrder()
    {
        const Json tree = Yetki().agac();
        QCOMPARE(keysOf(tree), (std::vector<std::string>{"KULLANICI_OZELLIK", "NUMARA_SABLONU_STRING",
                                                          "NUMARA_SABLONU", "YETKI_ROOT"}));
        // These key checks come before the lookups below for a reason: operator[] on a const Json
        // requires the key to exist, and a failed QCOMPARE leaves the function before such a
        // lookup is reached.
        QCOMPARE(keysOf(tree["YETKI_ROOT"]),
                 (std::vector<std::string>{"BELGE_YETKI", "URETIM_YETKI", "KULLANICI_BILDIRIM_BILGILERI",
                                           "MALZEME_YETKI", "CARI_YETKI", "AMBAR_YETKI", "NIVRO"}));
        const Json &belge = tree["YETKI_ROOT"]["BELGE_YETKI"];
        const std::vector<std::string> bk = keysOf(belge);
        // The size is checked first so that the indexes up to 53 are in range. The sampled
        // positions then catch an insertion or removal in the middle: a key added before
        // BELGE_FIYAT_GOR would move it from 13 to 14.
        QCOMPARE(bk.size(), size_t(54));
        QCOMPARE(bk[0], std::string("GENISLETILMIS_ISKONTO"));
        QCOMPARE(bk[9], std::string("IRSALIYE_INDIRIM3"));
        QCOMPARE(bk[13], std::string("BELGE_FIYAT_GOR"));
        QCOMPARE(bk[30], std::string("SIPARIS_FIYAT_DEGISTIR"));
        QCOMPARE(bk[33], std::string("ODEME"));
        QCOMPARE(bk[52], std::string("LOCALDEKI_BELGEYI_DUZELTEBILSIN"));
        QCOMPARE(bk[53], std::string("PERAKENDE_MALIYET"));
        // Json treats 1 and 1.0 as equal, so the number's kind needs its own check. It matters
        // because sign-in decides by kind whether a user's value may replace a default.
        QVERIFY(belge["FATURA_MAX_ISKONTO_ORAN"].is_number_float());
        QCOMPARE(belge["IRSALIYE_MAX_ISKONTO_ORAN_ASILDIGI_ZAMAN"], Json(1));
        QCOMPARE(belge["TAHSILAT_ODEME_YETKILERI"], Json({1, 2, 3, 4}));
        QCOMPARE(tree["YETKI_ROOT"]["CARI_YETKI"]["KONUM_YARICAPI"], Json(500.0));
        QVERIFY(tree["YETKI_ROOT"]["CARI_YETKI"]["KONUM_YARICAPI"].is_number_float());
        // This default is a text holding two brackets, not an empty list.
        QCOMPARE(tree["YETKI_ROOT"]["NIVRO"]["TKK_ALAN_YETKI_LIST"], Json("[]"));
        QCOMPARE(tree["NUMARA_SABLONU_STRING"].size(), size_t(28));
        QCOMPARE(keysOf(tree["NUMARA_SABLONU"]).back(), std::string("EIRS_AF"));
        QCOMPARE(tree["NUMARA_SABLONU"].size(), size_t(22));
        QCOMPARE(tree["KULLANICI_OZELLIK"]["HARITA_RENK"], Json("#cc0000"));
    }

    // Each row changes at most one value. Where the path is empty the whole stored tree must equal
    // the defaults, which proves that the property was skipped and that nothing else moved.
    void signInLaysThePropertiesOverTheDefaults_data()
    {
        QTest::addColumn<QString>("ozellik");
        QTest::addColumn<Json>("path");     // where the one change lands, empty: none
        QTest::addColumn<Json>("expected"); // the value there

        // Pushing key by key always yields an array, whereas a braced list would leave the choice
        // between array and object to the Json library.
        auto p = [](std::initializer_list<const char *> keys) {
            Json j = Json::array();
            for (const char *k : keys)
                j.push_back(k);
            return j;
        };
        QTest::newRow("no properties") << QString() << Json::array() << Json();
        // A list where a map is expected is valid JSON, so sign-in still succeeds and stores the
        // plain defaults. Text that cannot be parsed is refused instead, as a later test shows.
        QTest::newRow("not a map") << "[1,2]" << Json::array() << Json();
        QTest::newRow("a flag changes only itself")
            << R"({"YETKI_ROOT":{"BELGE_YETKI":{"SIPARIS_INDIRIM1":1}}})"
            << p({"YETKI_ROOT", "BELGE_YETKI", "SIPARIS_INDIRIM1"}) << Json(1);
        // The default radius is the real number 500.0, yet an integer is accepted here and must
        // not be converted to 250.0 on the way.
        QTest::newRow("an integer radius stays an integer")
            << R"({"YETKI_ROOT":{"CARI_YETKI":{"KONUM_YARICAPI":250}}})"
            << p({"YETKI_ROOT", "CARI_YETKI", "KONUM_YARICAPI"}) << Json(250);
        // Lists are not merged: the default [1,2,3,4] with [1,-1] laid over it becomes [1,-1], so
        // 2, 3 and 4 are gone.
        QTest::newRow("a list replaces the list")
            << R"({"YETKI_ROOT":{"BELGE_YETKI":{"TAHSILAT_ODEME_YETKILERI":[1,-1]}}})"
            << p({"YETKI_ROOT", "BELGE_YETKI", "TAHSILAT_ODEME_YETKILERI"}) << Json({1, -1});
        QTest::newRow("a text where a number is expected is skipped")
            << R"({"YETKI_ROOT":{"MALZEME_YETKI":{"SATIS_FIYATLARI":"0"}}})" << Json::array() << Json();
        // Here the kind decides, not the value: 0.0 equals 0 but is still skipped. Compare the
        // radius above, where an integer may replace a real.
        QTest::newRow("a real in the integer-only item rights is skipped")
            << R"({"YETKI_ROOT":{"MALZEME_YETKI":{"SATIS_FIYATLARI":0.0}}})" << Json::array() << Json();
        // Unknown names are tried at three depths: a section under YETKI_ROOT, a key inside the
        // known BELGE_YETKI, and a key at the top level. The default tree alone determines which
        // keys exist.
        QTest::newRow("an unknown section is dropped")
            << R"({"YETKI_ROOT":{"YENI_BOLUM":{"A":1},"BELGE_YETKI":{"YENI":1}},"EK":1})" << Json::array() << Json();
        QTest::newRow("a null is skipped")
            << R"({"YETKI_ROOT":{"BELGE_YETKI":{"BELGE_FIYAT_GOR":null}}})" << Json::array() << Json();
        QTest::newRow("a number in the text-only templates is skipped")
            << R"({"NUMARA_SABLONU_STRING":{"SAS":5}})" << Json::array() << Json();
        QTest::newRow("a template text") << R"({"NUMARA_SABLONU_STRING":{"SAS":"SA-###"}})"
                                         << p({"NUMARA_SABLONU_STRING", "SAS"}) << Json("SA-###");
        QTest::newRow("a user property") << R"({"KULLANICI_OZELLIK":{"TELEFON":"05551112233"}})"
                                         << p({"KULLANICI_OZELLIK", "TELEFON"}) << Json("05551112233");
    }

    // Signs in with the row's properties, applies the one expected change to a copy of the default
    // tree, and compares that copy with the whole stored tree.
    void signInLaysThePropertiesOverTheDefaults()
    {
        QFETCH(QString, ozellik);
        QFETCH(Json, path);
        QFETCH(Json, expected);
        const Json user{{"ID", 3}, {"AUTH_ID", 3}, {"OZELLIK_JSON", toStd(ozellik)}};
        QVERIFY(runTask(QevLocalStorage().storagePersonelEkle(user)));
        // The user record is kept exactly as it was passed in, with OZELLIK_JSON still the raw
        // text; the merged result lives only in the separate tree.
        QCOMPARE(*QevLocalStorage().storagePersonelGetirMapped(), user);

        Json want = Yetki::varsayilanAgac();
        if (!path.empty()) {
            // The pointer descends one key at a time, and the assignment after the loop replaces
            // the node it ends on. For YETKI_ROOT, CARI_YETKI, KONUM_YARICAPI that is three steps.
            // A wrong key would be created by operator[], making the trees differ.
            Json *at = &want;
            for (const Json &k : path)
                at = &(*at)[k.get<std::string>()];
            *at = expected;
        }
        const Json got = storedTree();
        QCOMPARE(got, want);
        if (!path.empty()) { // the stored kind, not only an equal number
            // Joins the path into a JSON pointer such as "/YETKI_ROOT/CARI_YETKI/KONUM_YARICAPI".
            // Keys containing "/" or "~" would need escaping; the rows use none. The lookup with
            // at() throws if the node is missing.
            std::string pointer;
            for (const Json &k : path)
                pointer += "/" + k.get<std::string>();
            const Json &held = got.at(Json::json_pointer(pointer));
            QCOMPARE(held.is_number_integer(), expected.is_number_integer());
            QCOMPARE(held.is_number_float(), expected.is_number_float());
        }
    }

    // Follows one secret through the store: absent from the file as plain text, yet readable again
    // through the storage class.
    void userThenTreeAreStoredWithTheMailPasswordProtected()
    {
        const Json user{{"ID", 4},
                        {"AUTH_ID", 3},
                        {"OZELLIK_JSON", R"({"YETKI_ROOT":{"KULLANICI_BILDIRIM_BILGILERI":{"MAIL_SIFRE":"gizli-99"}}})"}};
        QVERIFY(runTask(QevLocalStorage().storagePersonelEkle(user)));
        // The raw file is read without the storage class, which returns the password in readable
        // form and so could not show how it is kept on disk.
        QFile f(QevLocalStorage::dosyaYolu());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(!bytes.contains("gizli-99"));
        const Json file = Json::parse(bytes.toStdString());
        // The order of the two entries shows that the user was written before the tree.
        QCOMPARE(keysOf(file), (std::vector<std::string>{"personel", "yetki"}));

        // Without dropping what the process holds, the checks below could pass from memory and
        // would not prove that the password can be recovered from the file.
        QevLocalStorage::unut(); // a new process reads the file
        QCOMPARE(storedTree()["YETKI_ROOT"]["KULLANICI_BILDIRIM_BILGILERI"]["MAIL_SIFRE"], Json("gizli-99"));
        QCOMPARE(*QevLocalStorage().storagePersonelGetirMapped(), user);

        // Properties that are no JSON store nothing.
        QVERIFY(!runTask(QevLocalStorage().storagePersonelEkle(Json{{"ID", 5}, {"OZELLIK_JSON", "{bozuk"}})));
        // The refused user had ID 5, so finding 4 here shows that the failed sign-in left the
        // earlier user in place.
        QCOMPARE((*QevLocalStorage().storagePersonelGetirMapped())["ID"], Json(4));
    }

    // All rows share the tree signed in by documentRights(), so only the rights type and the
    // document kind vary. As the row names tell, kind 1 is an order, 2 an invoice, 3 a dispatch
    // note and 4 a quote.
    void documentRights_data()
    {
        QTest::addColumn<int>("authId");
        QTest::addColumn<int>("kind");
        QTest::addColumn<Json>("expected");

        auto rights = [](bool price, bool d1, bool d2, bool d3, Json max, Json line, Json over) {
            return Json{{"BIRIM_FIYAT_DEGISTIR", price}, {"ISKONTO1_DEGISTIR", d1}, {"ISKONTO2_DEGISTIR", d2},
                        {"ISKONTO3_DEGISTIR", d3},       {"MAX_ISKONTO_ORAN", max}, {"MAX_ISKONTO_SATIR", line},
                        {"MAX_ISKONTO_ORAN_ASILDIGI_ZAMAN", over}};
        };
        // Even without any right, the action on exceeding the limit is 1 rather than 0, so callers
        // still receive a usable value.
        const Json none = rights(false, false, false, false, 0.0, 0.0, 1);
        const Json all = rights(true, true, true, true, 100.0, 100.0, 1);
        // These values come from the SIPARIS_ keys of the shared tree: only the first discount may
        // be changed, the limit is 12.5, the line limit 5 and the action 2.
        const Json order = rights(false, true, false, false, 12.5, 5, 2);
        // The administrator gets limits of 100 although the tree says 12.5 for orders, so the
        // stored tree plays no part for rights type 1.
        QTest::newRow("administrator, invoice: all, whatever the tree") << 1 << 2 << all;
        QTest::newRow("administrator, unknown kind") << 1 << 5 << all;
        QTest::newRow("user-defined, order") << 3 << 1 << order;
        QTest::newRow("user-defined, quote counts as order") << 3 << 4 << order;
        QTest::newRow("user-defined, document being edited") << 3 << -1 << order;
        QTest::newRow("user-defined, transfer lines") << 3 << -99 << order;
        // The FATURA_ keys grant the price and the third discount and set the action to 3. No
        // invoice limit is given, so both limits stay at 0.0.
        QTest::newRow("user-defined, invoice") << 3 << 2 << rights(true, false, false, true, 0.0, 0.0, 3);
        // The tree sets no dispatch note key, so this row shows the defaults and proves that order
        // and invoice rights do not leak into another kind.
        QTest::newRow("user-defined, dispatch note") << 3 << 3 << none;
        QTest::newRow("user-defined, unknown kind") << 3 << 5 << none;
        // Rights type 2 is refused even for orders, where the same tree grants something to type
        // 3.
        QTest::newRow("another rights type") << 2 << 1 << none;
    }

    void documentRights()
    {
        QFETCH(int, authId);
        QFETCH(int, kind);
        QFETCH(Json, expected);
        QVERIFY(signIn(authId, Json{{"YETKI_ROOT",
                                     {{"BELGE_YETKI",
                                       {{"SIPARIS_INDIRIM1", 1},
                                        {"SIPARIS_MAX_ISKONTO_ORAN", 12.5},
                                        {"SIPARIS_MAX_ISKONTO_ORAN_SATIR", 5},
                                        {"SIPARIS_MAX_ISKONTO_ORAN_ASILDIGI_ZAMAN", 2},
                                        {"FATURA_FIYAT_DEGISTIR", 1},
                                        {"FATURA_INDIRIM3", 1},
                                        {"FATURA_MAX_ISKONTO_ORAN_ASILDIGI_ZAMAN", 3}}}}}}));
        QCOMPARE(Yetki::belgeYetkiAyarlari(kind), expected);
    }

    // The stored tree is read again once it changes: a second user's rights, and none
    // once the store is cleared.
    void storedRightsFollowTheStore()
    {
        // Signs in with this single flag set to the given number. The second call passes 0, so a
        // tree remembered from the first sign-in would still answer 1 and fail the check.
        const auto giris = [](int deger) {
            return signIn(3, Json{{"YETKI_ROOT", {{"MALZEME_YETKI", {{"SADECE_KENDI_STOKLARINI_GOREBILSIN", deger}}}}}});
        };
        QVERIFY(giris(1));
        QVERIFY(Yetki::hakVar("MALZEME_YETKI", "SADECE_KENDI_STOKLARINI_GOREBILSIN"));
        QCOMPARE(Yetki::kayitliBolum("MALZEME_YETKI")["SADECE_KENDI_STOKLARINI_GOREBILSIN"], Json(1));
        QVERIFY(giris(0));
        QVERIFY(!Yetki::hakVar("MALZEME_YETKI", "SADECE_KENDI_STOKLARINI_GOREBILSIN"));
        QVERIFY(QCoro::waitFor(QevLocalStorage().clearLocalStorage()));
        // With the store emptied, the saved tree falls back to the defaults instead of to an empty
        // object, so lookups in it still find their keys.
        QCOMPARE(Yetki::kayitliAgac(), Yetki::varsayilanAgac());
    }

    void documentRightsWithoutASignedInUserAllowNothing()
    {
        QCOMPARE(Yetki::belgeYetkiAyarlari(1)["BIRIM_FIYAT_DEGISTIR"], Json(false));
        QCOMPARE(Yetki::belgeYetkiAyarlari(1)["MAX_ISKONTO_ORAN"], Json(0.0));
    }

    // The sign of an ID tells the two groups apart: positive ones are collections, negative ones
    // payments. The two flags follow the granted IDs, while the lists hold only entries that
    // really exist, so a flag can be true beside an empty list, as with [-2,-3].
    void collectionAndPaymentKinds_data()
    {
        QTest::addColumn<Json>("granted");
        QTest::addColumn<bool>("tahsilat");
        QTest::addColumn<bool>("odeme");
        QTest::addColumn<Json>("collections");
        QTest::addColumn<Json>("payments");
        QTest::newRow("default: every collection, no payment")
            << Json() << true << false << Json({1, 2, 3, 4}) << Json::array();
        QTest::newRow("cash collection and card payment") << Json({1, -4}) << true << true << Json({1}) << Json({-4});
        // The result keeps the order of the fixed list: a grant of [4,-1,1,-4] gives collections
        // [1,4] and payments [-1,-4].
        QTest::newRow("list order, not grant order") << Json({4, -1, 1, -4}) << true << true << Json({1, 4})
                                                     << Json({-1, -4});
        QTest::newRow("payments only") << Json({-1}) << false << true << Json::array() << Json({-1});
        QTest::newRow("no cheque payment exists") << Json({-2, -3}) << false << true << Json::array()
                                                  << Json::array();
        QTest::newRow("nothing granted") << Json::array() << false << false << Json::array() << Json::array();
    }

    void collectionAndPaymentKinds()
    {
        QFETCH(Json, granted);
        QFETCH(bool, tahsilat);
        QFETCH(bool, odeme);
        QFETCH(Json, collections);
        QFETCH(Json, payments);
        // A null grant signs in without properties, so the default [1,2,3,4] applies. An empty
        // list is different: it replaces the default and grants nothing.
        QVERIFY(signIn(3, granted.is_null() ? Json()
                                            : Json{{"YETKI_ROOT", {{"BELGE_YETKI", {{"TAHSILAT_ODEME_YETKILERI", granted}}}}}}));
        const Json r = Yetki::tahsilatOdemeYetkiGetir();
        QCOMPARE(keysOf(r), (std::vector<std::string>{"tahsilat", "odeme", "tahsilatListe", "odemeListe"}));
        QCOMPARE(r["tahsilat"], Json(tahsilat));
        QCOMPARE(r["odeme"], Json(odeme));
        auto ids = [](const Json &list) {
            Json out = Json::array();
            for (const Json &e : list)
                out.push_back(e["ID"]);
            return out;
        };
        QCOMPARE(ids(r["tahsilatListe"]), collections);
        QCOMPARE(ids(r["odemeListe"]), payments);
        // The entry must be the one from the fixed list, complete and unchanged: index 1 for ID -1
        // and index 5 for -4. Rows without payments skip this, since element 0 would not exist.
        if (!r["odemeListe"].empty())
            QCOMPARE(r["odemeListe"][0], Static::tahsilatOdemeListesi()[payments[0] == -1 ? 1 : 5]);
    }

    // Every variant starts from the full page list and changes one thing, so a right that turns to
    // 2 can be traced to that change.
    void addAndUpdateRightsFromThePages_data()
    {
        QTest::addColumn<int>("authId");
        QTest::addColumn<Json>("pages");
        QTest::addColumn<Json>("expected");

        Json noQuotes = allPages();
        noQuotes.erase(4);
        Json quotesNotAdded = allPages();
        quotesNotAdded[4]["C_ADD"] = false;
        Json customersNotUpdated = allPages();
        customersNotUpdated[5]["C_UPDATE"] = false;
        Json noItems = allPages();
        noItems.erase(6);
        Json reportsByCustomerPage = allPages();
        reportsByCustomerPage[7]["PAGE_COMPONENT"] = "_MusteriRaporlarPage";
        // FaturalarPage is present twice, refused at the front and granted at the end. The
        // expected 2 shows that a later page cannot repair the first answer.
        Json firstMatchDecides = allPages();
        firstMatchDecides[0]["C_ADD"] = false;
        firstMatchDecides.push_back(page("FaturalarPage"));
        Json otherCultureOnly = allPages();
        otherCultureOnly[0]["CULTURE"] = "en-US";
        Json noAccess = allPages();
        noAccess[1]["C_ACCESS"] = false;
        Json flagMissing = allPages();
        flagMissing[2].erase("C_ADD");

        QTest::newRow("every page granted") << 3 << allPages() << allowed();
        QTest::newRow("no quotes page") << 3 << noQuotes << withRights({{"Teklif", 2}});
        QTest::newRow("quotes without add") << 3 << quotesNotAdded << withRights({{"Teklif", 2}});
        // An administrator is spared the C_ADD and C_UPDATE flags but not the page itself: the
        // rows below remove a page, its access or its culture, and the right is lost for type 1
        // too.
        QTest::newRow("administrator ignores the flags") << 1 << quotesNotAdded << allowed();
        QTest::newRow("customers without update") << 3 << customersNotUpdated << withRights({{"MusteriGuncelle", 2}});
        QTest::newRow("administrator without the item list")
            << 1 << noItems << withRights({{"MalzemeEkle", 2}, {"MalzemeGuncelle", 2}});
        QTest::newRow("customer reports page") << 3 << reportsByCustomerPage << allowed();
        QTest::newRow("the first matching page decides") << 3 << firstMatchDecides << withRights({{"Fatura", 2}});
        QTest::newRow("a page of another culture counts as missing")
            << 1 << otherCultureOnly << withRights({{"Fatura", 2}});
        QTest::newRow("a page without access counts as missing") << 1 << noAccess << withRights({{"Siparis", 2}});
        QTest::newRow("a flag the page does not give is not granted")
            << 3 << flagMissing << withRights({{"Irsaliye", 2}});
        QTest::newRow("no pages at all")
            << 1 << Json::array()
            << Json{{"Fatura", 2},      {"Siparis", 2},     {"Irsaliye", 2},        {"Tahsilat", 2},
                    {"Teklif", 2},      {"MusteriEkle", 2}, {"MusteriGuncelle", 2}, {"MalzemeEkle", 2},
                    {"MalzemeGuncelle", 2}, {"MusteriRaporlar", 2}};
    }

    void addAndUpdateRightsFromThePages()
    {
        QFETCH(int, authId);
        QFETCH(Json, pages);
        QFETCH(Json, expected);
        // Before any pages are evaluated everything is allowed. This also shows that refusals from
        // the previous row have not carried over.
        QCOMPARE(Yetki::ekleGuncelleYetkiAyarlari(), allowed());
        QVERIFY(signIn(authId));
        Yetki::sayfalar() = pages;
        Yetki::sayfaEkleGuncelleYetkileriniAyarla();
        QCOMPARE(Yetki::ekleGuncelleYetkiAyarlari(), expected);
    }

    // The rights outlive a sign-in within one process, so each calculation must also turn refusals
    // back into grants. A calculation that only ever wrote 2 would pass the first half and fail
    // the second.
    void aSecondUserDoesNotInheritTheFirstUsersLimits()
    {
        Json limited = allPages();
        limited[0]["C_ADD"] = false;
        limited[6]["C_UPDATE"] = false;
        Yetki::sayfalar() = limited;
        QVERIFY(signIn(3));
        Yetki::sayfaEkleGuncelleYetkileriniAyarla();
        QCOMPARE(Yetki::ekleGuncelleYetkiAyarlari(), withRights({{"Fatura", 2}, {"MalzemeGuncelle", 2}}));

        // Another user signs in without a restart.
        Yetki::sayfalar() = allPages();
        QVERIFY(signIn(3));
        Yetki::sayfaEkleGuncelleYetkileriniAyarla();
        QCOMPARE(Yetki::ekleGuncelleYetkiAyarlari(), allowed());
    }

    // Five pages cover the filters: two Turkish ones with access, one Turkish without access, and
    // two English ones. Only the first two may appear in any menu.
    void menusListTurkishEntriesWithAccess()
    {
        Json pages = Json::array();
        Json home = page("SiparislerPage");
        home["IS_SEEN_MAIN_PAGE"] = true;
        home["PARENT_PAGE_ID"] = 10;
        pages.push_back(home);
        // The same component in English must not turn up beside the Turkish entry or be returned
        // in its place.
        pages.push_back(page("SiparislerPage", true, true, true, "en-US"));
        pages.push_back(page("FaturalarPage", true, true, false));
        Json child = page("DepoPage");
        child["PARENT_PAGE_ID"] = 10;
        pages.push_back(child);
        Json english = page("RaporPage", true, true, true, "en-US");
        english["IS_SEEN_MAIN_PAGE"] = true;
        pages.push_back(english);
        Yetki::sayfalar() = pages;

        const Json all = Yetki::butunMenulerCulture();
        QCOMPARE(all, Json::array({home, child}));
        QCOMPARE(Yetki::anaMenuListesi(), Json::array({home}));
        QCOMPARE(Yetki::menuGetirPageComponent("SiparislerPage"), home);
        QVERIFY(Yetki::menuGetirPageComponent("FaturalarPage").is_null());
        QVERIFY(Yetki::menuGetirPageComponent("RaporPage").is_null());
        QCOMPARE(Yetki::menuGetirParentID(10), Json::array({home, child}));
        // Three of the pages do have parent 0, but one lacks access and two are English, so the
        // answer is an empty list. The filters apply before the parent is compared.
        QCOMPARE(Yetki::menuGetirParentID(0), Json::array());
    }
};

QEV_TEST_CLASS(YetkiTest)
#include "yetkitest.moc"
