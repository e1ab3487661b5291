/*
 * Checks the data that the loading tasks put into shared state from the firm, currency, user and
 * page tables, and the record classes for banks, currencies and collections. In the first class a
 * test inserts rows, runs a task and reads the result from Static or Yetki. The firm has to be
 * loaded before the currency list, because its local and reporting currency types decide which
 * rows the list's first and last entries are made from. The second class works on records and
 * table texts alone.
 */
#include "business/blldovizcins.h"
#include "business/bllfirma.h"
#include "business/bllkullanici.h"
#include "classes/qevalansifreleyici.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "classes/sync.h"
#include "classes/yetki.h"
#include "models/m_bank.h"
#include "models/m_bank_acc.h"
#include "models/m_collection_payment.h"
#include "models/m_currency_type.h"
#include "models/m_firma.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "settingsfixture.h"

#include <QTest>
#include <memory>

namespace {
// Gives a marker for anything that is not a string, so a null or a number fails a comparison with
// real text instead of throwing.
QString dovizMetni(const Json &j) { return j.is_string() ? toQString(j.get<std::string>()) : QStringLiteral("<null>"); }

// The code serves as the name too, and each row is stored as active, so an Aktif of 0 seen in the
// list was set while the list was built.
Json currencyRow(int pk, int id, int tip, const char *kisaltma, const char *kodu, const char *simge, double kur)
{
    return Json{{"PK_ID", pk},          {"ID", id},          {"DovizAdi", kodu}, {"DovizKisaltma", kisaltma},
                {"DovizSimge", simge}, {"DovizKodu", kodu}, {"DovizTipi", tip}, {"EfektifSatis", kur},
                {"Aktif", 1},           {"VarsayilanDovizTipi", 0}};
}
} // namespace

