// The folded copy of the items that the item search reads, and its trigram indexes (the
// copy's texts and the unit barcodes): the same folding as the view's, kept in step by
// every write of the items and units (the incremental download, the repository, raw
// statements, the reset), an older database upgraded when it opens, and every statement
// of the search, with the indexes and without, giving the rows of the search over the view.
#include "business/bllstokkarti.h"
#include "classes/aramadizinleri.h"
#include "classes/ortak.h"
#include "classes/static.h"
#include "classes/stokaramatablosu.h"
#include "dizindenetimi.h"
#include "qevtestregistry.h"
#include "restdouble.h"
#include "searchfixture.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <sqlite3.h>


namespace {

Json secenek(bool adi, bool kodu, bool barkod)
{
    return Json{{"ADI", adi}, {"BARKOD", barkod}, {"KODU", kodu}, {"MIKTAR_KATSAYI", false}, {"SERI_VARYANT_ARAMA", false}};
}

// The copy as the items would give it now, and the copy as it is: equal when in step.
Rows beklenenKopya()
{
    return AramaDb::sorgu("SELECT PK_ID AS K, " + BllViewStokKarti::katla("CODE") + " AS C, " +
                          BllViewStokKarti::katla("NAME") + " AS N, " + BllViewStokKarti::katla("NAME2") +
                          " AS N2 FROM M_ITEMS ORDER BY PK_ID");
}
Rows kopya()
{
    return AramaDb::sorgu("SELECT SK_PK_ID AS K, CODE_K AS C, NAME_K AS N, NAME2_K AS N2 FROM M_ITEMS_ARAMA "
                          "ORDER BY SK_PK_ID");
}

QStringList ara(const QString &metin, std::optional<Json> secenekler = std::nullopt, StokAraEkKosul ek = {})
{
    BllViewStokKarti repo;
    auto r = repo.stokAra(metin, ek, 0, {.aramaParametreleri = secenekler});
    if (!r)
        qWarning().noquote() << r.error();
    return r ? kodlar(*r) : QStringList{QStringLiteral("<hata>")};
}

// The rows the writes noted and the indexes have not taken in yet, of all three indexes.
int bekleyenler()
{
    const Rows n = AramaDb::sorgu("SELECT (SELECT count(*) FROM M_ITEMS_ARAMA_DIZIN_BEKLEYEN) + (SELECT count(*) "
                                  "FROM M_ITEM_UNIT_ARAMA_BEKLEYEN) + (SELECT count(*) FROM M_CLCARD_ARAMA_BEKLEYEN) AS N");
    return n.empty() ? -1 : n.front().value("N", -1);
}

// Another program writing the file: a connection of its own, without this one's triggers.
bool disaridanYaz(const QString &yol, const char *sql)
{
    sqlite3 *db = nullptr;
    const bool ok = sqlite3_open(yol.toUtf8().constData(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok)
        qWarning() << (db ? sqlite3_errmsg(db) : "open failed");
    sqlite3_close(db);
    return ok;
}

} // namespace

class StokAramaTablosuTest : public QObject
{
    Q_OBJECT
    AramaDb db;
    const int adimSiniri = BllViewStokKarti::siraliAdimSiniri();
    const int adaySiniri = BllViewStokKarti::dizinAdaySiniri();

private Q_SLOTS:
    void init()
    {
        QVERIFY(db.ac());
        QVERIFY(AramaDb::birim(1, "ADET", 1));
        QVERIFY(AramaDb::birim(2, "KOLI", 0));
        QVERIFY(AramaDb::urun(1, {{"CODE", "IS-01"}, {"NAME", "IŞIK LAMBA"}}, {{1, "8690001"}, {2, "8690001K"}}));
        QVERIFY(AramaDb::urun(2, {{"CODE", "IS-02"}, {"NAME", "ışıklı ayna"}}, {{1, "8690002"}}));
        QVERIFY(AramaDb::urun(3, {{"CODE", "IN-01"}, {"NAME", "İNCİR REÇELİ"}, {"NAME2", "incir jam"}}, {{1, "8690003"}}));
        QVERIFY(AramaDb::urun(4, {{"CODE", "KI-01"}, {"NAME", "KIRMIZI KALEM"}}, {{1, "86900041234"}}));
        QVERIFY(AramaDb::urun(5, {{"CODE", "B-86900041234"}, {"NAME", "Şeker"}}, {{1, "7700005"}}));
        QVERIFY(AramaDb::urun(6, {{"CODE", "ÇA-01"}, {"NAME", "Çay"}, {"NAME2", "SİYAH ÇAY"}}, {{1, "7700006"}, {2, "7786900041234"}}));
        QVERIFY(AramaDb::urun(7, {{"CODE", "ÖĞ-01"}, {"NAME", "ÖĞRENCİ DEFTERİ"}, {"NAME2", "Güneş ÜTÜ"}}, {{1, "7700007"}}));
        QVERIFY(AramaDb::urun(8, {{"CODE", "IS-01"}, {"NAME", "Işık yedek"}, {"CARDTYPE", 3}}, {{1, "7700008"}}));
        QVERIFY(StokAramaTablosu::hazir());
    }
    void cleanup()
    {
        BllViewStokKarti::setSiraliAdimSiniri(adimSiniri);
        BllViewStokKarti::setDizinAdaySiniri(adaySiniri);
        Static::ayarlarJson()["LIST_AMOUNT"] = 100;
        db.kapat();
    }

    void katlamaAyni_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::newRow("seven capitals") << QStringLiteral("İÖÇIĞÜŞ");
        QTest::newRow("small letters stay") << QStringLiteral("iöçığüş");
        QTest::newRow("ASCII and digits") << QStringLiteral("Kalem 2B, x_%?");
        QTest::newRow("mixed word") << QStringLiteral("IŞIKLI İĞNE Ütü");
        QTest::newRow("other accents stay") << QStringLiteral("ÂÉ âé Ä");
        QTest::newRow("empty") << QString();
    }
    void katlamaAyni()
    {
        // The copy's folding, the view's folding in SQL and the typed text's folding agree.
        QFETCH(QString, metin);
        const std::string katli = StokAramaTablosu::katla(toStd(metin));
        QCOMPARE(toQString(katli), Ortak::trLowerCase(metin));
        const Rows sql = AramaDb::sorgu("SELECT " + BllViewStokKarti::katla("'" + toStd(metin) + "'") + " AS K, " +
                                        StokAramaTablosu::katlamaFonksiyonu + "('" + toStd(metin) + "') AS F");
        QCOMPARE(sql.size(), size_t(1));
        QCOMPARE(sql[0]["K"], Json(katli));
        QCOMPARE(sql[0]["F"], Json(katli));
        const Rows bos = AramaDb::sorgu(std::string("SELECT ") + StokAramaTablosu::katlamaFonksiyonu + "(NULL) AS F");
        QVERIFY(bos[0]["F"].is_null());
    }

