/*
 * Runs the customer search, the default customer and the lookup by reference against a real SQLite
 * table that is filled anew for each data row. The search has several paths: a trigram index for
 * texts with a run of three or more characters, that index's vocabulary for one or two, the plain
 * table statement where neither serves, and a separate deciphered index while the field cipher is
 * on. The comparison tests run the table statement beside the search and expect the same cards in
 * the same order. The row limit, the cipher switch, the limits of the short search and the active
 * deciphered index are shared static state, so what a test changes has to be put back before the
 * next one.
 */
#include "business/bllcarikart.h"
#include "classes/baserepository.h"
#include "classes/qevalansifreleyici.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/sifrelimusteridizini.h"
#include "customersfixture.h"
#include "dizindenetimi.h"
#include "qevtestregistry.h"

#include <QRegularExpression>
#include <QTest>


namespace {

// Keeps the order of the rows, so a comparison with the result checks the sorting as well as the
// set of cards.
QStringList kodlar(const Rows &rows)
{
    QStringList out;
    for (const Json &r : rows)
        out << text(r.value("CODE", Json()));
    return out;
}

// True only if the write succeeded and also returned a value; the tests wrap it in QVERIFY so that
// a card that was not stored stops the test at once.
bool kartYaz(const Json &row)
{
    auto r = BaseRepository("M_CLCARD").insertOrUpdate(row, {.insert = true});
    return r && r->has_value();
}

} // namespace

// The customer search, the default customer and the card by reference, on the real
// customer table.
class CariAramaTest : public QObject
{
    Q_OBJECT
    CustomersFixture fx;
    // Both limits are read when the test object is made, before a test can change them, so cleanup
    // can restore the values the program really starts with.
    const int adaySiniri = BllCariKart::kisaAdaySiniri();
    const int adimSiniri = BllCariKart::kisaAdimSiniri();

private Q_SLOTS:
    void init()
    {
        QVERIFY(fx.ac());
        // The cipher is off at the start of each test; those that need the deciphered index turn
        // it on after writing their cards.
        Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = false;
        QVERIFY(kartYaz({{"LOGICALREF", 1}, {"CODE", "120.01"}, {"DEFINITION_", "IŞIK GIDA LTD"}, {"ACTIVE", 0}}));
        QVERIFY(kartYaz({{"LOGICALREF", 2}, {"CODE", "120.02"}, {"DEFINITION_", "İSTANBUL ÇİÇEKÇİLİK"}, {"ACTIVE", 0}}));
        // The one card with ACTIVE 1 and the one with a second title. The searches do not filter
        // on ACTIVE by themselves, so this card turns up unless a condition leaves it out.
        QVERIFY(kartYaz({{"LOGICALREF", 3}, {"CODE", "320.07"}, {"DEFINITION_", "Öztürk Şirketi"}, {"DEFINITION2", "Kadıköy şube"},
                         {"ACTIVE", 1}}));
        QVERIFY(kartYaz({{"LOGICALREF", 4}, {"CODE", "120.04"}, {"DEFINITION_", "Mavi Ticaret"}, {"SPECODE2", "BAYI-A"},
                         {"ACTIVE", 0}}));
    }
    void cleanup()
    {
        // The limits are static and outlive the test. shortTextsFromTheVocabulary lowers both, and
        // without this later searches would run under its values.
        BllCariKart::setKisaAdaySiniri(adaySiniri);
        BllCariKart::setKisaAdimSiniri(adimSiniri);
        Static::ayarlarJson()["LIST_AMOUNT"] = 100;
        fx.kapat();
    }

