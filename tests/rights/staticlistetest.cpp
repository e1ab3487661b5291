// The named lookup lists: their codes in display order, texts given as they stand or
// translated in the language of start-up, and the translation files that carry them.
#include "classes/static.h"
#include "classes/staticliste.h"
#include "classes/statictablolar.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>
#include <memory>


namespace {
// Keeps the order of the list, which is what the callers compare. An entry without the field makes
// at() throw, so a gap cannot pass unnoticed.
Json codes(const Json &list, const char *field = "ID")
{
    // Starts as an array, because a default Json is null and an empty list would then not compare
    // equal to [].
    Json out = Json::array();
    for (const Json &e : list)
        out.push_back(e.at(field));
    return out;
}

// A file that cannot be opened gives null, and one that cannot be parsed gives a discarded value
// instead of an exception. Neither is an object, so is_object() tells a caller about both.
Json shippedTranslations(const QString &culture)
{
    QFile f(QStringLiteral(":/assets/i18n/%1.json").arg(culture));
    if (!f.open(QIODevice::ReadOnly))
        return Json();
    const QByteArray data = f.readAll();
    return Json::parse(data.constBegin(), data.constEnd(), nullptr, false);
}

// Every text of the lists, as made without a translation map: a text that looks like a
// key (lower case, digits, underscores) is a translation key.
std::vector<std::string> translationKeys(const Json &lists)
{
    // The anchors make the whole text match: "bakiye_artan" is a key, while "Bluetooth" fails on
    // its capital and "Nakit tahsilat" on its capital and space.
    static const QRegularExpression key(QStringLiteral("^[a-z0-9_]+$"));
    std::vector<std::string> out;
    for (const auto &list : lists)
        for (const Json &e : list)
            for (const char *f : {"NAME", "ADI", "KISALTMA"})
                if (e.contains(f) && e[f].is_string() && key.match(toQString(e[f].get<std::string>())).hasMatch())
                    out.push_back(e[f].get<std::string>());
    // A key used by several entries appears once for each use, so the size counts uses and not
    // different keys.
    return out;
}
} // namespace

// Static keeps the translation map and the lists made from it between calls, so the order of
// setting a map and first reading the lists decides which names a test sees.
class StaticListeTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;

