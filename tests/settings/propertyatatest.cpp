/*
 * Runs Ortak::propertyAta over pairs of default and stored JSON and compares the outcome with the
 * expected JSON. The rows built in mergesByKind_data feed mergesByKind; two further tests look at
 * what a text comparison alone leaves open, namely the stored number's kind and the address of a
 * nested map. The defaults decide the shape of the result: a stored value gets in only under a key
 * that the defaults have and with a kind that fits. The merge changes its first argument in place,
 * so the tests hand over copies that may be altered.
 */
#include "classes/ortak.h"
#include "classes/static.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"

#include <QTest>
#include <memory>


// The one merge rule of the system settings, the device settings and the permission
// tree, checked against the real defaults wherever they show the case.
class PropertyAtaTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;

private Q_SLOTS:
    // Qt calls init and cleanup around each test function and around each data row, so no row sees
    // the settings of the row before.
    void init() { env = std::make_unique<QevTestEnvironment>(); }
    // Destroys the environment before the next init builds another; assigning over a live pointer
    // would construct the new one first and have two at once.
    void cleanup() { env.reset(); }

    // A row whose stored value must be refused names the plain defaults as its expected result; an
    // accepted value is patched into a copy of them.
    void mergesByKind_data()
    {
        QTest::addColumn<Json>("defaults");
        QTest::addColumn<Json>("stored");
        QTest::addColumn<Json>("expected");

        const Json sistem = Static::sistemAyarlariVarsayilan();
        const Json cihaz = Static::cihazAyarlariVarsayilan();
        // The base is taken by value, so patching one row's expectation leaves the shared defaults
        // untouched for the rows after it.
        auto with = [](Json base, const std::string &key, Json value) {
            base[key] = std::move(value);
            return base;
        };

        QTest::newRow("text for a number is ignored") << sistem << Json{{"SMTP_PORT", "587"}} << sistem;
        QTest::newRow("integer replaces a real default")
            << cihaz << Json{{"SYNC_TIMER", 45}} << with(cihaz, "SYNC_TIMER", 45);
        // Outside integer-only maps a number may change between integer and real: 50.5 replaces an
        // integer here, as 45 replaces a real above.
        QTest::newRow("real replaces an integer default")
            << cihaz << Json{{"LIST_AMOUNT", 50.5}} << with(cihaz, "LIST_AMOUNT", 50.5);
        QTest::newRow("text list amount ignored") << cihaz << Json{{"LIST_AMOUNT", "50"}} << cihaz;
        QTest::newRow("same kind replaces")
            << sistem << Json{{"ONDALIK_HANE_SAYISI", 3}} << with(sistem, "ONDALIK_HANE_SAYISI", 3);
        QTest::newRow("boolean for a number ignored") << sistem << Json{{"ONDALIK_HANE_SAYISI", true}} << sistem;
        QTest::newRow("number for a boolean ignored") << sistem << Json{{"SIFRELEME_KULLAN", 1}} << sistem;
        QTest::newRow("null ignored") << sistem << Json{{"ROTA_SIRALAMA_TURU", nullptr}} << sistem;
        QTest::newRow("unknown key dropped") << sistem << Json{{"YENI_ANAHTAR", 1}} << sistem;
        // Lists are not merged item by item: the result is exactly 7 and 9, with nothing kept from
        // the default list.
        QTest::newRow("list replaced whole")
            << sistem << Json{{"EXTRE_GOSTERILECEK_SUTUNLAR", {7, 9}}}
            << with(sistem, "EXTRE_GOSTERILECEK_SUTUNLAR", Json::array({7, 9}));
        QTest::newRow("map for a list ignored")
            << sistem << Json{{"EXTRE_GOSTERILECEK_SUTUNLAR", Json::object()}} << sistem;
        QTest::newRow("list for a map ignored") << sistem << Json{{"TERAZI_AYAR", Json::array()}} << sistem;

        // An empty list is still a list, so it replaces the default rules, while the sibling
        // entries absent from the stored map keep their defaults.
        Json terazi = sistem;
        terazi["TERAZI_AYAR"]["BARKOD_ISLEMLERI"] = Json::array();
        QTest::newRow("emptied scale rules keep the length")
            << sistem << Json{{"TERAZI_AYAR", {{"BARKOD_ISLEMLERI", Json::array()}}}} << terazi;

        // The rule for unknown keys holds inside nested maps too: KDV_MUAFIYET_KODU becomes "301"
        // and FAZLA disappears.
        Json rest = sistem;
        rest["REST_SERVIS_AYARLARI"]["KDV_MUAFIYET_KODU"] = "301";
        QTest::newRow("one entry of a nested map")
            << sistem << Json{{"REST_SERVIS_AYARLARI", {{"KDV_MUAFIYET_KODU", "301"}, {"FAZLA", 1}}}} << rest;

        // Entries are judged one by one: the integer 0 is taken although 0.5 beside it is refused,
        // so one bad entry doesn't discard its map.
        Json gonderim = sistem;
        gonderim["TAHSILAT_ODEME_GONDERIM_SEKLI"]["CEK_TAHSILAT"] = 0;
        QTest::newRow("integer-only map takes integers, not reals")
            << sistem << Json{{"TAHSILAT_ODEME_GONDERIM_SEKLI", {{"CEK_TAHSILAT", 0}, {"NAKIT_TAHSILAT", 0.5}}}}
            << gonderim;
        // The kind counts, not the value: 2.0 is a whole number but stored as a real, so it is
        // refused.
        QTest::newRow("integer-only production map refuses reals")
            << sistem << Json{{"URETIM_AYAR", {{"HAMMADDE_DEPOSU", 2.0}}}} << sistem;

        // TEST_BASINCI is reached through two maps. X is dropped although its boolean kind would
        // fit, because the defaults have no such key.
        Json nivro = sistem;
        nivro["NIVRO_AYARLARI"]["GORUNTULEME_PARAMETRELERI"]["TEST_BASINCI"] = true;
        QTest::newRow("two levels deep")
            << sistem
            << Json{{"NIVRO_AYARLARI", {{"GORUNTULEME_PARAMETRELERI", {{"TEST_BASINCI", true}, {"X", true}}}}}}
            << nivro;
        QTest::newRow("boolean-only map keeps its kind")
            << sistem << Json{{"ARAMA_PARAMETRELERI_KULLANILACAK_ALANLAR", {{"ADI", "false"}}}} << sistem;
        QTest::newRow("text-only map keeps its kind")
            << sistem << Json{{"FIRMA_BILGILERI", {{"FIRMA_TEL", 212}}}} << sistem;

        // The permission tree's own cases.
        const Json tree = Json{{"YETKI_ROOT",
                                {{"CARI_YETKI", {{"KONUM_YARICAPI", 500.0}}},
                                 {"MALZEME_YETKI", {{"SATIS_FIYATLARI", 1}}},
                                 {"BELGE_YETKI", {{"TAHSILAT_ODEME_YETKILERI", {1, 2, 3, 4}}}}}}};
        Json radius = tree;
        radius["YETKI_ROOT"]["CARI_YETKI"]["KONUM_YARICAPI"] = 250;
        QTest::newRow("integer radius replaces a real")
            << tree << Json{{"YETKI_ROOT", {{"CARI_YETKI", {{"KONUM_YARICAPI", 250}}}}}} << radius;
        QTest::newRow("text right skipped")
            << tree << Json{{"YETKI_ROOT", {{"MALZEME_YETKI", {{"SATIS_FIYATLARI", "0"}}}}}} << tree;
        // 0.0 equals 0 in a JSON comparison, so only the text comparison in mergesByKind can show
        // that the integer default stayed.
        QTest::newRow("real right skipped in integer-only map")
            << tree << Json{{"YETKI_ROOT", {{"MALZEME_YETKI", {{"SATIS_FIYATLARI", 0.0}}}}}} << tree;
        // The stored list is shorter than the default one: four entries become two, with no
        // filling up from the default.
        Json kinds = tree;
        kinds["YETKI_ROOT"]["BELGE_YETKI"]["TAHSILAT_ODEME_YETKILERI"] = Json::array({1, -1});
        QTest::newRow("rights list replaced")
            << tree << Json{{"YETKI_ROOT", {{"BELGE_YETKI", {{"TAHSILAT_ODEME_YETKILERI", {1, -1}}}}}}} << kinds;
        QTest::newRow("unknown section dropped")
            << tree << Json{{"YETKI_ROOT", {{"YENI_BOLUM", {{"A", 1}}}}}} << tree;
        // A null default has no kind that a stored value could match, so 5 is refused and the key
        // stays null.
        QTest::newRow("null default is never filled")
            << Json{{"A", nullptr}} << Json{{"A", 5}} << Json{{"A", nullptr}};
        QTest::newRow("stored that is no map merges nothing") << sistem << Json::array({1}) << sistem;
    }

    void mergesByKind()
    {
        QFETCH(Json, defaults);
        QFETCH(Json, stored);
        QFETCH(Json, expected);
        // QFETCH copies the row's values into locals, so the in-place merge doesn't write into the
        // test table.
        Json &result = Ortak::propertyAta(defaults, stored);
        // The returned reference must be the object passed in, not a merged copy.
        QCOMPARE(&result, &defaults);
        // Comparing the dumped text also checks key order and number kind; 45 and 45.0 are equal
        // as JSON values but differ as text.
        QCOMPARE(toQString(result.dump()), toQString(expected.dump()));
    }

    void storedNumberKeepsItsOwnKind()
    {
        Json cihaz = Static::cihazAyarlariVarsayilan();
        Ortak::propertyAta(cihaz, Json{{"SYNC_TIMER", 45}});
        // The default is a real, so this shows that 45 is stored as an integer and not converted
        // to the default's kind.
        QVERIFY(cihaz["SYNC_TIMER"].is_number_integer());
        // Unsigned and signed integers are one kind.
        Ortak::propertyAta(cihaz, Json::parse("{\"PRINTER_TYPE\": 3, \"PRINT_DESIGN_FT\": -7}"));
        // The parser keeps 3 as unsigned and -7 as signed, so the two lines cover both forms of an
        // integer.
        QCOMPARE(cihaz["PRINTER_TYPE"].get<int>(), 3);
        QCOMPARE(cihaz["PRINT_DESIGN_FT"].get<int>(), -7);
    }

    void nestedMapStaysTheSameObjectAndKeepsOrder()
    {
        Json sistem = Static::sistemAyarlariVarsayilan();
        // Taken before the merge, so the comparison below shows that a pointer to the nested map
        // still holds afterwards.
        const Json *terazi = &sistem["TERAZI_AYAR"];
        // The stored keys come in the opposite order to the defaults; the text expected below
        // keeps the defaults' order and the untouched list.
        Ortak::propertyAta(sistem, Json{{"TERAZI_AYAR", {{"BARKOD_UZUNLUK", 12}, {"TERAZI_DURUMU", 1}}}});
        QCOMPARE(&sistem["TERAZI_AYAR"], terazi);
        QCOMPARE(toQString(sistem["TERAZI_AYAR"].dump()),
                 QStringLiteral("{\"TERAZI_DURUMU\":1,\"BARKOD_UZUNLUK\":12,\"BARKOD_ISLEMLERI\":["
                                "{\"DEGER\":\"27\",\"BOLUM\":1000},{\"DEGER\":\"28\",\"BOLUM\":1000},{\"DEGER\":\"29\",\"BOLUM\":1}]}"));
    }
};

QEV_TEST_CLASS(PropertyAtaTest)
#include "propertyatatest.moc"