    void searchFoldsTurkishLetters_data()
    {
        QTest::addColumn<QString>("aranan");
        QTest::addColumn<QStringList>("bulunan");
        QTest::newRow("dotless ı finds capital I") << QStringLiteral("ışık") << QStringList{"120.01"};
        QTest::newRow("i finds capital İ") << QStringLiteral("istanbul") << QStringList{"120.02"};
        QTest::newRow("capital İ typed") << QStringLiteral("İSTANBUL") << QStringList{"120.02"};
        QTest::newRow("ç and i inside") << QStringLiteral("çiçek") << QStringList{"120.02"};
        QTest::newRow("ö and ş") << QStringLiteral("öztürk ş") << QStringList{"320.07"};
        QTest::newRow("capital I typed is dotless") << QStringLiteral("MAVI") << QStringList{};
        QTest::newRow("ASCII lower") << QStringLiteral("mavi") << QStringList{"120.04"};
        QTest::newRow("code") << QStringLiteral("320.0") << QStringList{"320.07"};
        QTest::newRow("second title") << QStringLiteral("Kadıköy") << QStringList{"320.07"};
        // The special code is compared by ASCII case, not by the Turkish folding of the title:
        // "BAYI-A" would otherwise fold to "bayı-a" and miss "bayi-a".
        QTest::newRow("second special code") << QStringLiteral("bayi-a") << QStringList{"120.04"};
        QTest::newRow("empty text") << QString() << QStringList{"120.01", "120.02", "320.07", "120.04"};
        // The quote reaches the statement inside a bound value. Were it pasted into the text, "or
        // 1=1" would return all the cards.
        QTest::newRow("quote stays text") << QStringLiteral("x' or 1=1 --") << QStringList{};
    }
    void searchFoldsTurkishLetters()
    {
        QFETCH(QString, aranan);
        QFETCH(QStringList, bulunan);
        QCOMPARE(kodlar(BllCariKart().cariAra(aranan)), bulunan);
    }

    // A title of the seven Turkish letters is found however it is typed, from the table
    // and, with the fields enciphered, from the deciphered index.
    void sevenTurkishLettersFound_data()
    {
        QTest::addColumn<QString>("aranan");
        QTest::addColumn<bool>("sifreli");
        for (const bool s : {false, true}) {
            const char *yol = s ? ", enciphered" : ", table";
            QTest::newRow(qPrintable(QStringLiteral("as written") + QLatin1String(yol))) << QStringLiteral("İığüşöç") << s;
            QTest::newRow(qPrintable(QStringLiteral("small letters") + QLatin1String(yol))) << QStringLiteral("iığüşöç") << s;
            QTest::newRow(qPrintable(QStringLiteral("capitals") + QLatin1String(yol))) << QStringLiteral("İIĞÜŞÖÇ") << s;
            QTest::newRow(qPrintable(QStringLiteral("inside the title") + QLatin1String(yol))) << QStringLiteral("ğüş") << s;
        }
    }
    void sevenTurkishLettersFound()
    {
        QFETCH(QString, aranan);
        QFETCH(bool, sifreli);
        QVERIFY(kartYaz({{"LOGICALREF", 7}, {"CODE", "120.07"}, {"DEFINITION_", "Kaya İığüşöç Ltd"}, {"ACTIVE", 0}}));
        // The index is built from the cards already in the table, so the card must be written
        // before kur() is called. Making it the active one is a separate step, and the search uses
        // only the active index.
        if (sifreli) {
            Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = true;
            auto dizin = SifreliMusteriDizini::kur(QevAlanSifreleyici::cihazSifreleyici());
            QVERIFY(dizin);
            SifreliMusteriDizini::etkin() = *dizin;
        }
        // The result is taken first and compared last, because a failing QCOMPARE leaves the
        // function at once and would skip the two lines that clear the active index and the cipher
        // switch.
        const QStringList bulunan = kodlar(BllCariKart().cariAra(aranan));
        SifreliMusteriDizini::etkin().reset();
        Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = false;
        QCOMPARE(bulunan, QStringList{"120.07"});
    }

    // The list's filters and sort come as condition text with marks; their values are
    // bound after the four patterns.
    void extraConditionIsAppendedWithItsValues()
    {
        // The text is appended as it stands, hence its leading space and the sort inside it. The
        // condition's single mark comes after those of the search, and so does its value.
        const Rows rows = BllCariKart().cariAra(QStringLiteral("120"), " and ACTIVE = ? order by CODE desc", {0});
        QCOMPARE(kodlar(rows), (QStringList{"120.04", "120.02", "120.01"}));
        // The empty text lets all cards through, so the condition alone decides. Its value is
        // bound, and no CODE equals that whole string.
        QCOMPARE(kodlar(BllCariKart().cariAra(QString(), " and CODE = ?", {"120.01' or '1'='1"})), QStringList{});
        // A broken condition is a failed read, answered as no rows.
        QVERIFY(BllCariKart().cariAra(QString(), " and NO_SUCH_COLUMN = ?", {1}).empty());
    }