private Q_SLOTS:
    // A new environment for each test: some tests set a translation map, while
    // namesComeFromTheLanguageOfStartUp has to begin without one.
    void init() { env = std::make_unique<QevTestEnvironment>(); }
    // Destroys the environment before the next init. Left to the assignment there, the new one
    // would be built while the old one still existed.
    void cleanup() { env.reset(); }

    void sixtyThreeListsEachWithOneFieldSet()
    {
        const Json &lists = Static::staticListe();
        QCOMPARE(lists.size(), size_t(63));
        for (auto it = lists.begin(); it != lists.end(); ++it) {
            // Comes before front(), which must not be called on an empty list. The list's name is
            // the failure message.
            QVERIFY2(it->is_array() && !it->empty(), it.key().c_str());
            std::vector<std::string> fields;
            // The first entry sets the pattern for its list. The vectors compare by position, so
            // the other entries need the same fields in the same order.
            for (auto f = it->front().begin(); f != it->front().end(); ++f)
                fields.push_back(f.key());
            for (const Json &e : *it) {
                std::vector<std::string> these;
                for (auto f = e.begin(); f != e.end(); ++f)
                    these.push_back(f.key());
                QVERIFY2(these == fields, it.key().c_str());
            }
        }
        // contains() only looks; operator[] on this changeable object would add the missing name
        // as a null entry.
        QVERIFY(!Static::staticListe().contains("OLMAYAN_LISTE"));
    }

    void codesInDisplayOrder_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("field");
        QTest::addColumn<Json>("expected");
        // The list name serves both as the row's tag and as the key to look up. Lists whose code
        // is not in ID name their field as the last argument.
        auto row = [](const char *list, Json expected, const char *field = "ID") {
            QTest::newRow(list) << QString::fromLatin1(list) << QString::fromLatin1(field) << expected;
        };
        row("KDV_TURLERI", {1, 0});
        row("GONDERILME_TURLERI", {-1, 1, 0});
        row("PERAKENDE_VARSAYILAN_ISLEM_TURLERI", {1, 2, 6, 3, 4});
        row("MUSTERI_STATU_TURLERI", {2, 0, 1});
        row("MUSTERI_KART_TURLERI", {0, 1, 2, 3});
        row("DOVIZ_GOSTERIM_TURLERI", {0, 2, 4});
        row("YETKI_TURLERI", {1, 3});
        row("URETIM_DETAY_TURLERI", {0, 2, 3, 4});
        row("CARI_FIS_MODUL_LIST", {-1, 4, 5, 6, 10, -99});
        row("CARI_FIS_TRCODE_LIST", {-1, 70, 38, 37, 31});
        // These codes are texts, and the comparison is strict about type: "-1" does not equal the
        // number -1.
        row("BELGE_MODUL_TURLERI", {"-1", "FT", "SFT", "IT", "TMT"});
        row("ROTA_SIRALAMA_TURU", {"CODE", "DEFINITION_", "SPECODE", "SPECODE2", "SPECODE3", "SPECODE4", "SPECODE5",
                                   "CYPHCODE"});
        row("DINAMIK_QUERY_TURLERI", {"L", "GL", "GLW", "INSERT"});
        row("STOK_FIS_TURLERI", {11, 12, 13, 50, 51}, "TRCODE");
        row("LOCAL_NUMARALANDIRMA_TURLERI", {-1, -1, -1, -1, 1, 2, 8, 7, 1, 8, 7, 1, 1, 2, 70, 70, 61, 62}, "TRCODE");
        // The same list as the row above, read by its other field; the trailing space only makes
        // the tag different and is trimmed before the lookup. Read together, the two rows give the
        // pairs: the fourteenth entry is TRCODE 2 with TYPE 4.
        row("LOCAL_NUMARALANDIRMA_TURLERI ", {1, 2, 3, 4, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4, 4, 4}, "TYPE");
        row("SIPARIS_TURLERI", {-1, 0, 1, 2, 4});
        row("ISKONTO_ASIM_TURLERI", {1, 2, 3});
        row("BELGE_ISLEMI_PARAMETRE_TURLERI", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
        row("CEK_SENET_DURUM_TURLERI", {-1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
        row("NIVRO_EKLENEMEYEN_TUP_BILGILERI", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 200});
        row("FIYAT_GOSTERIM_TURLERI", {1, 5, 10, 20}, "VALUE");
        row("CULTURE_LIST", {"tr", "en", "de", "fr", "es", "ar", "pt", "zh", "sq"});
        row("YAZDIRMA_ORIENTATION_TURLERI", {0, 1, 2});
        row("MAL_TESLIM_FISI_BARKOD_YAZDIRMA_TURLERI", {0, 1, 2});
    }

    void codesInDisplayOrder()
    {
        QFETCH(QString, list);
        QFETCH(QString, field);
        QFETCH(Json, expected);
        const Json &l = Static::staticListe().at(toStd(list.trimmed()));
        QCOMPARE(codes(l, toStd(field).c_str()), expected);
    }

    void givenTextsStandAsTheyAre()
    {
        // The map has to be set before the lists are read, because the names are translated with
        // the map present at that time.
        Static::setDilVerisi(shippedTranslations("tr"));
        const Json &lists = Static::staticListe();
        QCOMPARE(lists["CULTURE_LIST"][7]["NAME"], Json("中国人 "));
        // Three characters and the trailing space, which is part of the given text and must not be
        // trimmed.
        QCOMPARE(QString::fromStdString(lists["CULTURE_LIST"][7]["NAME"].get<std::string>()).size(), 4);
        QCOMPARE(lists["ESITLIK_TURLERI"][0]["NAME"], Json("Operator Seçiniz"));
        // The first ">" belongs to the "Operator Seçiniz" entry, so the operator alone does not
        // identify an entry.
        QCOMPARE(codes(lists["ESITLIK_TURLERI"], "OPERATOR"), Json({">", ">", ">=", "<", "<=", "="}));
        QCOMPARE(lists["MUSTERI_AKTIFLIK"][2]["ADI"], Json("Kullanım dışı"));
        QCOMPARE(lists["NIVRO_EKLENEMEYEN_TUP_BILGILERI"][10]["DURUM"], Json("Test sonucu negatif tüp"));
        QCOMPARE(lists["YAZICI_TURLERI"][0]["NAME"], Json("Bluetooth"));
        QCOMPARE(codes(lists["ZIYARET_DURUM_TURLERI"], "COLOR"), Json({0xFFFB8C00u, 0xFFD32F2Fu, 0xFF1B5E20u}));
        // The outer parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(lists["NIVRO_STOK_ARAMA_KRITERLERI"][0],
                 (Json{{"TUP_STOK_ADI", true}, {"SERI_NO_SANBAK", false}, {"SERI_NO_ENT", false},
                       {"URETICI_SERI_NO", false}, {"EK_BARKOD", false}}));
        // Joined texts: the translated text and a fixed suffix.
        QCOMPARE(lists["KAMPANYA_TURLERI"][3]["NAME"], Json("Puan(+)"));
        QCOMPARE(lists["KAMPANYA_TURLERI"][4]["NAME"], Json("Puan(-)"));
        QCOMPARE(lists["DINAMIK_QUERY_TURLERI"][2]["NAME"], Json("Grup Listesi(W)"));
    }

    void cardNumberingRowsAreTitledByTheCollectionEntry()
    {
        Static::setDilVerisi(shippedTranslations("tr"));
        const Json &kinds = Static::staticListe()["LOCAL_NUMARALANDIRMA_TURLERI"];
        // Returns the first entry that matches both codes, since TRCODE alone repeats across
        // types. The dashes stand for a pair that is not in the list.
        auto title = [&](int opType, int docType) {
            for (const Json &e : kinds)
                if (e["TRCODE"] == opType && e["TYPE"] == docType)
                    return e["NAME"];
            return Json("---------");
        };
        // Two entries have the pair 70 and 4. The first one wins, and it must be the one titled by
        // the collection text.
        QCOMPARE(title(70, 4), Json(toStd(Static::getLangData("kredi_tahsilat"))));
        QCOMPARE(title(2, 4), Json("Nakit Ödeme"));
        QCOMPARE(title(99, 1), Json("---------"));
    }

    void namesComeFromTheLanguageOfStartUp()
    {
        // A read before the translation map is there does not fix the keys as names.
        QCOMPARE(Static::staticListe()["MUSTERI_SIRALAMA_TURLERI"][1]["ADI"], Json("bakiye_artan"));
        // Written while the names are still bare keys. The value has to survive when the names are
        // made again with the translation map.
        Static::staticListe()["NIVRO_STOK_ARAMA_KRITERLERI"][0]["EK_BARKOD"] = true;
        QVERIFY(Static::dilDosyasiYukle("tr"));
        QCOMPARE(Static::staticListe()["MUSTERI_SIRALAMA_TURLERI"][1]["ADI"], Json("Bakiye (artan)"));
        QCOMPARE(Static::staticListe()["NIVRO_STOK_ARAMA_KRITERLERI"][0]["EK_BARKOD"], Json(true));

        // Another language chosen later leaves the names as they were made.
        QVERIFY(Static::dilDosyasiYukle("en"));
        // The map itself has changed to English here, which shows that the Turkish name below is
        // kept by the list and not by a failed load.
        QCOMPARE(Static::getLangData("bakiye_artan"), QStringLiteral("Balance (ascending)"));
        QCOMPARE(Static::staticListe()["MUSTERI_SIRALAMA_TURLERI"][1]["ADI"], Json("Bakiye (artan)"));

        // A key the language file lacks is its own name.
        Static::unut();
        // Only "tumu" has a text, so the first entry is translated and the second falls back to
        // its key.
        Static::setDilVerisi(Json{{"tumu", "Hepsi"}});
        QCOMPARE(Static::staticListe()["GONDERILME_TURLERI"][0]["NAME"], Json("Hepsi"));
        QCOMPARE(Static::staticListe()["GONDERILME_TURLERI"][1]["NAME"], Json("gonderilenler"));
    }

    void everyKeyHasATextInEachShippedLanguage_data()
    {
        QTest::addColumn<QString>("culture");
        // The culture is the base name of the resource file, here :/assets/i18n/tr.json. A further
        // translation file is checked only once it has a row here.
        QTest::newRow("tr") << "tr";
        QTest::newRow("en") << "en";
    }

    void everyKeyHasATextInEachShippedLanguage()
    {
        QFETCH(QString, culture);
        // With an empty map each key stays in place of its text, which is how translationKeys can
        // find it.
        Static::setDilVerisi(Json::object());
        Json lists = StaticListe::olustur();
        // The payment kinds are made outside the named lists, so they are added by hand to have
        // their keys checked too. The lists are a local copy, and Static does not see the
        // addition.
        lists["TAHSILAT_ODEME"] = StaticTablolar::tahsilatOdemeListesi(0);
        const std::vector<std::string> keys = translationKeys(lists);
        // Guards the loop below, which would pass without checking anything if the pattern or the
        // lists stopped giving keys.
        QVERIFY(keys.size() > 100);
        const Json texts = shippedTranslations(culture);
        QVERIFY(texts.is_object());
        for (const std::string &k : keys) {
            // contains() must come first: reading a missing key from a const object is not
            // allowed.
            QVERIFY2(texts.contains(k) && texts[k].is_string() && !texts[k].get<std::string>().empty(), k.c_str());
            // A text equal to its key counts as untranslated, even where the word would be right
            // in that language.
            QVERIFY2(texts[k].get<std::string>() != k, k.c_str());
        }
    }
};

QEV_TEST_CLASS(StaticListeTest)
#include "staticlistetest.moc"
