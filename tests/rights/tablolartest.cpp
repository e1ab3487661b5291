// Collection and payment kinds, the default next stages of cylinder movements and the
// icons of the menus, with the rules by which the menus use them.
#include "classes/static.h"
#include "classes/statictablolar.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"

#include <QImage>
#include <QtTest>
#include <memory>


// The tables are checked through Static, as the menus read them, and through StaticTablolar for
// building the expected glyphs and finding their images.
class TablolarTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;

private Q_SLOTS:
    void init() { env = std::make_unique<QevTestEnvironment>(); }
    void cleanup() { env.reset(); }

    void paymentKindsTakeTheMainColourOfTheirMoment()
    {
        // Only two keys get a text, so that the "senet" kind shows the fallback to the key.
        Static::setDilVerisi(Json{{"nakit", "Nakit"}, {"kredi", "Kredi Kartı"}});
        // The colour has to be set before the first read, because the list is made then and keeps
        // the colour it found.
        Static::color() = QStringLiteral("123456");
        // A copy and not a reference, so that the comparison after the colour change is with the
        // earlier content.
        const Json kinds = Static::tahsilatOdemeListesi();
        Static::color() = QStringLiteral("abcdef"); // a later change does not reach the list
        // Equal addresses show that the list is made once and then shared.
        QCOMPARE(&Static::tahsilatOdemeListesi(), &Static::tahsilatOdemeListesi());
        QCOMPARE(Static::tahsilatOdemeListesi(), kinds);

        Json ids = Json::array();
        for (const Json &k : kinds)
            ids.push_back(k["ID"]);
        // A negative ID is the payment that belongs to the collection with the same positive ID,
        // as with 1 and -1 for cash.
        QCOMPARE(ids, Json({1, -1, 2, 3, 4, -4}));
        // Comparing the text also fixes the order of the fields. The colour 4279383126 is
        // 0xFF123456: the main colour "123456" behind a full FF byte.
        QCOMPARE(kinds[0].dump(), std::string(R"({"ID":1,"ADI":"Nakit tahsilat","KISALTMA":"Nakit",)"
                                              R"("ICON":{"GLYPH":"money","STYLE":"filled"},"RENK":4279383126})"));
        QCOMPARE(kinds[1]["ADI"], Json("Nakit ödeme"));
        QCOMPARE(kinds[1]["RENK"], Json(0xFF123456u));
        QCOMPARE(kinds[2]["RENK"], Json(0xFFFF9800u));
        QCOMPARE(kinds[3]["ICON"], StaticTablolar::glyph("description", "outlined"));
        QCOMPARE(kinds[3]["RENK"], Json(0xFF9C27B0u));
        QCOMPARE(kinds[3]["KISALTMA"], Json("senet")); // no text for the key: the key
        QCOMPARE(kinds[5]["ADI"], Json("Kredi ödeme"));
        QCOMPARE(kinds[5]["KISALTMA"], Json("Kredi Kartı"));
        QCOMPARE(std::abs(kinds[5]["ID"].get<int>()), 4); // the card payment is collection kind 4
    }

    void defaultNextStagesInTheirOwnKeyOrder()
    {
        // The text comparison holds the order of the movement types and of their fields, DT before
        // MU, which looking up single values would not show.
        QCOMPARE(Static::varsayilanSonrakiAsamaJson().dump(),
                 std::string(R"({"DT":[{"oncelik":1,"id":6,"doluluk_durumu":0,"giris_cikis":2}],)"
                             R"("MU":[{"oncelik":1,"id":8,"doluluk_durumu":0,"giris_cikis":2}],)"
                             R"("DLM":[{"oncelik":1,"id":12,"doluluk_durumu":1,"giris_cikis":2}],)"
                             R"("BKM":[{"oncelik":1,"id":14,"doluluk_durumu":0,"giris_cikis":3}]})"));
        // Read back from its text, as a movement type without next stages is.
        const Json back = Json::parse(Static::varsayilanSonrakiAsamaJson().dump());
        QCOMPARE(back["MU"][0]["id"], Json(8));
        QCOMPARE(back["DT"][0]["id"], Json(6));
    }

    void menuShowsPagesWithAKnownIcon_data()
    {
        QTest::addColumn<Json>("page");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<Json>("tile");
        // The normal tile falls back to the "pages" glyph when no icon is found; the dispatch tile
        // stays null, so its caller has to expect that.
        QTest::addColumn<Json>("dispatchTile");

        const Json pages = StaticTablolar::glyph("pages", "outlined");
        QTest::newRow("ionic name") << Json{{"PAGE_ION_ICON", "sync"}, {"PAGE_FA_ICON", nullptr}} << true
                                    << StaticTablolar::glyph("sync") << StaticTablolar::glyph("sync");
        QTest::newRow("truck shows the train") << Json{{"PAGE_ION_ICON", "fa fa-truck"}} << true
                                               << StaticTablolar::glyph("train") << StaticTablolar::glyph("train");
        QTest::newRow("font name when the ionic one is null")
            << Json{{"PAGE_ION_ICON", nullptr}, {"PAGE_FA_ICON", "fa fa-teklif"}} << true
            << StaticTablolar::glyph("pending_actions") << StaticTablolar::glyph("pending_actions");
        // The filter accepts the page if either name is known, but the icon is looked up by the
        // ionic name whenever there is one. The known "cash" therefore makes the page visible
        // without giving it a glyph.
        QTest::newRow("unknown ionic name, known font name: shown without its glyph")
            << Json{{"PAGE_ION_ICON", "yok-boyle"}, {"PAGE_FA_ICON", "cash"}} << true << pages << Json();
        QTest::newRow("both unknown") << Json{{"PAGE_ION_ICON", "a"}, {"PAGE_FA_ICON", "b"}} << false << pages
                                      << Json();
        QTest::newRow("both null") << Json{{"PAGE_ION_ICON", nullptr}, {"PAGE_FA_ICON", nullptr}} << false << pages
                                   << Json();
        // Missing fields must behave like null ones, without an exception.
        QTest::newRow("neither given") << Json::object() << false << pages << Json();
    }

    void menuShowsPagesWithAKnownIcon()
    {
        QFETCH(Json, page);
        QFETCH(bool, shown);
        QFETCH(Json, tile);
        QFETCH(Json, dispatchTile);
        const Json before = page;
        QCOMPARE(Static::menudeGosterilir(page), shown);
        QCOMPARE(page, before); // the filter changes no entry

        // sayfaIkonu writes into the page it is given, so it gets a copy.
        Json forTile = page;
        QCOMPARE(Static::sayfaIkonu(forTile), tile);
        // The name expected in PAGE_ION_ICON afterwards: the ionic one if it was given, otherwise
        // the font name. With null and "fa fa-teklif" the page ends up holding "fa fa-teklif"
        // there.
        const Json ion = before.contains("PAGE_ION_ICON") && !before["PAGE_ION_ICON"].is_null()
                             ? before["PAGE_ION_ICON"]
                             : before.value("PAGE_FA_ICON", Json());
        QCOMPARE(forTile["PAGE_ION_ICON"], ion);
        // A fresh copy, because the first call may already have filled in PAGE_ION_ICON.
        Json forDispatch = page;
        QCOMPARE(Static::sayfaIkonu(forDispatch, false), dispatchTile);
    }

    void everyGlyphHasAnImage()
    {
        // Gathers the glyphs from the menu icons, the payment kinds and the default icon, so a new
        // entry in either list is checked without a change here.
        std::vector<Json> glyphs;
        for (const Json &g : Static::myIcons())
            glyphs.push_back(g);
        for (const Json &k : Static::tahsilatOdemeListesi())
            glyphs.push_back(k["ICON"]);
        glyphs.push_back(StaticTablolar::varsayilanMenuIkonu());
        QCOMPARE(Static::myIcons().size(), size_t(47));
        for (const Json &g : glyphs) {
            const QString path = StaticTablolar::ikonKaynagi(g);
            const QImage image(path);
            // A path that is missing or cannot be decoded gives a null image; the message names
            // the path.
            QVERIFY2(!image.isNull(), qPrintable(path));
            QCOMPARE(image.size(), QSize(48, 48));
            QVERIFY(image.hasAlphaChannel());
        }
        // No glyph gives an empty path and not the default icon, which matches the null tile of
        // the dispatch menu.
        QCOMPARE(StaticTablolar::ikonKaynagi(Json()), QString());
    }
};

QEV_TEST_CLASS(TablolarTest)
#include "tablolartest.moc"