    // One table of cases for both paths: the cards from the trigram index and from
    // today's statement over the table, with the extra conditions the lists add.
    void indexAndTableGiveTheSameCards_data()
    {
        QTest::addColumn<QString>("aranan");
        QTest::addColumn<QString>("kosulEki");
        QTest::addColumn<Json>("degerler");
        // dizinli tells whether the text can be looked up in the trigram index at all, satir how
        // many cards the table statement must find. The count keeps two equally wrong empty
        // answers from passing as equal.
        QTest::addColumn<bool>("dizinli");
        QTest::addColumn<int>("satir");
        const Json bos = Json::array();
        QTest::newRow("folded title") << "ışık gıda" << "" << bos << true << 1;
        QTest::newRow("capitals typed") << "İSTANBUL" << "" << bos << true << 1;
        QTest::newRow("capital I typed is dotless") << "MAVI" << "" << bos << true << 0;
        QTest::newRow("code") << "120.0" << "" << bos << true << 4;
        QTest::newRow("second special code, ASCII case") << "bayi-a" << "" << bos << true << 1;
        QTest::newRow("second title") << "Kadıköy" << "" << bos << true << 1;
        QTest::newRow("a quote") << "x' or 1=1 --" << "" << bos << true << 0;
        QTest::newRow("double quotes and star") << "\"özel\" (a*b)" << "" << bos << true << 1;
        QTest::newRow("NEAR is a word") << "near" << "" << bos << true << 1;
        QTest::newRow("only spaces") << "   " << "" << bos << true << 1;
        // The underscore stands for any one character, as in LIKE, so "i_dirim" matches the folded
        // "indirim". The run "dirim" after it is long enough for the index.
        QTest::newRow("underscore inside a run") << "i_dirim" << "" << bos << true << 1;
        // Without the percent sign only "50" is left, two characters and thus no trigram, so the
        // table has to answer. In the next row "ışık" and "ltd" are both long enough.
        QTest::newRow("percent leaves a short run") << "%50" << "" << bos << false << 1;
        QTest::newRow("percent between runs") << "ışık%ltd" << "" << bos << true << 1;
        QTest::newRow("two letters") << "öz" << "" << bos << false << 2;
        QTest::newRow("extra condition") << "120" << " and ACTIVE = ?" << Json::array({0}) << true << 4;
        QTest::newRow("extra sort") << "120" << " order by CODE desc" << bos << true << 4;
        // The added OR stands outside the search condition: card 1 holds the text and card 3 comes
        // in by ACTIVE = 1 alone. An index path that first narrowed the cards to its matches would
        // lose card 3.
        QTest::newRow("extra OR outside") << "ışık" << " or ACTIVE = ?" << Json::array({1}) << true << 2;
    }
    void indexAndTableGiveTheSameCards()
    {
        // The index answers: the search never falls back to the table here.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("dizini okunamadı")));
        QFETCH(QString, aranan);
        QFETCH(QString, kosulEki);
        QFETCH(Json, degerler);
        QFETCH(bool, dizinli);
        QFETCH(int, satir);
        // The quotes, star, brackets, the word NEAR, the three spaces in a row and the percent
        // sign in this title are what the rows with special characters look for.
        QVERIFY(kartYaz({{"LOGICALREF", 6}, {"CODE", "120.06"}, {"DEFINITION_", "\"ÖZEL\" (A*B) NEAR   %50 İNDİRİM"},
                         {"ACTIVE", 0}}));
        const DbParams ek(degerler.begin(), degerler.end());
        DbParams params = BllCariKart::cariAraDegerleri(aranan);
        // The search values go first because their marks come first in the statement; the other
        // order would bind the condition's value to a pattern.
        params.insert(params.end(), ek.begin(), ek.end());
        const auto tablo = BaseRepository("M_CLCARD").getAllWithSpecificQuery(BllCariKart::cariAraKosulu() + toStd(kosulEki), params);
        QVERIFY(tablo);
        QCOMPARE(int(tablo->size()), satir);
        QCOMPARE(!BllCariKart::cariAraEslesmesi(aranan).empty(), dizinli);
        // Compares whole rows, so columns and order must agree with the table statement too.
        QCOMPARE(BllCariKart().cariAra(aranan, toStd(kosulEki), ek), *tablo);
    }