// The company, the currency list and the local currency, the deciphered users and the
// database preparation, on a real database.
class DovizFirmaTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        Json d = testDeployment();
        // usersAreDeciphered builds its cipher from the same 32 characters. The two have to change
        // together, or the stored names would not decipher.
        d["CIHAZ_SIFRELEME_ANAHTARI"] = "TESTONLYdeviceCipherKey32chars!!";
        writeDeployment(d);
        QVERIFY(QevSqlite::createAndOpenDatabase());
    }
    void cleanup() { env.reset(); }

    void currencyListWithoutStoredRows()
    {
        QVERIFY(runTask(BllDovizCins().dovizListesiDoldurStatic()));
        const Json &l = Static::dovizListesi();
        // Even with an empty table the list has its two built entries, the local currency first
        // and the reporting currency last.
        QCOMPARE(int(l.size()), 2);
        const Json &yerel = l[0], &rapor = l[1];
        QCOMPARE(int(yerel.size()), 26);
        QCOMPARE(dovizMetni(yerel["DovizAdi"]), QStringLiteral("Yerel Para Birimi"));
        QCOMPARE(yerel["DovizTipi"], Json(0));
        QCOMPARE(yerel["Aktif"], Json(1));
        QCOMPARE(yerel["EfektifSatis"], Json(1.0));
        // A JSON 1 and a JSON 1.0 compare equal, so the number's type has to be checked apart from
        // its value.
        QVERIFY(yerel["EfektifSatis"].is_number_float());
        QCOMPARE(dovizMetni(yerel["DovizKisaltma"]), QStringLiteral("TL"));
        QCOMPARE(dovizMetni(yerel["DovizKodu"]), QStringLiteral("TRY"));
        QCOMPARE(dovizMetni(yerel["DovizSimge"]), QStringLiteral("₺"));
        QCOMPARE(yerel["PK_ID"], Json(-1));
        QCOMPARE(yerel["ID"], Json(-1));
        QVERIFY(yerel["IslemTarihi"].is_string());
        QVERIFY(yerel["DovizAlisForex"].is_null());
        QCOMPARE(dovizMetni(rapor["DovizAdi"]), QStringLiteral("Raporlama Dövizi"));
        QCOMPARE(rapor["DovizTipi"], Json(-1));
        QCOMPARE(rapor["Aktif"], Json(1));
        QCOMPARE(rapor["EfektifSatis"], Json(1.0));
        QCOMPARE(dovizMetni(rapor["DovizKisaltma"]), QStringLiteral("RDP(TL)"));
        QCOMPARE(dovizMetni(rapor["DovizKodu"]), QStringLiteral("RDP(TL)"));
        QCOMPARE(dovizMetni(rapor["DovizSimge"]), QStringLiteral("TL"));
        QCOMPARE(Static::yerelParaBirimiDovizObje().toJson(), yerel);
    }

    void currencyListTakesItsEntriesFromTheFirmsCurrencies()
    {
        BllDovizCins repo;
        QVERIFY(repo.insertOrUpdate(currencyRow(1, 11, 1, "USD", "USD", "$", 35.5)));
        QVERIFY(repo.insertOrUpdate(currencyRow(2, 12, 160, "TL", "TRY", "TL", 1.0)));
        QVERIFY(repo.insertOrUpdate(currencyRow(3, 13, 20, "EUR", "EUR", "€", 38.25)));
        QVERIFY(repo.insertOrUpdate(currencyRow(4, 14, 160, "TL2", "TRY2", "x", 1.0)));
        // The firm's currency types must be set before the list is built. Two rows have type 160,
        // so the checks below also show which of them is used.
        runTask(BllFirma().firmaBilgileriAyarla()); // no firm row: local 160, reporting 1
        QVERIFY(runTask(repo.dovizListesiDoldurStatic()));

        const Json &l = Static::dovizListesi();
        QStringList codes;
        for (const Json &e : l)
            codes << dovizMetni(e["DovizKodu"]);
        // The four rows keep their stored order between the two built entries: the leading TRY
        // comes from row 2, of type 160, and RDP(USD) from row 1, of type 1.
        QCOMPARE(codes, (QStringList{"TRY", "USD", "TRY", "EUR", "TRY2", "RDP(USD)"}));
        // The first lira row is shown with the lira sign and no longer counts as active.
        QCOMPARE(dovizMetni(l[2]["DovizSimge"]), QStringLiteral("₺"));
        QCOMPARE(l[2]["Aktif"], Json(0));
        // Row 4 also has type 160, yet it stays active and keeps its symbol: the change stops at
        // the first match.
        QCOMPARE(l[4]["Aktif"], Json(1));
        QCOMPARE(dovizMetni(l[4]["DovizSimge"]), QStringLiteral("x"));
        // The rows are in the record's JSON form, without the common columns.
        QCOMPARE(int(l[1].size()), 26);
        QVERIFY(!l[1].contains("IS_SYNC"));
        QCOMPARE(l[1]["EfektifSatis"], Json(35.5));
        // The local entry takes the lira row's texts as they are but for its symbol, which is
        // always the lira's sign; the reporting entry wraps USD.
        QCOMPARE(dovizMetni(l[0]["DovizSimge"]), QStringLiteral("₺"));
        QCOMPARE(dovizMetni(l[0]["DovizAdi"]), QStringLiteral("Yerel Para Birimi"));
        QCOMPARE(dovizMetni(l[5]["DovizKisaltma"]), QStringLiteral("RDP(USD)"));
        QCOMPARE(dovizMetni(l[5]["DovizSimge"]), QStringLiteral("$"));
        // The table is not changed.
        auto stored = repo.getAll();
        QCOMPARE(dovizMetni((*stored)[1]["DovizSimge"]), QStringLiteral("TL"));
        QCOMPARE((*stored)[1]["Aktif"], Json(1));
    }

    void firmsOwnCurrencyTypesChooseTheSources()
    {
        BllDovizCins repo;
        QVERIFY(repo.insertOrUpdate(currencyRow(1, 11, 1, "USD", "USD", "$", 35.5)));
        QVERIFY(repo.insertOrUpdate(currencyRow(3, 13, 20, "EUR", "EUR", "€", 38.25)));
        // LOCALCTYP 20 picks the euro row as the local currency in place of type 160, and
        // FIRMREPCURR 1 names the dollar row for reporting. With a local currency other than the
        // lira, the local entry keeps the row's own symbol.
        QVERIFY(BllFirma().insertOrUpdate(Json{{"LOGICALREF", 1}, {"NAME", "Deneme A.Ş."}, {"LOCALCTYP", 20}, {"FIRMREPCURR", 1}}));
        runTask(BllFirma().firmaBilgileriAyarla());
        QCOMPARE(dovizMetni(Static::firma().toJson()["NAME"]), QStringLiteral("Deneme A.Ş."));
        QVERIFY(runTask(repo.dovizListesiDoldurStatic()));
        QCOMPARE(dovizMetni(Static::dovizListesi()[0]["DovizKodu"]), QStringLiteral("EUR"));
        QCOMPARE(dovizMetni(Static::dovizListesi()[0]["DovizSimge"]), QStringLiteral("€"));
        QCOMPARE(dovizMetni(Static::yerelParaBirimiDovizObje().toJson()["DovizKisaltma"]), QStringLiteral("EUR"));
    }

    void emptyFirmTableGivesTheDefaultName()
    {
        runTask(BllFirma().firmaBilgileriAyarla());
        const Json f = Static::firma().toJson();
        // With no firm row a record is still made. Its name is filled in, while TITLE and
        // LOGICALREF stay null rather than empty or zero.
        QCOMPARE(dovizMetni(f["NAME"]), BllFirma::varsayilanFirmaAdi());
        QVERIFY(f["TITLE"].is_null());
        QVERIFY(f["LOGICALREF"].is_null());
        QCOMPARE(f["IS_SYNC"], Json(0));
    }

    void usersAreDeciphered()
    {
        const QevAlanSifreleyici cihaz("TESTONLYdeviceCipherKey32chars!!", QByteArray(16, '\0'));
        // Vectors made with the standard AES-256-CTR tool: a peer enciphers the same way.
        QCOMPARE(cihaz.sifrele(QStringLiteral("Ayşe Yılmaz")), QStringLiteral("R1ddogowBVoNzxNESKgf1Q=="));
        // This text fills one 16-byte block exactly, and its 44 base64 characters stand for 32
        // bytes, so a whole block of padding is added. The 13 UTF-8 bytes of the first vector come
        // out as 16.
        QCOMPARE(cihaz.sifrele(QStringLiteral("1234567890abcdef")),
                 QStringLiteral("NxyrCVoma6aFkx9HUc95sGgG4a2rKjKWBZ70/mP9IuQ="));
        // An empty text does not come back empty but as one blank, the same value a missing
        // password gets below.
        QCOMPARE(cihaz.sifrecoz(cihaz.sifrele(QString())), QStringLiteral(" "));

        BllKullanici users;
        QVERIFY(users.insertOrUpdate(Json{{"ID", 1},
                                          {"DEFINITION_", "R1ddogowBVoNzxNESKgf1Q=="},
                                          {"CLIENT_NAME", toStd(cihaz.sifrele("Ayşe"))},
                                          {"SLSMAN_USERNAME", toStd(cihaz.sifrele("ayse"))},
                                          {"SLSMAN_PASSWORD", toStd(cihaz.sifrele("Gizli-1"))}}));
        QVERIFY(users.insertOrUpdate(Json{{"ID", 2}, {"SLSMAN_USERNAME", "acikad"}}));
        QVERIFY(runTask(users.kullanicilarinSifresiniCoz()));
        const Json &l = Static::sifresiCozulmusKullaniciListesi();
        QCOMPARE(int(l.size()), 2);
        QCOMPARE(dovizMetni(l[0]["DEFINITION_"]), QStringLiteral("Ayşe Yılmaz"));
        QCOMPARE(dovizMetni(l[0]["CLIENT_NAME"]), QStringLiteral("Ayşe"));
        QCOMPARE(dovizMetni(l[0]["SLSMAN_USERNAME"]), QStringLiteral("ayse"));
        QCOMPARE(dovizMetni(l[0]["SLSMAN_PASSWORD"]), QStringLiteral("Gizli-1"));
        QCOMPARE(dovizMetni(l[1]["SLSMAN_USERNAME"]), QStringLiteral("acikad")); // not base64: unchanged
        QCOMPARE(dovizMetni(l[1]["SLSMAN_PASSWORD"]), QStringLiteral(" "));      // missing: one blank, never ""
        // The table keeps the cipher dovizMetni.
        QCOMPARE(dovizMetni((*users.getAll())[0]["SLSMAN_PASSWORD"]), cihaz.sifrele("Gizli-1"));
    }

    void preparingTheDatabaseLoadsSettingsFirmAndPages()
    {
        // A page left in memory shows whether a run touches the pages: without an M_PAGE row the
        // old array has to stay.
        Yetki::sayfalar() = Json::array({Json{{"PAGE_COMPONENT", "Eski"}}});
        QVERIFY(runTask(Sync().veritabaniHazirla(false)));
        QCOMPARE(Yetki::sayfalar(), Json::array({Json{{"PAGE_COMPONENT", "Eski"}}})); // no M_PAGE row
        QCOMPARE(dovizMetni(Static::firma().toJson()["NAME"]), BllFirma::varsayilanFirmaAdi());

        const Json pages = Json::array({Json{{"PAGE_COMPONENT", "FaturalarPage"}, {"CULTURE", "tr-TR"}, {"C_ACCESS", true}}});
        // The pages are stored as JSON text inside a column, so the load has to parse them before
        // they can equal the array.
        QVERIFY(BaseRepository("M_PAGE").insertOrUpdate(Json{{"PAGES_JSON", pages.dump()}}));
        QVERIFY(BaseRepository("M_SETTINGS").insertOrUpdate(Json{{"JSON_VALUE", "{\"LIST_AMOUNT\":25}"}}));
        QVERIFY(runTask(Sync().veritabaniHazirla(true)));
        QCOMPARE(Yetki::sayfalar(), pages);
        QCOMPARE(Static::ayarlarJson()["LIST_AMOUNT"], Json(25));
    }
};