    void turkceHarflerKopyadan_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<QStringList>("beklenen");
        QTest::newRow("ı finds I") << "ışık" << QStringList{"IS-01", "IS-01", "IS-01", "IS-02"};
        QTest::newRow("I typed finds ı") << "IŞIK" << QStringList{"IS-01", "IS-01", "IS-01", "IS-02"};
        QTest::newRow("i finds İ") << "incir" << QStringList{"IN-01"};
        QTest::newRow("İ typed finds i") << "İNCİR JAM" << QStringList{"IN-01"};
        QTest::newRow("i does not find I") << "kirmizi" << QStringList{};
        QTest::newRow("ı does not find i") << "ıncır" << QStringList{};
        QTest::newRow("second name folded") << "güneş ütü" << QStringList{"ÖĞ-01"};
        QTest::newRow("code folded") << "öğ-0" << QStringList{"ÖĞ-01"};
    }
    void turkceHarflerKopyadan()
    {
        QFETCH(QString, metin);
        QFETCH(QStringList, beklenen);
        QCOMPARE(ara(metin), beklenen);
    }

    // Both statements of the search give exactly the rows of the search over the view,
    // in the same order, for every option form, further condition and restriction.
    void ikiSorguGorunumleAyni_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<Json>("secenekler");
        QTest::addColumn<QString>("ek");
        QTest::addColumn<Json>("degerler");
        QTest::addColumn<bool>("adaydanVar");
        const Json yok;
        const Json bos = Json::array();
        QTest::newRow("no options, common") << "i" << yok << "" << bos << true;
        QTest::newRow("no options, barcode digits") << "86900041234" << yok << "" << bos << true;
        QTest::newRow("default options, barcode digits")
            << "86900041234" << BllViewStokKarti::varsayilanAramaParametreleri() << "" << bos << true;
        QTest::newRow("barcode only") << "8690001" << secenek(false, false, true) << "" << bos << true;
        QTest::newRow("name only") << "ışık" << secenek(true, false, false) << "" << bos << true;
        QTest::newRow("code only") << "IS" << secenek(false, true, false) << "" << bos << true;
        QTest::newRow("all off: four columns") << "çay" << secenek(false, false, false) << "" << bos << true;
        QTest::newRow("wildcards typed") << "i_" << yok << "" << bos << true;
        QTest::newRow("empty text") << "" << yok << "" << bos << true;
        QTest::newRow("further condition") << "ışık" << yok << " AND CARDTYPE = ?" << Json::array({3}) << true;
        QTest::newRow("further condition in parentheses")
            << "a" << yok << " AND (CARDTYPE = ? OR LOGICALREF IN (?, ?))" << Json::array({3, 1, 2}) << true;
        QTest::newRow("OR outside parentheses: no candidates")
            << "ışık" << yok << " AND CARDTYPE = ? OR LOGICALREF = ?" << Json::array({3, 3}) << false;
        QTest::newRow("quoted name: no candidates")
            << "ışık" << yok << " AND \"CARDTYPE\" = ? or LOGICALREF = ?" << Json::array({3, 3}) << false;
    }
    void ikiSorguGorunumleAyni()
    {
        // The index answers: its statements never fall back to those without it.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("dizini okunamadı")));
        QFETCH(QString, metin);
        QFETCH(Json, secenekler);
        QFETCH(QString, ek);
        QFETCH(Json, degerler);
        QFETCH(bool, adaydanVar);
        const StokAraEkKosul ekKosul{toStd(ek), DbParams(degerler.begin(), degerler.end())};
        StokAraSecenekleri sec;
        if (!secenekler.is_null())
            sec.aramaParametreleri = secenekler;
        BllViewStokKarti repo;
        auto gorunum = repo.stokAraSorgusu(metin, ekKosul, 0, sec);
        auto katli = repo.stokAraKatliSorgulari(metin, ekKosul, 0, sec);
        QVERIFY(gorunum && katli);
        const Rows beklenen = *repo.execRawQuerySelect("select * from VW_ITEMS where " + gorunum->first, gorunum->second);
        QVERIFY(!beklenen.empty());
        QCOMPARE(*repo.execRawQuerySelect(katli->sirali, katli->siraliDegerler), beklenen);
        QCOMPARE(!katli->adaydan.empty(), adaydanVar);
        if (adaydanVar)
            QCOMPARE(*repo.execRawQuerySelect(katli->adaydan, katli->adayDegerleri), beklenen);
        // The search itself, also when the walk in code order is cut off at once.
        QCOMPARE(*repo.stokAra(metin, ekKosul, 0, sec), beklenen);
        BllViewStokKarti::setSiraliAdimSiniri(1);
        QCOMPARE(*repo.stokAra(metin, ekKosul, 0, sec), beklenen);
        // The typed text is only ever a bound value.
        QVERIFY(metin.isEmpty() || katli->sirali.find(toStd(metin)) == std::string::npos);
    }

    // One table of cases for both paths: the rows of the search from the indexes (few
    // candidates checked one by one; many, walked in code order; the walk cut off, all
    // candidates) and of today's statement over the view, on one fixture.
    void dizinVeGorunumAyni_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<Json>("secenekler");
        QTest::addColumn<QString>("ek");
        QTest::addColumn<Json>("degerler");
        QTest::addColumn<bool>("dizinli");
        QTest::addColumn<int>("satir");
        const Json yok;
        const Json bos = Json::array();
        const Json vars = BllViewStokKarti::varsayilanAramaParametreleri();
        QTest::newRow("Turkish capitals stored") << "ışık lamba" << vars << "" << bos << true << 2;
        QTest::newRow("Turkish capitals typed") << "İNCİR REÇELİ" << yok << "" << bos << true << 1;
        QTest::newRow("capital I typed is dotless") << "KIRMIZI" << yok << "" << bos << true << 1;
        QTest::newRow("second name") << "güneş ütü" << yok << "" << bos << true << 1;
        QTest::newRow("a quote") << "vida 10'lu" << vars << "" << bos << true << 2;
        QTest::newRow("double quotes") << "\"m4\"" << yok << "" << bos << true << 2;
        QTest::newRow("star and parentheses") << "(a*b)" << yok << "" << bos << true << 2;
        QTest::newRow("NEAR is a word") << "near" << yok << "" << bos << true << 2;
        QTest::newRow("only spaces") << "   " << yok << "" << bos << true << 1;
        QTest::newRow("percent after a run") << "yüzde 50%" << yok << "" << bos << true << 2;
        QTest::newRow("percent between runs") << "vida%somun" << yok << "" << bos << true << 1;
        QTest::newRow("underscore inside a run") << "vi_a somun" << yok << "" << bos << true << 1;
        QTest::newRow("underscore leaves short runs") << "vd_21" << yok << "" << bos << false << 1;
        QTest::newRow("percent leaves a short run") << "50%" << yok << "" << bos << false << 3;
        QTest::newRow("two letters") << "ış" << yok << "" << bos << false << 4;
        QTest::newRow("other capitals keep their case") << "ä büyük" << yok << "" << bos << true << 0;
        QTest::newRow("scanned barcode, piece and box") << "8691234500020" << vars << "" << bos << true << 2;
        QTest::newRow("barcode part, barcode only") << "234500021" << secenek(false, false, true) << "" << bos << true << 1;
        QTest::newRow("name only, code holds it too") << "vd-2" << secenek(true, false, false) << "" << bos << true << 0;
        QTest::newRow("code only") << "vd-2" << secenek(false, true, false) << "" << bos << true << 2;
        QTest::newRow("further condition") << "ışık" << yok << " AND CARDTYPE = ?" << Json::array({3}) << true << 1;
        QTest::newRow("OR outside parentheses: today's")
            << "ışık" << yok << " AND CARDTYPE = ? OR LOGICALREF = ?" << Json::array({3, 21}) << false << 2;
    }
    void dizinVeGorunumAyni()
    {
        // The index answers: its statements never fall back to those without it.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("dizini okunamadı")));
        QFETCH(QString, metin);
        QFETCH(Json, secenekler);
        QFETCH(QString, ek);
        QFETCH(Json, degerler);
        QFETCH(bool, dizinli);
        QFETCH(int, satir);
        QVERIFY(AramaDb::urun(20, {{"CODE", "VD-20"}, {"NAME", "Vida 10'LU \"M4\" (A*B)"}, {"NAME2", "NEAR yüzde 50%"}},
                              {{1, "8691234500020"}, {2, "28691234500020"}}));
        QVERIFY(AramaDb::urun(21, {{"CODE", "VD_21"}, {"NAME", "VİDA SOMUN"}}, {{1, "8691234500021"}}));
        QVERIFY(AramaDb::urun(22, {{"CODE", "AR-22"}, {"NAME", "Ara   boşluk Ä BÜYÜK"}}, {{1, "7700022"}}));
        const StokAraEkKosul ekKosul{toStd(ek), DbParams(degerler.begin(), degerler.end())};
        StokAraSecenekleri sec;
        if (!secenekler.is_null())
            sec.aramaParametreleri = secenekler;
        BllViewStokKarti repo;
        auto gorunum = repo.stokAraSorgusu(metin, ekKosul, 0, sec);
        auto katli = repo.stokAraKatliSorgulari(metin, ekKosul, 0, sec);
        QVERIFY(gorunum && katli);
        const Rows beklenen = *repo.execRawQuerySelect("select * from VW_ITEMS where " + gorunum->first, gorunum->second);
        QCOMPARE(int(beklenen.size()), satir);
        QCOMPARE(!katli->dizinAdaylari.empty(), dizinli);
        // The search takes the items just written into the indexes before it reads them.
        QCOMPARE(*repo.stokAra(metin, ekKosul, 0, sec), beklenen);
        if (dizinli) {
            QCOMPARE(*repo.execRawQuerySelect(katli->dizinden, katli->dizindenDegerleri), beklenen);
            // The text goes in as a bound value only.
            QVERIFY(katli->dizinAdaylari.find(toStd(metin)) == std::string::npos);
        }
        // Many candidates: the walk in code order, then also cut off at once.
        BllViewStokKarti::setDizinAdaySiniri(0);
        QCOMPARE(*repo.stokAra(metin, ekKosul, 0, sec), beklenen);
        BllViewStokKarti::setSiraliAdimSiniri(1);
        QCOMPARE(*repo.stokAra(metin, ekKosul, 0, sec), beklenen);
    }

    // Texts of one or two characters come from the indexes' vocabularies: the rows of
    // today's statement over the view, in its order, whether the first short walk in code
    // order finds them, the candidates are few (read one by one), or many and the walk is
    // cut off (every candidate);
    // texts at a value's end, values of one character, LIKE's ASCII case.
    void kisaMetinSozluktenAyni_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<Json>("secenekler");
        QTest::addColumn<QString>("ek");
        QTest::addColumn<Json>("degerler");
        QTest::addColumn<bool>("sozluklu");
        QTest::addColumn<int>("satir");
        const Json yok;
        const Json bos = Json::array();
        const Json vars = BllViewStokKarti::varsayilanAramaParametreleri();
        QTest::newRow("one letter few hold") << "j" << vars << "" << bos << true << 1;
        QTest::newRow("one letter, capital typed") << "J" << yok << "" << bos << true << 2;
        QTest::newRow("two letters at a value's end") << "ay" << vars << "" << bos << true << 4;
        QTest::newRow("a value of one letter") << "x" << yok << "" << bos << true << 1;
        QTest::newRow("a value of two letters") << "qz" << yok << "" << bos << true << 1;
        QTest::newRow("Turkish capital typed") << "İ" << vars << "" << bos << true << 2;
        QTest::newRow("dotless, stored as I") << "ış" << yok << "" << bos << true << 4;
        QTest::newRow("capital I typed is dotless") << "KI" << yok << "" << bos << true << 1;
        QTest::newRow("other capitals keep their case") << "ä" << yok << "" << bos << true << 0;
        QTest::newRow("a letter none holds") << "w" << vars << "" << bos << true << 0;
        QTest::newRow("barcode digit, barcode only") << "5" << secenek(false, false, true) << "" << bos << true << 2;
        QTest::newRow("code only") << "ö" << secenek(false, true, false) << "" << bos << true << 1;
        QTest::newRow("name only, code holds it too") << "-0" << secenek(true, false, false) << "" << bos << true << 0;
        QTest::newRow("a space: padding is no text") << " " << yok << "" << bos << true << 10;
        QTest::newRow("further condition") << "ı" << yok << " AND CARDTYPE = ?" << Json::array({3}) << true << 1;
        QTest::newRow("a wildcard: today's") << "j_" << yok << "" << bos << false << 2;
        QTest::newRow("OR outside parentheses: today's")
            << "j" << yok << " AND CARDTYPE = ? OR LOGICALREF = ?" << Json::array({3, 2}) << false << 1;
    }
    void kisaMetinSozluktenAyni()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("dizini okunamadı")));
        QFETCH(QString, metin);
        QFETCH(Json, secenekler);
        QFETCH(QString, ek);
        QFETCH(Json, degerler);
        QFETCH(bool, sozluklu);
        QFETCH(int, satir);
        QVERIFY(AramaDb::urun(40, {{"CODE", "JA-40"}, {"NAME", "X"}, {"NAME2", "Jöle"}}, {{1, "5"}}));
        QVERIFY(AramaDb::urun(41, {{"CODE", "QZ"}, {"NAME", "Tavla çay"}}, {{1, "7700041"}}));
        const StokAraEkKosul ekKosul{toStd(ek), DbParams(degerler.begin(), degerler.end())};
        StokAraSecenekleri sec;
        if (!secenekler.is_null())
            sec.aramaParametreleri = secenekler;
        BllViewStokKarti repo;
        auto gorunum = repo.stokAraSorgusu(metin, ekKosul, 0, sec);
        auto katli = repo.stokAraKatliSorgulari(metin, ekKosul, 0, sec);
        QVERIFY(gorunum && katli);
        const Rows beklenen = *repo.execRawQuerySelect("select * from VW_ITEMS where " + gorunum->first, gorunum->second);
        QCOMPARE(int(beklenen.size()), satir);
        QCOMPARE(!katli->kisaAdaylari.empty(), sozluklu);
        QVERIFY(katli->dizinAdaylari.empty());
        QCOMPARE(*repo.stokAra(metin, ekKosul, 0, sec), beklenen);
        // The statement alone, once the indexes have taken the items just written (the
        // search's first walk may answer before it reads them).
        QVERIFY(TrigramIndeksi::hepsiniGuncelle().ok());
        if (sozluklu)
            QCOMPARE(*repo.execRawQuerySelect(katli->kisadan, katli->kisadanDegerleri), beklenen);
        // A row written since is found: the search takes it into the indexes first.
        QVERIFY(AramaDb::urun(42, {{"CODE", "ZZ-42"}, {"NAME", toStd(metin) + " yeni"}}, {{1, "7700042"}}));
        const Rows yeni = *repo.execRawQuerySelect("select * from VW_ITEMS where " + gorunum->first, gorunum->second);
        QCOMPARE(*repo.stokAra(metin, ekKosul, 0, sec), yeni);
        // The first walk cut off: the few candidates; none counts as few: every candidate.
        BllViewStokKarti::setSiraliAdimSiniri(1);
        QCOMPARE(*repo.stokAra(metin, ekKosul, 0, sec), yeni);
        BllViewStokKarti::setDizinAdaySiniri(0);
        QCOMPARE(*repo.stokAra(metin, ekKosul, 0, sec), yeni);
        Static::ayarlarJson()["LIST_AMOUNT"] = 1;
        BllViewStokKarti::setDizinAdaySiniri(adaySiniri);
        const auto ilk = repo.stokAraSorgusu(metin, ekKosul, 0, sec);
        QCOMPARE(*repo.stokAra(metin, ekKosul, 0, sec),
                 *repo.execRawQuerySelect("select * from VW_ITEMS where " + ilk->first, ilk->second));
    }

    // An index of an older form (its pieces folded by the tokenizer, no spaces after the
    // values) is made anew whole: at the opening, or on the worker after the first screen,
    // the search reading the plain statements meanwhile.
    void eskiBicimliDizinYenidenKurulur_data()
    {
        QTest::addColumn<bool>("ertele");
        QTest::newRow("at the opening") << false;
        QTest::newRow("after the first screen") << true;
    }
    void eskiBicimliDizinYenidenKurulur()
    {
        QFETCH(bool, ertele);
        const QString yol = QevSqlite::databasePath();
        QevSqlite::closeDatabase();
        QVERIFY(disaridanYaz(
            yol, "DROP TABLE M_ITEMS_ARAMA_DIZIN; DROP TABLE M_ITEM_UNIT_ARAMA; DROP VIEW M_ITEMS_ARAMA_DIZIN_KAYNAK;"
                 "CREATE VIRTUAL TABLE M_ITEMS_ARAMA_DIZIN USING fts5(CODE_K, NAME_K, NAME2_K, content='M_ITEMS_ARAMA', "
                 "content_rowid='SK_PK_ID', tokenize='trigram', detail=none, columnsize=0);"
                 "INSERT INTO M_ITEMS_ARAMA_DIZIN (M_ITEMS_ARAMA_DIZIN) VALUES ('rebuild');"
                 "CREATE VIRTUAL TABLE M_ITEM_UNIT_ARAMA USING fts5(UNIT_BARCODE, tokenize='trigram', detail=none, "
                 "columnsize=0);"
                 "INSERT INTO M_ITEM_UNIT_ARAMA (rowid, UNIT_BARCODE) SELECT PK_ID, UNIT_BARCODE FROM M_ITEM_UNIT"));
        AramaDizinleri::ertele(ertele);
        const bool acildi = QevSqlite::createAndOpenDatabase().ok();
        AramaDizinleri::ertele(false);
        QVERIFY(acildi);
        const QStringList isik{"IS-01", "IS-01", "IS-01", "IS-02"};
        QCOMPARE(StokAramaTablosu::dizinHazir(), !ertele);
        QCOMPARE(AramaDizinleri::bekliyor(TrigramIndeksi::birimBarkodlari().ad), ertele);
        QCOMPARE(ara(QStringLiteral("IŞIK")), isik);
        QCOMPARE(ara(QStringLiteral("ış")), isik);
        QCOMPARE(ara(QStringLiteral("K"), secenek(false, false, true)), QStringList({"IS-01"}));
        if (ertele)
            QVERIFY(bekle(AramaDizinleri::baslat()));
        QVERIFY(StokAramaTablosu::dizinHazir());
        QCOMPARE(dizinleriDenetle(), QString());
        BllViewStokKarti repo;
        QVERIFY(!repo.stokAraKatliSorgulari(QStringLiteral("ış"), {}, 0, {})->kisaAdaylari.empty());
        QCOMPARE(ara(QStringLiteral("IŞIK")), isik);
        QCOMPARE(ara(QStringLiteral("ış")), isik);
        QCOMPARE(ara(QStringLiteral("K"), secenek(false, false, true)), QStringList({"IS-01"}));
    }

    void sonekleriOlmayanDosyadaKurulur()
    {
        // A file of a build that kept no barcode suffixes: they are made at the opening.
        const QString yol = QevSqlite::databasePath();
        QevSqlite::closeDatabase();
        QVERIFY(disaridanYaz(yol, "DROP TABLE M_ITEM_UNIT_ARAMA_SONEK"));
        QVERIFY(QevSqlite::createAndOpenDatabase());
        QCOMPARE(dizinleriDenetle(), QString());
        QVERIFY(!BllViewStokKarti().stokAraKatliSorgulari(QStringLiteral("86900041234"), {}, 0, {})->sonekAdaylari.empty());
        QCOMPARE(ara(QStringLiteral("86900041234")), QStringList({"B-86900041234", "KI-01", "ÇA-01"}));
    }

    void dizinSinirdaDurur()
    {
        // Few candidates and many: the same rows, in code order, at most the row limit.
        Static::ayarlarJson()["LIST_AMOUNT"] = 2;
        for (int aday : {2000, 1, 0}) {
            BllViewStokKarti::setDizinAdaySiniri(aday);
            QCOMPARE(ara(QStringLiteral("ışık")), QStringList({"IS-01", "IS-01"}));
            QCOMPARE(ara(QStringLiteral("869000")), QStringList({"B-86900041234", "IN-01"}));
        }
    }

    // The candidates are made into rows a part at a time in code order: candidates that
    // only hold the text's pieces (not the text) and codes that tie across a part's end
    // still give the rows of today's statement, at every row limit.
    void adaylarParcaParcaOkunur_data()
    {
        QTest::addColumn<int>("limit");
        for (int n : {1, 2, 3, 4, 7})
            QTest::newRow(qPrintable(QStringLiteral("limit %1").arg(n))) << n;
    }
    void adaylarParcaParcaOkunur()
    {
        // The index answers: its statements never fall back to those without it.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("dizini okunamadı")));
        QFETCH(int, limit);
        // The pieces of "lamba ışık" (lam, ba , ışı, ışık's "şık") without the text: in
        // code order before every item that holds it.
        QVERIFY(AramaDb::urun(30, {{"CODE", "A-30"}, {"NAME", "lamba ışıl şık"}}, {{1, "7700030"}}));
        QVERIFY(AramaDb::urun(31, {{"CODE", "A-31"}, {"NAME", "ba lam ışı şık"}}, {{1, "7700031"}, {2, "7700031K"}}));
        QVERIFY(AramaDb::urun(32, {{"CODE", "B-32"}, {"NAME", "LAMBA IŞIK"}}, {{1, "7700032"}, {2, "7700032K"}}));
        QVERIFY(AramaDb::urun(33, {{"CODE", "B-32"}, {"NAME", "lamba ışık yedek"}}, {{1, "7700033"}}));
        QVERIFY(AramaDb::urun(34, {{"CODE", "A-34"}, {"NAME", "şık ışıl lamba"}}, {{1, "7700034"}}));
        QVERIFY(AramaDb::urun(35, {{"CODE", "A-00"}, {"NAME", "Lamba Işık"}}, {{1, "7700035"}}));
        Static::ayarlarJson()["LIST_AMOUNT"] = limit;
        BllViewStokKarti repo;
        const QString metin = QStringLiteral("lamba ışık");
        for (const Json &sec : {Json(), BllViewStokKarti::varsayilanAramaParametreleri()}) {
            StokAraSecenekleri secenekler;
            if (!sec.is_null())
                secenekler.aramaParametreleri = sec;
            auto gorunum = repo.stokAraSorgusu(metin, {}, 0, secenekler);
            QVERIFY(gorunum);
            const Rows beklenen = *repo.execRawQuerySelect("select * from VW_ITEMS where " + gorunum->first, gorunum->second);
            QCOMPARE(int(beklenen.size()), std::min(limit, 4));
            QVERIFY(!repo.stokAraKatliSorgulari(metin, {}, 0, secenekler)->dizinAdaylari.empty());
            QCOMPARE(*repo.stokAra(metin, {}, 0, secenekler), beklenen);
        }
    }

    // A scanned code (eight characters or more) is read from the barcodes' suffixes: the
    // rows of today's statement over the view, in its order, at the row limit, whether a
    // barcode holds the code at its start or further in, in another ASCII case, with a
    // Turkish letter as typed, beyond the suffixes' cut, or an item's name or code holds
    // it. Shorter codes, LIKE's wildcards, more candidates than the limit and a search
    // without the barcode take the other roads, with the same rows. Where the road is
    // taken it reads the suffix table by its key, and answers with the barcodes' trigram
    // index unreadable.
    void sonekYoluGorunumleAyni_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<Json>("secenekler");
        QTest::addColumn<int>("limit"); // the row limit; negative: the candidate limit 1
        QTest::addColumn<bool>("yol");
        QTest::addColumn<int>("satir");
        const Json yok;
        const Json vars = BllViewStokKarti::varsayilanAramaParametreleri();
        const Json barkod = secenek(false, false, true);
        const QString parca = QStringLiteral("8690004000017");
        const QString uzun = QStringLiteral("1234567890").repeated(4);
        QTest::newRow("piece: its box, a name and a longer barcode") << parca << vars << 100 << true << 4;
        QTest::newRow("without options") << parca << yok << 100 << true << 4;
        QTest::newRow("barcode only") << parca << barkod << 100 << true << 3;
        QTest::newRow("row limit") << parca << vars << 2 << true << 2;
        QTest::newRow("box") << QStringLiteral("28690004000017") << vars << 100 << true << 1;
        QTest::newRow("other ASCII case") << QStringLiteral("ABCD-12345678") << vars << 100 << true << 2;
        QTest::newRow("Turkish letter as typed") << QStringLiteral("ABCD-1234567ş") << vars << 100 << true << 1;
        QTest::newRow("Turkish letter in another case") << QStringLiteral("ABCD-1234567Ş") << barkod << 100 << true << 0;
        QTest::newRow("code of an item") << QStringLiteral("kd-4400000001") << vars << 100 << true << 1;
        QTest::newRow("none holds it") << QStringLiteral("8690004000099") << vars << 100 << true << 0;
        QTest::newRow("letters in a barcode") << QStringLiteral("86900O4OOOO17") << barkod << 100 << true << 0;
        QTest::newRow("eight characters") << QStringLiteral("86900040") << vars << 100 << true << 4;
        QTest::newRow("40 characters") << uzun << vars << 100 << true << 1;
        QTest::newRow("40 characters, the last ones others")
            << QStringLiteral("1234567890").repeated(3) + QStringLiteral("123456789X") << vars << 100 << true << 0;
        QTest::newRow("200 characters") << parca.repeated(15) + QStringLiteral("86900") << vars << 100 << true << 0;
        QTest::newRow("more candidates than the limit") << QStringLiteral("86900040") << vars << -100 << true << 4;
        QTest::newRow("seven characters") << QStringLiteral("8690004") << vars << 100 << false << 7;
        QTest::newRow("two characters") << QStringLiteral("86") << vars << 100 << false << 11;
        QTest::newRow("one character") << QStringLiteral("8") << barkod << 100 << false << 13;
        QTest::newRow("a wildcard") << QStringLiteral("86900_4000017") << vars << 100 << false << 4;
        QTest::newRow("name only: no barcode") << parca << secenek(true, false, false) << 100 << false << 1;
    }
    void sonekYoluGorunumleAyni()
    {
        QFETCH(QString, metin);
        QFETCH(Json, secenekler);
        QFETCH(int, limit);
        QFETCH(bool, yol);
        QFETCH(int, satir);
        QVERIFY(AramaDb::urun(40, {{"CODE", "KD-40"}}, {{1, "8690004000017"}, {2, "28690004000017"}}));
        QVERIFY(AramaDb::urun(41, {{"CODE", "KD-41"}, {"NAME", "Kutu 8690004000017 li"}}, {{1, "7700041"}}));
        QVERIFY(AramaDb::urun(42, {{"CODE", "KD-42"}}, {{1, "abcd-12345678"}, {2, "xABCD-12345678"}}));
        QVERIFY(AramaDb::urun(43, {{"CODE", "KD-4400000001"}}, {{1, "7700043"}}));
        QVERIFY(AramaDb::urun(44, {{"CODE", "KD-44"}}, {{1, "ABCD-1234567ş"}}));
        QVERIFY(AramaDb::urun(45, {{"CODE", "KD-45"}}, {{1, "2x8690004000017"}}));
        QVERIFY(AramaDb::urun(46, {{"CODE", "KD-46"}}, {{1, toStd(QStringLiteral("1234567890").repeated(4))}}));
        Static::ayarlarJson()["LIST_AMOUNT"] = std::abs(limit);
        if (limit < 0)
            BllViewStokKarti::setDizinAdaySiniri(1);
        StokAraSecenekleri sec;
        if (!secenekler.is_null())
            sec.aramaParametreleri = secenekler;
        BllViewStokKarti repo;
        auto gorunum = repo.stokAraSorgusu(metin, {}, 0, sec);
        QVERIFY(gorunum);
        const Rows beklenen = *repo.execRawQuerySelect("select * from VW_ITEMS where " + gorunum->first, gorunum->second);
        QCOMPARE(int(beklenen.size()), satir);
        QCOMPARE(*repo.stokAra(metin, {}, 0, sec), beklenen);
        auto katli = repo.stokAraKatliSorgulari(metin, {}, 0, sec);
        QVERIFY(katli);
        QCOMPARE(!katli->sonekAdaylari.empty(), yol);
        if (!yol)
            return;
        // The text goes in as a bound value only.
        QVERIFY(katli->sonekAdaylari.find(toStd(metin.left(4))) == std::string::npos);
        QString plan;
        for (const Json &r : AramaDb::sorgu("EXPLAIN QUERY PLAN " + katli->sonekAdaylari, katli->sonekAdayDegerleri))
            plan += toQString(r.value("detail", std::string())) + QLatin1Char('\n');
        QVERIFY2(plan.contains(QLatin1String("SEARCH C USING PRIMARY KEY")), qPrintable(plan));
        QVERIFY2(!plan.contains(QLatin1String("SCAN U")) && !plan.contains(QLatin1String("SCAN C")), qPrintable(plan));
        if (limit < 0)
            return; // the road was not taken
        QVERIFY(QevSqlite::exec("DELETE FROM M_ITEM_UNIT_ARAMA_data"));
        QTest::failOnWarning(QRegularExpression(QStringLiteral("dizini okunamadı")));
        QCOMPARE(*repo.stokAra(metin, {}, 0, sec), beklenen);
    }

    void dizinBozuksaDizinsizArar()
    {
        // An index that cannot be read: today's statements answer, with a warning.
        QVERIFY(QevSqlite::exec("DELETE FROM M_ITEMS_ARAMA_DIZIN_data"));
        QVERIFY(QevSqlite::exec("DELETE FROM M_ITEM_UNIT_ARAMA_data"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Ürün arama dizini okunamadı"));
        QCOMPARE(ara(QStringLiteral("ışık")), QStringList({"IS-01", "IS-01", "IS-01", "IS-02"}));
        BllViewStokKarti::setDizinAdaySiniri(0);
        BllViewStokKarti::setSiraliAdimSiniri(1);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Ürün arama dizini okunamadı"));
        QCOMPARE(ara(QStringLiteral("869000")),
                 QStringList({"B-86900041234", "IN-01", "IS-01", "IS-01", "IS-02", "KI-01", "ÇA-01"}));
    }

    void kesilenYuruyusSinirliKalir()
    {
        // Cut off, the rows still honour the limit and the code order.
        Static::ayarlarJson()["LIST_AMOUNT"] = 2;
        BllViewStokKarti::setSiraliAdimSiniri(1);
        QCOMPARE(ara(QStringLiteral("ışık")), QStringList({"IS-01", "IS-01"}));
        QCOMPARE(ara(QStringLiteral("86900041234")), QStringList({"B-86900041234", "KI-01"}));
        // Scanned: the box barcode that holds the piece's is found too, and the code.
        Static::ayarlarJson()["LIST_AMOUNT"] = 100;
        QCOMPARE(ara(QStringLiteral("86900041234")), QStringList({"B-86900041234", "KI-01", "ÇA-01"}));
    }

    void kesilenYuruyusIslemiBozmaz()
    {
        // A search between two slices of a download runs inside the download's
        // transaction: cutting the walk off leaves that transaction and its rows alone.
        QevSqlite::Transaction tx;
        QVERIFY(tx.ok());
        QVERIFY(AramaDb::urun(70, {{"CODE", "IS-70"}, {"NAME", "IŞIKÇI"}}, {{1, "7700070"}}));
        BllViewStokKarti::setSiraliAdimSiniri(1);
        QCOMPARE(ara(QStringLiteral("ışıkçı")), QStringList({"IS-70"}));
        QVERIFY(!sqlite3_get_autocommit(QevSqlite::handle()));
        QVERIFY(tx.commit());
        QCOMPARE(AramaDb::sorgu("SELECT * FROM M_ITEMS WHERE LOGICALREF = 70").size(), size_t(1));
    }

    void yazimlarKopyayiIzler()
    {
        // Repository writes, raw statements and deletes all keep the copy in step.
        QCOMPARE(kopya(), beklenenKopya());
        QVERIFY(TrigramIndeksi::hepsiniGuncelle().ok()); // the fixture's own items
        QCOMPARE(bekleyenler(), 0);
        BllStokKarti stok;
        QVERIFY(stok.insertOrUpdate(Json{{"PK_ID", 3}, {"LOGICALREF", 3}, {"CODE", "IN-01"}, {"NAME", "Dut Reçeli"}})
                    .ok());
        QVERIFY(QevSqlite::exec("UPDATE M_ITEMS SET NAME = ? WHERE LOGICALREF = ?", {"KIRAZ", 4}));
        QVERIFY(QevSqlite::exec("UPDATE M_ITEMS SET PK_ID = 40 WHERE PK_ID = 4"));
        QVERIFY(QevSqlite::exec("DELETE FROM M_ITEMS WHERE LOGICALREF = ?", {7}));
        QVERIFY(QevSqlite::exec("INSERT INTO M_ITEMS (LOGICALREF, CODE, NAME) VALUES (9, 'Z', 'ZİL')"));
        QVERIFY(QevSqlite::exec("INSERT OR REPLACE INTO M_ITEMS (PK_ID, LOGICALREF, CODE, NAME) "
                                "SELECT PK_ID, LOGICALREF, CODE, 'IŞIKÇI' FROM M_ITEMS WHERE LOGICALREF = 2"));
        // The units: a barcode changed, a unit replaced whole, one deleted, one added.
        QVERIFY(QevSqlite::exec("UPDATE M_ITEM_UNIT SET UNIT_BARCODE = '5550001' WHERE UNIT_BARCODE = '8690001'"));
        QVERIFY(QevSqlite::exec("INSERT OR REPLACE INTO M_ITEM_UNIT (PK_ID, LOGICALREF, ITEMREF, UNITLINEREF, "
                                "CONVFACT1, CONVFACT2, UNIT_BARCODE) SELECT PK_ID, LOGICALREF, ITEMREF, UNITLINEREF, "
                                "1, 1, '5550002' FROM M_ITEM_UNIT WHERE UNIT_BARCODE = '8690002'"));
        QVERIFY(QevSqlite::exec("DELETE FROM M_ITEM_UNIT WHERE UNIT_BARCODE = '8690001K'"));
        // A long barcode shortened, another made long (their suffixes follow).
        QVERIFY(QevSqlite::exec("UPDATE M_ITEM_UNIT SET UNIT_BARCODE = '8690004' WHERE UNIT_BARCODE = '86900041234'"));
        QVERIFY(QevSqlite::exec("UPDATE M_ITEM_UNIT SET UNIT_BARCODE = '77000062222' WHERE UNIT_BARCODE = '7700006'"));
        QVERIFY(AramaDb::koy("M_ITEM_UNIT", Json{{"LOGICALREF", 901}, {"ITEMREF", 9}, {"UNITLINEREF", 1},
                                                  {"CONVFACT1", 1}, {"CONVFACT2", 1}, {"UNIT_BARCODE", "5550009"}}));
        // The writes only noted their rows; the search takes them into the indexes first.
        QCOMPARE(bekleyenler(), 12);
        QCOMPARE(ara(QStringLiteral("ışıkçı")), QStringList({"IS-02"}));
        QCOMPARE(bekleyenler(), 0);
        QCOMPARE(dizinleriDenetle(), QString());
        QCOMPARE(ara(QStringLiteral("555000")), QStringList({"IS-01", "IS-02", "Z"}));
        QCOMPARE(ara(QStringLiteral("869000")), QStringList({"B-86900041234", "IN-01", "KI-01", "ÇA-01"}));
        QCOMPARE(ara(QStringLiteral("86900041234")), QStringList({"B-86900041234", "ÇA-01"}));
        QCOMPARE(ara(QStringLiteral("77000062222")), QStringList({"ÇA-01"}));
        QCOMPARE(kopya(), beklenenKopya());
        QCOMPARE(kopya().size(), size_t(8));
        QCOMPARE(ara(QStringLiteral("incir")), QStringList());
        QCOMPARE(ara(QStringLiteral("dut")), QStringList({"IN-01"}));
        QCOMPARE(ara(QStringLiteral("kıraz")), QStringList({"KI-01"}));
        QCOMPARE(ara(QStringLiteral("öğrenci")), QStringList());
        QVERIFY(stok.deleteAll().ok());
        QVERIFY(kopya().empty());
        QCOMPARE(dizinleriDenetle(), QString());
    }

    void notlarIslemleBirlikteGeriAlinir()
    {
        // What a write noted goes with the write: rolled back, neither stays; committed,
        // both stay, and the next opening takes the noted rows in.
        QVERIFY(TrigramIndeksi::hepsiniGuncelle().ok()); // the fixture's own items
        {
            QevSqlite::Transaction tx;
            QVERIFY(QevSqlite::exec("UPDATE M_ITEMS SET NAME = 'ZEYTİN' WHERE LOGICALREF = 1"));
            QVERIFY(QevSqlite::exec("DELETE FROM M_ITEM_UNIT WHERE UNIT_BARCODE = '8690002'"));
            QCOMPARE(bekleyenler(), 2);
        }
        QCOMPARE(bekleyenler(), 0);
        QCOMPARE(ara(QStringLiteral("zeytin")), QStringList());
        QVERIFY(QevSqlite::exec("UPDATE M_ITEMS SET NAME = 'ZEYTİN' WHERE LOGICALREF = 1"));
        QVERIFY(QevSqlite::exec("UPDATE M_ITEMS SET NAME = 'ZEYTİNYAĞI' WHERE LOGICALREF = 1"));
        QVERIFY(QevSqlite::exec("DELETE FROM M_ITEM_UNIT WHERE UNIT_BARCODE = '8690002'"));
        QCOMPARE(bekleyenler(), 2);
        QevSqlite::closeDatabase();
        QVERIFY(QevSqlite::createAndOpenDatabase());
        QCOMPARE(bekleyenler(), 0);
        QCOMPARE(dizinleriDenetle(), QString());
        QCOMPARE(ara(QStringLiteral("zeytinyağı")), QStringList({"IS-01", "IS-01"})); // its two units
        QCOMPARE(ara(QStringLiteral("8690002"), secenek(false, false, true)), QStringList());
    }

    void geriAlinanAlmaNotlariGeriGetirir()
    {
        // Rows noted outside a transaction and taken into the indexes by a search inside
        // one that is rolled back are noted again: the next search takes them in anew.
        QVERIFY(TrigramIndeksi::hepsiniGuncelle().ok());
        QCOMPARE(ara(QStringLiteral("zeytin")), QStringList());
        QVERIFY(QevSqlite::exec("UPDATE M_ITEMS SET NAME = 'ZEYTİN' WHERE LOGICALREF = 2"));
        QVERIFY(QevSqlite::exec("UPDATE M_ITEM_UNIT SET UNIT_BARCODE = '5550002' WHERE UNIT_BARCODE = '8690002'"));
        const Json adi = secenek(true, false, false);
        {
            QevSqlite::Transaction tx;
            QCOMPARE(ara(QStringLiteral("zeytin"), adi), QStringList({"IS-02"}));
            QCOMPARE(bekleyenler(), 1); // the unit's, which the name search does not read
        }
        QCOMPARE(bekleyenler(), 2);
        QCOMPARE(ara(QStringLiteral("zeytin"), adi), QStringList({"IS-02"}));
        QCOMPARE(ara(QStringLiteral("5550002"), secenek(false, false, true)), QStringList({"IS-02"}));
        QCOMPARE(bekleyenler(), 0);
        QCOMPARE(dizinleriDenetle(), QString());
    }

    void indirmeKopyayiIzler()
    {
        // An item download: one item renamed, one added, each found by its new name only.
        RestDouble sv;
        QVERIFY(sv.isListening());
        QVERIFY(bekle(QevLocalStorage().storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(sv.baseUrl())}})));
        QVERIFY(bekle(QevLocalStorage().setLocalStorageString(QStringLiteral("token"), QStringLiteral("t"))));
        QVERIFY(AramaDb::personel(Json{{"ID", 7}, {"WAREHOUSE_REF", 0}}));
        const Json veri{
            {"SP_ITEMS_LIST_UPDATED", Json::array({Json{{"LOGICALREF", 4}, {"CODE", "KI-01"}, {"NAME", "İĞNE İPLİK"}}})},
            {"SP_ITEMS_LIST_NON_INTEGRATION",
             Json::array({Json{{"LOGICALREF", 50}, {"CODE", "ÜT-50"}, {"NAME", "ÜTÜ MASASI"}, {"NAME2", "Ütü örtüsü"}}})},
            {"SP_ITMUNITA_LIST_UPDATED", Json::array()},
            {"SP_ITMUNITA_LIST_NON_INTEGRATION",
             Json::array({Json{{"LOGICALREF", 5000}, {"ITEMREF", 50}, {"UNITLINEREF", 1}, {"CONVFACT1", 1},
                               {"CONVFACT2", 1}, {"UNIT_BARCODE", "8695000"}}})},
            {"SP_PRC_LIST_UPDATED", Json::array()},
            {"SP_PRC_LIST_NON_INTEGRATION", Json::array()},
        };
        sv.setDefault(QStringLiteral("/api/malzeme/StokKartlari"), RestReply::json(Json{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", veri}}));
        // The server takes the acknowledgement of the rows received.
        sv.setDefault(QStringLiteral("/api/Malzeme/StokJvrOperations"), RestReply::json(Json{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", nullptr}}));
        BllStokKarti stok;
        const DbStatus s = bekle(stok.stoKartiSunucudanGetir());
        QVERIFY2(s.ok(), qPrintable(s.error()));
        QCOMPARE(AramaDb::sorgu("SELECT NAME FROM M_ITEMS WHERE LOGICALREF = 4").front()["NAME"], Json("İĞNE İPLİK"));

        QCOMPARE(kopya(), beklenenKopya());
        // The download took the rows it wrote into the indexes itself.
        QCOMPARE(bekleyenler(), 0);
        QCOMPARE(dizinleriDenetle(), QString());
        QCOMPARE(ara(QStringLiteral("kırmızı")), QStringList());
        QCOMPARE(ara(QStringLiteral("iğne iplik")), QStringList({"KI-01"}));
        QCOMPARE(ara(QStringLiteral("ütü masası")), QStringList({"ÜT-50"}));
        QCOMPARE(ara(QStringLiteral("ÖRTÜ")), QStringList({"ÜT-50"}));
        QCOMPARE(ara(QStringLiteral("8695000"), secenek(false, false, true)), QStringList({"ÜT-50"}));
    }

    void eskiVeritabaniAcilinciaYukseltilir_data()
    {
        QTest::addColumn<QString>("once"); // what another program did to the file
        QTest::newRow("no copy (an older version)") << "DROP TABLE M_ITEMS_ARAMA";
        QTest::newRow("items added outside") << "INSERT INTO M_ITEMS (LOGICALREF, CODE, NAME) VALUES (60, 'IŞ-60', 'IŞIKLIK');"
                                        "INSERT INTO M_ITEM_UNIT (LOGICALREF, ITEMREF, UNITLINEREF, CONVFACT1, CONVFACT2) "
                                        "VALUES (6000, 60, 1, 1, 1)";
        QTest::newRow("items deleted outside") << "DELETE FROM M_ITEMS WHERE LOGICALREF IN (1, 2)";
        QTest::newRow("no indexes (an older version)")
            << "DROP TABLE M_ITEMS_ARAMA_DIZIN; DROP TABLE M_ITEM_UNIT_ARAMA; DROP TABLE M_CLCARD_ARAMA";
    }
    void eskiVeritabaniAcilinciaYukseltilir()
    {
        QFETCH(QString, once);
        const QString yol = QevSqlite::databasePath();
        QevSqlite::closeDatabase();
        QVERIFY(disaridanYaz(yol, once.toUtf8().constData()));
        // The other program sees no trigger and no folding function of ours.
        QVERIFY(disaridanYaz(yol, "UPDATE M_ITEMS SET NAME = NAME WHERE LOGICALREF = 3"));

        QVERIFY(QevSqlite::createAndOpenDatabase());
        QVERIFY(StokAramaTablosu::dizinHazir());
        QCOMPARE(kopya(), beklenenKopya());
        QCOMPARE(dizinleriDenetle(), QString());
        QCOMPARE(ara(QStringLiteral("ışık"), secenek(true, false, false)),
                 once.contains("DELETE") ? QStringList({"IS-01"})
                 : once.contains("INSERT") ? QStringList({"IS-01", "IS-01", "IS-01", "IS-02", "IŞ-60"})
                                           : QStringList({"IS-01", "IS-01", "IS-01", "IS-02"}));
    }

    // Opened at start-up, an older file leaves its copy and indexes to a worker after the
    // first screen: until then the search reads the plain statements, with the same rows;
    // then the copy and indexes are in step, with the same rows again, and the progress
    // has been told.
    void eskiDosyaIlkEkrandanSonraKurulur_data() { eskiVeritabaniAcilinciaYukseltilir_data(); }
    void eskiDosyaIlkEkrandanSonraKurulur()
    {
        QFETCH(QString, once);
        const QString yol = QevSqlite::databasePath();
        QevSqlite::closeDatabase();
        QVERIFY(disaridanYaz(yol, once.toUtf8().constData()));
        AramaDizinleri::ertele(true);
        const bool acildi = QevSqlite::createAndOpenDatabase().ok();
        AramaDizinleri::ertele(false);
        QVERIFY(acildi);
        QVERIFY(AramaDizinleri::bekleyenVar());
        QVERIFY(!StokAramaTablosu::dizinHazir());
        const QStringList beklenen = once.contains("DELETE") ? QStringList({"IS-01"})
                                     : once.contains("INSERT") ? QStringList({"IS-01", "IS-01", "IS-01", "IS-02", "IŞ-60"})
                                                               : QStringList({"IS-01", "IS-01", "IS-01", "IS-02"});
        QCOMPARE(ara(QStringLiteral("ışık"), secenek(true, false, false)), beklenen);
        QCOMPARE(ara(QStringLiteral("8690002"), secenek(false, false, true)),
                 once.contains("DELETE") ? QStringList() : QStringList({"IS-02"}));

        QSignalSpy ilerleme(&AramaDizinleri::ortak(), &AramaDizinleri::ilerleme);
        QVERIFY(bekle(AramaDizinleri::baslat()));
        QVERIFY(!AramaDizinleri::bekleyenVar());
        QVERIFY(StokAramaTablosu::dizinHazir());
        QCOMPARE(kopya(), beklenenKopya());
        QCOMPARE(dizinleriDenetle(), QString());
        QCOMPARE(bekleyenler(), 0);
        QCOMPARE(ara(QStringLiteral("ışık"), secenek(true, false, false)), beklenen);
        QVERIFY(ilerleme.count() >= 2);
        const int toplam = ilerleme.first().at(1).toInt();
        QCOMPARE(ilerleme.first().at(0).toInt(), 0);
        QCOMPARE(ilerleme.last().at(0).toInt(), toplam);
        QCOMPARE(ilerleme.count(), toplam + 1);
    }

    // A making anew that fails keeps the old state whole and out of use, says so once,
    // and the search goes on reading the plain statements.
    void kurulamayanDizinKullanilmaz()
    {
        const QString yol = QevSqlite::databasePath();
        QevSqlite::closeDatabase();
        QVERIFY(disaridanYaz(yol, "INSERT INTO M_ITEMS (LOGICALREF, CODE, NAME) VALUES (60, 'IŞ-60', 'IŞIKLIK');"
                                  "INSERT INTO M_ITEM_UNIT (LOGICALREF, ITEMREF, UNITLINEREF, CONVFACT1, CONVFACT2) "
                                  "VALUES (6000, 60, 1, 1, 1);"
                                  "CREATE TRIGGER RET BEFORE INSERT ON M_ITEMS_ARAMA BEGIN SELECT RAISE(ABORT, 'ret'); END"));
        AramaDizinleri::ertele(true);
        const bool acildi = QevSqlite::createAndOpenDatabase().ok();
        AramaDizinleri::ertele(false);
        QVERIFY(acildi);
        const Rows once = kopya();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Arama dizini yeniden kurulamadı.*M_ITEMS_ARAMA.*ret"));
        QVERIFY(!bekle(AramaDizinleri::baslat()));
        QVERIFY(AramaDizinleri::bekliyor(StokAramaTablosu::tablo));
        QVERIFY(!StokAramaTablosu::hazir());
        QCOMPARE(kopya(), once);
        QCOMPARE(ara(QStringLiteral("ışık"), secenek(true, false, false)),
                 QStringList({"IS-01", "IS-01", "IS-01", "IS-02", "IŞ-60"}));
    }

    void sifirlamaKopyayiDaSiler()
    {
        // The reset drops the copy with the items; the schema made again has both, empty.
        QVERIFY(QevSqlite::sifirlanacakTablolariSil());
        QVERIFY(!QevSqlite::tableExists("M_ITEMS_ARAMA").value());
        QVERIFY(!StokAramaTablosu::hazir());
        for (const char *t : {"M_ITEMS_ARAMA_DIZIN", "M_ITEM_UNIT_ARAMA", "M_CLCARD_ARAMA"})
            QVERIFY2(!QevSqlite::tableExists(t).value(), t);
        QVERIFY(QevSqlite::createAndOpenDatabase());
        QVERIFY(bekle(BllViewStokKarti().createStokKartiView(true)));
        QVERIFY(StokAramaTablosu::hazir());
        QVERIFY(kopya().empty());
        QVERIFY(AramaDb::birim(1, "ADET", 1));
        QVERIFY(AramaDb::urun(1, {{"CODE", "IS-01"}, {"NAME", "IŞIK"}}, {{1, "1"}}));
        QCOMPARE(ara(QStringLiteral("ışık")), QStringList({"IS-01"}));
        QCOMPARE(dizinleriDenetle(), QString());
    }

    void kopyaYoksaGorunumdenArar()
    {
        // Without the copy ready (a trigger gone) the search folds the view and finds the same.
        QVERIFY(QevSqlite::exec("DROP TRIGGER temp.M_ITEMS_ARAMA_EKLE"));
        QVERIFY(!StokAramaTablosu::hazir());
        QCOMPARE(ara(QStringLiteral("ışık")), QStringList({"IS-01", "IS-01", "IS-01", "IS-02"}));
    }
};

QEV_TEST_CLASS(StokAramaTablosuTest)
#include "stokaramatablosutest.moc"