    // Texts of one or two characters come from the index's vocabulary: the cards of
    // today's statement, in its order, whether the first walk finds them, the candidates
    // are few, or many and the walk is cut off (every candidate); a value of one character, a text at
    // a value's end, the folded title beside the others as typed.
    void shortTextsFromTheVocabulary_data()
    {
        QTest::addColumn<QString>("aranan");
        QTest::addColumn<QString>("kosulEki");
        QTest::addColumn<Json>("degerler");
        QTest::addColumn<bool>("sozluklu");
        QTest::addColumn<int>("satir");
        const Json bos = Json::array();
        QTest::newRow("one letter, title and second title") << "ö" << "" << bos << true << 1;
        QTest::newRow("capital Ş typed") << "Ş" << "" << bos << true << 3;
        QTest::newRow("i finds İ") << "i" << "" << bos << true << 3;
        QTest::newRow("I is dotless in the title, ASCII in the code") << "I" << "" << bos << true << 2;
        QTest::newRow("second special code") << "-a" << "" << bos << true << 1;
        QTest::newRow("a title of one letter") << "x" << "" << bos << true << 1;
        QTest::newRow("two letters at a title's end") << "lf" << "" << bos << true << 1;
        QTest::newRow("code digit") << "0" << "" << bos << true << 4;
        QTest::newRow("none holds it") << "zz" << "" << bos << true << 0;
        // Cards 1, 2, 3, 4 and 9 have a space in a title. Card 8, with "X" and "Q", has none and
        // must not appear because of padding in the index.
        QTest::newRow("a space: padding is no text") << " " << "" << bos << true << 5;
        QTest::newRow("extra condition") << "öz" << " and ACTIVE = ?" << Json::array({1}) << true << 1;
        QTest::newRow("extra sort") << "i" << " order by CODE desc" << bos << true << 3;
        QTest::newRow("extra OR outside") << "x" << " or ACTIVE = ?" << Json::array({1}) << true << 2;
        QTest::newRow("a wildcard: the table") << "%" << "" << bos << false << 6;
    }
    void shortTextsFromTheVocabulary()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("dizini okunamadı")));
        QFETCH(QString, aranan);
        QFETCH(QString, kosulEki);
        QFETCH(Json, degerler);
        QFETCH(bool, sozluklu);
        QFETCH(int, satir);
        QVERIFY(kartYaz({{"LOGICALREF", 8}, {"CODE", "Q"}, {"DEFINITION_", "X"}, {"ACTIVE", 0}}));
        QVERIFY(kartYaz({{"LOGICALREF", 9}, {"CODE", "W-9"}, {"DEFINITION_", "ŞUBE WOLF"}, {"ACTIVE", 0}}));
        const DbParams ek(degerler.begin(), degerler.end());
        // A function and not a stored result, since the test writes another card and changes the
        // row limit on the way; each comparison needs the table's answer of that moment.
        const auto tablo = [&] {
            DbParams params = BllCariKart::cariAraDegerleri(aranan);
            params.insert(params.end(), ek.begin(), ek.end());
            return *BaseRepository("M_CLCARD").getAllWithSpecificQuery(BllCariKart::cariAraKosulu() + toStd(kosulEki),
                                                                       params);
        };
        QCOMPARE(int(tablo().size()), satir);
        QCOMPARE(BllCariKart::cariAraKisaDizin(aranan).has_value(), sozluklu);
        // One or two characters make no trigram, so this path must decline and leave the text to
        // the vocabulary or the table.
        QVERIFY(BllCariKart::cariAraEslesmesi(aranan).empty());
        QCOMPARE(BllCariKart().cariAra(aranan, toStd(kosulEki), ek), tablo());
        // A card written since is found: the search takes it into the index first.
        QVERIFY(kartYaz({{"LOGICALREF", 10}, {"CODE", "Y-10"}, {"DEFINITION_", toStd(aranan) + " yeni"}, {"ACTIVE", 1}}));
        QCOMPARE(BllCariKart().cariAra(aranan, toStd(kosulEki), ek), tablo());
        // The first walk cut off: the few candidates; none counts as few: every candidate.
        BllCariKart::setKisaAdimSiniri(1);
        QCOMPARE(BllCariKart().cariAra(aranan, toStd(kosulEki), ek), tablo());
        // With the step limit still at 1, a candidate limit of 0 means no number of candidates
        // counts as few. The answer must not depend on which way was taken.
        BllCariKart::setKisaAdaySiniri(0);
        QCOMPARE(BllCariKart().cariAra(aranan, toStd(kosulEki), ek), tablo());
        // With a limit of 1 the order matters: the search has to return the very card that the
        // table statement puts first.
        Static::ayarlarJson()["LIST_AMOUNT"] = 1;
        QCOMPARE(BllCariKart().cariAra(aranan, toStd(kosulEki), ek), tablo());
    }

    void indexFollowsTheCards()
    {
        // Every kind of write keeps the index in step; one that cannot be read leaves the
        // search to the table, with a warning.
        QVERIFY(kartYaz({{"LOGICALREF", 7}, {"CODE", "120.07"}, {"DEFINITION_", "ILGAZ KIRTASİYE"}}));
        // This and the next statements go straight to SQLite, past BaseRepository, so the index
        // cannot rely on the repository to be kept up to date.
        QVERIFY(QevSqlite::exec("UPDATE M_CLCARD SET DEFINITION_ = 'IRMAK İNŞAAT' WHERE LOGICALREF = 1"));
        // REPLACE removes the old row and inserts a new one, and SQLite fires delete triggers for
        // that removal only with recursive triggers on. It is therefore a case of its own beside
        // UPDATE and DELETE.
        QVERIFY(QevSqlite::exec("INSERT OR REPLACE INTO M_CLCARD (PK_ID, LOGICALREF, CODE, DEFINITION_) "
                                "SELECT PK_ID, LOGICALREF, CODE, 'DENİZ GIDA' FROM M_CLCARD WHERE LOGICALREF = 2"));
        QVERIFY(QevSqlite::exec("DELETE FROM M_CLCARD WHERE LOGICALREF = 4"));
        QCOMPARE(dizinDenetle(TrigramIndeksi::cariler()), QString());
        const BllCariKart kart;
        // Card 1 was "IŞIK GIDA LTD" before the update; the old title must be gone from the index,
        // not just the new one added.
        QCOMPARE(kodlar(kart.cariAra(QStringLiteral("ışık"))), QStringList{});
        QCOMPARE(kodlar(kart.cariAra(QStringLiteral("ırmak i"))), QStringList{"120.01"});
        QCOMPARE(kodlar(kart.cariAra(QStringLiteral("deniz"))), QStringList{"120.02"});
        QCOMPARE(kodlar(kart.cariAra(QStringLiteral("ılgaz"))), QStringList{"120.07"});
        QCOMPARE(kodlar(kart.cariAra(QStringLiteral("bayi"))), QStringList{});
        QVERIFY(QevSqlite::exec("DELETE FROM M_CLCARD_ARAMA_data"));
        // The message has to be announced before the search that causes it. The test also fails if
        // the warning does not come, which proves that the index was tried before the table.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Müşteri arama dizini okunamadı"));
        QCOMPARE(kodlar(kart.cariAra(QStringLiteral("ılgaz"))), QStringList{"120.07"});
    }

    void tableSearchKeepsTheRowLimit()
    {
        // The fixture holds four cards, so a limit of 3 must cut one off.
        Static::ayarlarJson()["LIST_AMOUNT"] = 3;
        QCOMPARE(int(BllCariKart().cariAra(QString()).size()), 3);
    }

    // With the field cipher on the search index is searched: the matches in table order
    // up to the row limit, whole cards, the extra condition left out; nothing before the
    // index is made.
    void encipheredCustomersSearchTheIndex()
    {
        QVERIFY(QevSqlite::exec("DELETE FROM M_CLCARD"));
        // The odd numbers K1, K3 and K5 get the title that is searched for, K2 and K4 another one;
        // K9 below has no title at all.
        for (int i = 1; i <= 5; ++i)
            QVERIFY(kartYaz({{"LOGICALREF", 100 + i}, {"CODE", "K" + std::to_string(i)},
                             {"DEFINITION_", i % 2 ? "IRMAK İNŞAAT " + std::to_string(i) : "Başka"}}));
        QVERIFY(kartYaz({{"LOGICALREF", 200}, {"CODE", "K9"}}));
        Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = true;
        // The cipher is on but no index is active yet. The search must not fall back to the table,
        // whose six cards would otherwise come back.
        QCOMPARE(int(BllCariKart().cariAra(QString()).size()), 0);
        auto dizin = SifreliMusteriDizini::kur(QevAlanSifreleyici::cihazSifreleyici());
        QVERIFY(dizin);
        SifreliMusteriDizini::etkin() = *dizin;
        Static::ayarlarJson()["LIST_AMOUNT"] = 2;
        // No card has ACTIVE 7, so any result shows that the condition was not applied. Three
        // cards match the text and the limit of 2 keeps the first two.
        QCOMPARE(kodlar(BllCariKart().cariAra(QStringLiteral("ırmak i"), " and ACTIVE = ?", {7})),
                 (QStringList{"K1", "K3"}));
        QCOMPARE(kodlar(BllCariKart().cariAra(QString())), (QStringList{"K1", "K2"}));
        Static::ayarlarJson()["LIST_AMOUNT"] = 10;
        QCOMPARE(kodlar(BllCariKart().cariAra(QStringLiteral("inşaat"))), (QStringList{"K1", "K3", "K5"}));
        // An empty text also lists K9, which has no title to match.
        QCOMPARE(int(BllCariKart().cariAra(QString()).size()), 6);
        // A card deleted since the index was made is left out.
        QVERIFY(QevSqlite::exec("DELETE FROM M_CLCARD WHERE LOGICALREF = 103"));
        // Reference 103 is K3. The index was not built again and its entry is still there, so the
        // card has to be dropped when the matches are read from the table.
        QCOMPARE(kodlar(BllCariKart().cariAra(QStringLiteral("inşaat"))), (QStringList{"K1", "K5"}));
        SifreliMusteriDizini::etkin().reset();
    }

    // Under the cipher a text of one or two characters is looked up among the pairs of
    // characters of the titles: the same cards, in table order, as a title holding it.
    void encipheredShortTextsAsTheTitlesHoldThem()
    {
        QVERIFY(QevSqlite::exec("DELETE FROM M_CLCARD"));
        // Besides plain titles there are an empty one, a null, one of a single letter, and one
        // with a character outside the basic plane, which takes two UTF-16 units in a QString but
        // must count as one character.
        const std::vector<Json> unvanlar{"IRMAK İNŞAAT", "Başka", "X", "", nullptr, "ÇAĞ aça", "İi", "ğ", "AĞAÇ 𝄞!"};
        for (size_t i = 0; i < unvanlar.size(); ++i)
            QVERIFY(kartYaz({{"LOGICALREF", 300 + int(i)}, {"CODE", "S" + std::to_string(i)}, {"DEFINITION_", unvanlar[i]}}));
        auto dizin = SifreliMusteriDizini::kur(QevAlanSifreleyici::cihazSifreleyici());
        QVERIFY(dizin);
        // The expected keys are collected in rowid order, which is the table order the index has
        // to keep.
        const auto anahtarlar = QevSqlite::query("SELECT PK_ID, DEFINITION_ FROM M_CLCARD ORDER BY rowid");
        QVERIFY(anahtarlar);
        for (const char *m : {"a", "A", "ç", "Ç", "ğ", "x", "İ", "i", "I", "ı", "ağ", "ça", "Ş", "nş", "zz", " ", "t",
                              "𝄞", "𝄞!", "a "}) {
            const QString metin = QString::fromUtf8(m);
            for (const int sinir : {-1, 1, 2}) {
                std::vector<qint64> beklenen;
                for (const Json &r : *anahtarlar) {
                    const QString unvan = r["DEFINITION_"].is_string() ? text(r["DEFINITION_"]) : QString();
                    // The reference answer is a plain search of the folded text in the folded
                    // title. A limit of -1 means none, and 99 stands in for it because there are
                    // only nine titles; with 1 or 2 the collecting stops at the first matches.
                    if (beklenen.size() < size_t(sinir < 0 ? 99 : sinir) &&
                        toQString(SifreliMusteriDizini::katla(unvan)).contains(toQString(SifreliMusteriDizini::katla(metin))))
                        beklenen.push_back(r["PK_ID"].get<qint64>());
                }
                QCOMPARE((*dizin)->ara(metin, sinir), beklenen);
            }
        }
    }

    void defaultCustomer_data()
    {
        QTest::addColumn<Json>("yetki");
        QTest::addColumn<Json>("pesinSatis");
        QTest::addColumn<qint64>("beklenen");
        QTest::newRow("user's own") << Json{{"YETKI_ROOT", {{"CARI_YETKI", {{"ON_TANIMLI_CARI_ID", 3}}}}}} << Json(2)
                                    << qint64(3);
        // A reference of 0 in the user's rights means that none is set, so the cash-sale customer
        // 2 takes its place. In the row before, the user's own 3 wins although 2 is set as well.
        QTest::newRow("cash-sale customer") << Json{{"YETKI_ROOT", {{"CARI_YETKI", {{"ON_TANIMLI_CARI_ID", 0}}}}}}
                                            << Json(2) << qint64(2);
        QTest::newRow("neither") << Json::object() << Json() << qint64(-1);
    }
    void defaultCustomer()
    {
        QFETCH(Json, yetki);
        QFETCH(Json, pesinSatis);
        QFETCH(qint64, beklenen);
        // The rights are read from local storage, so the write has to be finished before the
        // default customer is asked for.
        QVERIFY(runTask(QevLocalStorage().setLocalStorageString("yetki", toQString(yetki.dump()))));
        // The key is removed rather than set to null, which also clears a value left by an earlier
        // row.
        if (pesinSatis.is_null())
            Static::ayarlarJsonSistem().erase("PESIN_SATIS_CARISI");
        else
            Static::ayarlarJsonSistem()["PESIN_SATIS_CARISI"] = pesinSatis;
        const BllCariKart kart;
        QCOMPARE(kart.onTanimliCariId(), beklenen);
        const std::optional<M_CLCARD> tanimli = kart.onTanimliCariGetir();
        // Without a default the reference is -1 and no card is returned at all, unlike
        // cariKartGetirID, which answers with an empty card.
        QCOMPARE(tanimli.has_value(), beklenen > 0);
        if (tanimli)
            QCOMPARE(tanimli->getInt("LOGICALREF"), std::optional<qint64>(beklenen));
    }

    void cardByReference()
    {
        const BllCariKart kart;
        const M_CLCARD bulunan = kart.cariKartGetirID(3);
        QCOMPARE(bulunan.getQString("DEFINITION_"), QStringLiteral("Öztürk Şirketi"));
        QCOMPARE(bulunan.getInt("ACTIVE"), std::optional<qint64>(1));
        // An unknown reference gives no error: callers recognise the empty card by its LOGICALREF
        // of -1.
        const M_CLCARD yok = kart.cariKartGetirID(77);
        QCOMPARE(yok.getInt("LOGICALREF"), std::optional<qint64>(-1));
        QCOMPARE(yok.getQString("DEFINITION_"), QString(""));
        // A row that does not read as a card gives an empty card too.
        QVERIFY(kartYaz({{"LOGICALREF", 5}, {"CODE", "A"}, {"ACTIVE", "bir"}}));
        // "bir" is text in a numeric field. The row exists, yet the result is the same empty card
        // as for an unknown reference, so the two cases cannot be told apart by it.
        QCOMPARE(kart.cariKartGetirID(5).getInt("LOGICALREF"), std::optional<qint64>(-1));
    }
};

QEV_TEST_CLASS(CariAramaTest)
#include "cariaramatest.moc"