// The bank, currency and collection records and their tables.
class BankaDovizKayitTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;

private Q_SLOTS:
    // No deployment is written and no database is opened here, so a test that needs stored rows
    // belongs in the class above.
    void init() { env = std::make_unique<QevTestEnvironment>(); }
    void cleanup() { env.reset(); }

    void tableTexts()
    {
        auto endsWith = [](const std::string &s, const std::string &tail) {
            // The size test comes first: for a tail longer than the text the subtraction would
            // wrap round to a huge position and compare would throw.
            return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
        };
        // Searching backwards from position 0 can match at the start alone, so this is a prefix
        // test. The text ends in a comma and has no closing bracket, so more has to be appended
        // before SQLite can run it.
        QVERIFY(M_BANK_ACC::TableQuery().rfind("CREATE TABLE IF NOT EXISTS M_BANK_ACC (PK_ID INTEGER PRIMARY KEY ASC,LOGICALREF INTEGER,CARDTYPE smallint,", 0) == 0);
        QVERIFY(endsWith(M_BANK_ACC::TableQuery(), "CAPIBLOCK_MODIFIEDMIN smallint,CAPIBLOCK_MODIFIEDSEC smallint,"));
        QVERIFY(M_BANK::TableQuery().rfind("CREATE TABLE IF NOT EXISTS M_BANK (PK_ID INTEGER PRIMARY KEY ASC,LOGICALREF INTEGER,ACTIVE smallint,", 0) == 0);
        QVERIFY(endsWith(M_BANK::TableQuery(), "CAPIBLOCK_MODIFIEDSEC smallint,"));
        QVERIFY(endsWith(M_CURRENCY_TYPE::TableQuery(), "OzelAlan2 text,OzelAlan3 text,"));
        QVERIFY(M_CURRENCY_TYPE::TableQuery().find("ID integer,DovizAdi text,") != std::string::npos);
        QVERIFY(M_COLLECTION_PAYMENT::TableQuery().rfind(
                    "CREATE TABLE IF NOT EXISTS M_COLLECTION_PAYMENT (PK_ID INTEGER PRIMARY KEY ASC,CP_TYPE integer,FICHE_NO text,CLCARD_ID integer,STATUS integer,", 0) == 0);
        QVERIFY(endsWith(M_COLLECTION_PAYMENT::TableQuery(), "INVOICE_FICHE_NO TEXT,CEK_SENET_BILGISI_JSON TEXT,EK_BILGI_JSON TEXT,"));
        QVERIFY(M_BANK::schema().fields().empty());
    }

    void constructorRecordsWrite()
    {
        const Json c = M_CURRENCY_TYPE().toJson();
        QCOMPARE(int(c.size()), 26);
        QCOMPARE(c["PK_ID"], Json(-1));
        QCOMPARE(c["ID"], Json(-1));
        QCOMPARE(c["Aktif"], Json(0));
        QCOMPARE(c["VarsayilanDovizTipi"], Json(0));
        QCOMPARE(c["EsitlemeSaglandi"], Json(0));
        QVERIFY(c["SonGuncellenme"].is_string() && c["IslemTarihi"].is_string() && c["SonGuncellenmeEntegrasyon"].is_string());
        QVERIFY(c["DovizKodu"].is_null());
        // The JSON keeps its keys in a fixed order, so the last one can be checked. The table text
        // ends with the same column.
        QCOMPARE((--c.end()).key(), std::string("OzelAlan3"));

        const Json a = M_BANK_ACC().toJson();
        QCOMPARE(int(a.size()), 62);
        QCOMPARE(a["IS_SYNC"], Json(0));
        QVERIFY(a["CREATED_DATE"].is_string() && a["LOGICALREF"].is_null());

        const Json p = M_COLLECTION_PAYMENT().toJson(), q = M_COLLECTION_PAYMENT().toJson();
        QCOMPARE(int(p.size()), 27);
        // STATUS stands last here although it is the fifth column of the table, so the JSON order
        // cannot be told from the column order.
        QCOMPARE((--p.end()).key(), std::string("STATUS"));
        QCOMPARE(p["STATUS"], Json(1));
        QCOMPARE(p["IS_SYNC"], Json(0));
        QCOMPARE(int(p["SPEC_FIELD3"].get<std::string>().size()), 36);
        QVERIFY(p["SPEC_FIELD3"] != q["SPEC_FIELD3"]);
        QStringList order;
        for (auto it = p.begin(); it != p.end(); ++it)
            order << toQString(it.key());
        QCOMPARE(order.mid(10, 6), (QStringList{"BANK_REF", "EXPIRY_DATE", "SALESMAN_REF", "INVOICE_FICHE_NO", "BRANCH", "DEPARTMENT"}));
    }

    void currencyReader_data()
    {
        QTest::addColumn<QString>("map");
        QTest::addColumn<bool>("ok");
        // PK_ID and ID must both be there, and a null does not count. Types are checked strictly:
        // 1.0 is refused under an integer and the text "35" under a real. Common columns such as
        // IS_SYNC, which are not part of the record, do not make the read fail.
        QTest::newRow("keys only") << "{\"PK_ID\":3,\"ID\":7}" << true;
        QTest::newRow("no ID") << "{\"PK_ID\":3}" << false;
        QTest::newRow("null PK_ID") << "{\"PK_ID\":null,\"ID\":7}" << false;
        QTest::newRow("server's boolean Aktif") << "{\"PK_ID\":3,\"ID\":7,\"Aktif\":true}" << false;
        QTest::newRow("real under an integer") << "{\"PK_ID\":3,\"ID\":7,\"DovizTipi\":1.0}" << false;
        QTest::newRow("text under a real") << "{\"PK_ID\":3,\"ID\":7,\"EfektifSatis\":\"35\"}" << false;
        QTest::newRow("bad date") << "{\"PK_ID\":3,\"ID\":7,\"IslemTarihi\":\"dün\"}" << false;
        QTest::newRow("row with common columns") << "{\"PK_ID\":3,\"ID\":7,\"IS_SYNC\":0,\"SPEC_FIELD1\":null}" << true;
    }

    void currencyReader()
    {
        QFETCH(QString, map);
        QFETCH(bool, ok);
        auto r = M_CURRENCY_TYPE::fromJson(Json::parse(toStd(map)));
        QCOMPARE(r.ok(), ok);
        if (ok) {
            QCOMPARE(r->get("ID"), Json(7));
            QVERIFY(r->get("Aktif").is_null()); // no constructor default survives a read
        }
    }

    void readersRoundTrip()
    {
        // The reader does widen an integer under a real field: 35 becomes 35.0, though
        // currencyReader shows the reverse, 1.0 under an integer, being refused.
        auto c = M_CURRENCY_TYPE::fromJson(Json{{"PK_ID", 1}, {"ID", 2}, {"EfektifSatis", 35}});
        QVERIFY(c);
        QVERIFY(c->get("EfektifSatis").is_number_float());
        QCOMPARE(c->get("EfektifSatis").get<double>(), 35.0);
        M_CURRENCY_TYPE fresh;
        // A new record already carries -1 as its PK_ID and ID, so it meets the reader's demand for
        // both keys.
        QCOMPARE(*M_CURRENCY_TYPE::fromJson(fresh.toJson()), fresh);
        M_BANK_ACC acc;
        acc.set("LOGICALREF", 5);
        acc.set("SPECODE", "POS");
        acc.set("CHECKLIMIT", 10);
        auto back = M_BANK_ACC::fromJson(acc.toJson());
        QVERIFY(back);
        QCOMPARE(*back, acc);
        QVERIFY(!M_BANK_ACC::fromJson(Json{{"BANKREF", "3"}}));
    }
};

QEV_TEST_CLASS(DovizFirmaTest)
QEV_TEST_CLASS(BankaDovizKayitTest)
#include "dovizfirmatest.moc"
