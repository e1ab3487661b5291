// The incremental download of customers and items against the REST double: what is
// stored, skipped and acknowledged, the order of the writes, chunked look-ups and what a
// failure leaves behind.
#include "business/artimliindirme.h"
#include "business/bllcarikart.h"
#include "business/bllstokkarti.h"
#include "classes/stokaramatablosu.h"
#include "classes/trigramindeksi.h"
#include "downloadfixture.h"
#include "qevtestregistry.h"

#include <QTimer>
#include <sqlite3.h>

using namespace std::chrono_literals;

namespace {

// Against a table that holds keys 1 and 2, this reply covers four cases: 2 is updated, 9 is an
// update with no stored row, 1 is offered as new but already stored, and 3 is really new.
Json musteriYaniti()
{
    return Json{
        {"SP_CLCARD_LIST_UPDATED",
         Json::array({Json{{"LOGICALREF", 2}, {"CODE", "YENI2"}, {"TABLODA_YOK", "x"}},
                      Json{{"LOGICALREF", 9}, {"CODE", "YOK9"}}})},
        {"SP_CLCARD_LIST_NON_INTEGRATION",
         Json::array({Json{{"LOGICALREF", 1}, {"CODE", "SUNUCU1"}},
                      // two escaped texts in one row: both must reach the table intact
                      Json{{"CODE", "YENI3"}, {"LOGICALREF", 3}, {"DEFINITION_", "Üç \"tırnak\""},
                           {"TELNRS1", "a\\b\tc"}, {"DEBIT", 12.5}, {"ACTIVE", 0}}})},
    };
}

// A missing, null or non-text column gives the marker "<yok>", so a wrong row shows up as a failed
// comparison instead of an exception.
std::string metin(const Json &row, const char *alan)
{
    auto it = row.find(alan);
    return it != row.end() && it->is_string() ? it->get<std::string>() : std::string("<yok>");
}

// (operation, table) of every row the database writes while it is recorded.
struct YazimKaydi
{
    // Filled at the moment a row is written, so rows that are rolled back later are in here too.
    std::vector<std::pair<int, std::string>> yazimlar;
    // Optional extra step for a test, run inside the SQLite hook while the writing statement is
    // still active. It must not use the connection itself; it may only plan work for later.
    std::function<void(int, const std::string &)> ek;
    static void kanca(void *p, int op, const char *, const char *table, sqlite3_int64)
    {
        auto *k = static_cast<YazimKaydi *>(p);
        k->yazimlar.emplace_back(op, table);
        if (k->ek)
            k->ek(op, table);
    }
    // A connection has one update hook, so a second recorder would replace the first. SQLite keeps
    // the address of this object, which therefore must stay where it is while recording.
    YazimKaydi() { sqlite3_update_hook(QevSqlite::handle(), &YazimKaydi::kanca, this); }
    // Takes the hook away before the object goes; otherwise the next write would call kanca with a
    // dangling pointer.
    ~YazimKaydi() { sqlite3_update_hook(QevSqlite::handle(), nullptr, nullptr); }
};

} // namespace

// Runs the customer and item downloads against scripted server replies. Each test seeds tables
// through the shared environment o, sets the reply for a path, lets calistir wait for the download
// to end, and then compares the rows left in the tables with the requests the server received. Qt
// runs init and cleanup around each data row, so replies and tables are set up anew for every
// case. Where order or interference matters, YazimKaydi records the writes, or a timer writes to
// another table while the download runs.
class ArtimliIndirmeTest : public QObject
{
    Q_OBJECT

    IndirmeOrtami o;

private slots:
    void init()
    {
        QVERIFY(o.ac());
        // The server takes every acknowledgement unless a test says otherwise.
        for (const char *onay : {"/Musteri/CariJvrOperations", "/Malzeme/StokJvrOperations"})
            o.cevapla(onay, 1, nullptr);
    }
    void cleanup()
    {
        // The slice length is set on the class, not on an object, so a test that chose 0ms would
        // pass it on to the next one. Resetting here also covers tests that end early on a failed
        // check.
        ArtimliIndirme::setDilim(25ms);
        o.kapat();
    }

    // Result codes 1, 2 and 90 let the rows through; 99 makes the call fail.
    void musteriKartlari_data()
    {
        QTest::addColumn<int>("sonuc");
        QTest::addColumn<bool>("islenir");
        QTest::newRow("1") << 1 << true;
        QTest::newRow("2 uyarı") << 2 << true;
        QTest::newRow("90") << 90 << true;
        QTest::newRow("99") << 99 << false;
    }
    void musteriKartlari()
    {
        QFETCH(int, sonuc);
        QFETCH(bool, islenir);
        // Keys 1 and 2 are stored beforehand so that the reply meets both known and unknown keys
        // in each of its two lists.
        QVERIFY(o.yaz("M_CLCARD", {{"LOGICALREF", 1}, {"CODE", "ESKI1"}}));
        QVERIFY(o.yaz("M_CLCARD", {{"LOGICALREF", 2}, {"CODE", "ESKI2"}}));
        o.cevapla("/Musteri/Cariler", sonuc, musteriYaniti());
        o.cevapla("/Musteri/CariJvrOperations", 1, nullptr);

        BllCariKart kart;
        const DbStatus s = calistir(kart.cariKartSunucudanGetir());
        // A failed call stores nothing and is reported, so a run stops there.
        QVERIFY2(s.ok() == islenir, qPrintable(s.error()));

        const auto istek = o.istekler("/Musteri/Cariler");
        QCOMPARE(istek.size(), 1);
        QCOMPARE(istek[0].method, QByteArray("POST"));
        QCOMPARE(istek[0].fieldNames(), QStringList{"specode_2"});
        QCOMPARE(istek[0].field("specode_2"), QString());

        const Rows rows = o.oku("select LOGICALREF, CODE, DEFINITION_, TELNRS1, DEBIT from M_CLCARD order by LOGICALREF");
        const auto onay = o.istekler("/Musteri/CariJvrOperations");
        // On a refused call the reply still carries full lists, so the two old rows and the absent
        // acknowledgement show that the lists were not used.
        if (!islenir) {
            QCOMPARE(rows.size(), size_t(2));
            QCOMPARE(metin(rows[1], "CODE"), std::string("ESKI2"));
            QCOMPARE(onay.size(), 0);
            return;
        }
        // Three rows: the seeded 1 and 2 plus the new 3. Key 9 came as an update without a stored
        // row, and an update does not insert.
        QCOMPARE(rows.size(), size_t(3));
        QCOMPARE(metin(rows[0], "CODE"), std::string("ESKI1")); // stored before: kept as it was
        QCOMPARE(metin(rows[1], "CODE"), std::string("YENI2"));
        QCOMPARE(rows[2].at("LOGICALREF"), Json(3));
        QCOMPARE(metin(rows[2], "DEFINITION_"), std::string("Üç \"tırnak\""));
        QCOMPARE(metin(rows[2], "TELNRS1"), std::string("a\\b\tc"));
        QCOMPARE(rows[2].at("DEBIT"), Json(12.5));
        QCOMPARE(onay.size(), 1);
        QCOMPARE(onay[0].method, QByteArray("POST"));
        QCOMPARE(onay[0].fieldNames(), QStringList({"jvr_add_clcards", "jvr_update_clcards"}));
        // The acknowledgement names the keys received, not the rows written: 1 was skipped and 9
        // matched nothing, yet both are listed.
        QCOMPARE(onay[0].field("jvr_add_clcards"), QStringLiteral("[1,3]"));
        QCOMPARE(onay[0].field("jvr_update_clcards"), QStringLiteral("[2,9]"));
    }

    // The same reply twice (a lost acknowledgement) duplicates nothing and is
    // acknowledged again.
    void ayniYanitIkiKez()
    {
        o.cevapla("/Musteri/Cariler", 1, musteriYaniti());
        BllCariKart kart;
        QVERIFY(calistir(kart.cariKartSunucudanGetir()).ok());
        QVERIFY(calistir(kart.cariKartSunucudanGetir()).ok());
        // The table starts empty, so the first run inserts 1 and 3 while the updates for 2 and 9
        // match nothing. The second run finds 1 and 3 stored and adds no row.
        QCOMPARE(o.say("M_CLCARD"), qint64(2));
        QCOMPARE(o.istekler("/Musteri/CariJvrOperations").size(), 2);
    }

    void bozukYanit_data()
    {
        // Each case takes the valid reply and breaks one rule of its shape, so a failure can be
        // traced to that rule alone.
        QTest::addColumn<Json>("veri");
        Json eksik = musteriYaniti();
        eksik.erase("SP_CLCARD_LIST_UPDATED");
        Json harita = musteriYaniti();
        harita["SP_CLCARD_LIST_NON_INTEGRATION"] = Json::object();
        Json anahtarsiz = musteriYaniti();
        // The faulty row is appended after good ones, so the test also shows that the good rows
        // before it are not stored.
        anahtarsiz["SP_CLCARD_LIST_NON_INTEGRATION"].push_back(Json{{"CODE", "ANAHTARSIZ"}});
        Json metinAnahtar = musteriYaniti();
        // A key given as the text "5" is refused, not converted to a number.
        metinAnahtar["SP_CLCARD_LIST_UPDATED"].push_back(Json{{"LOGICALREF", "5"}});
        Json satirDegil = musteriYaniti();
        satirDegil["SP_CLCARD_LIST_UPDATED"].push_back(5);
        QTest::newRow("güncellenen listesi yok") << eksik;
        QTest::newRow("liste bir harita") << harita;
        QTest::newRow("satırda LOGICALREF yok") << anahtarsiz;
        QTest::newRow("LOGICALREF metin") << metinAnahtar;
        QTest::newRow("satır harita değil") << satirDegil;
        QTest::newRow("veri bir liste") << Json::array({1, 2});
        // A default Json is null, which stands for a reply without any data.
        QTest::newRow("veri yok") << Json();
    }
    void bozukYanit()
    {
        QFETCH(Json, veri);
        // This row is the witness: most of the broken replies still carry an update that would
        // turn ESKI2 into YENI2 if any part of them were applied.
        QVERIFY(o.yaz("M_CLCARD", {{"LOGICALREF", 2}, {"CODE", "ESKI2"}}));
        // The result code is 1, so the failure can only come from the data.
        o.cevapla("/Musteri/Cariler", 1, veri);
        BllCariKart kart;
        const DbStatus s = calistir(kart.cariKartSunucudanGetir());
        QVERIFY(!s.ok());
        QCOMPARE(o.say("M_CLCARD"), qint64(1));
        QCOMPARE(metin(o.oku("select CODE from M_CLCARD").front(), "CODE"), std::string("ESKI2"));
        QCOMPARE(o.istekler("/Musteri/CariJvrOperations").size(), 0);
    }

    // A reply whose rows are broken only near the end (a value the decoder left to the
    // download to check): nothing is stored, even when another part of the program
    // writes between the slices of the download, and nothing is acknowledged.
    void bozukSatirSonda_data()
    {
        QTest::addColumn<QString>("yol");
        // The bodies are raw bytes because a Json value cannot hold malformed tokens such as 01 or
        // tru.
        QTest::addColumn<QByteArray>("govde");
        // Builds n good rows and one more whose CODE is son, pasted in unquoted. For example, n =
        // 300 and son = 01 give keys 1 to 300 with CODE "C" and then key 301 with CODE 01.
        auto satirlar = [](int n, const QByteArray &son) {
            QByteArray b;
            for (int k = 1; k <= n; ++k)
                b += "{\"LOGICALREF\":" + QByteArray::number(k) + ",\"CODE\":\"C\"},";
            return b + "{\"LOGICALREF\":" + QByteArray::number(n + 1) + ",\"CODE\":" + son + "}";
        };
        // A valid update of key 2 stands ahead of the broken row, so any early write that was kept
        // would show as YENI2.
        auto cari = [&](const QByteArray &son) {
            return "{\"Sonuc\":1,\"SonucMesaji\":\"\",\"SonucJSON\":{\"SP_CLCARD_LIST_UPDATED\":"
                   "[{\"LOGICALREF\":2,\"CODE\":\"YENI2\"}],\"SP_CLCARD_LIST_NON_INTEGRATION\":["
                + satirlar(300, son) + "]}}";
        };
        const QByteArray cariYol = "/Musteri/Cariler";
        // The body holds a backslash followed by q, which is not an escape JSON knows.
        QTest::newRow("geçersiz kaçış") << QString(cariYol) << cari("\"a\\qb\"");
        // A high surrogate with no low half after it does not form a character.
        QTest::newRow("yalnız vekil") << QString(cariYol) << cari("\"\\ud800\"");
        // Here C++ turns \t into a real tab byte, which JSON does not allow unescaped inside a
        // text.
        QTest::newRow("denetim karakteri") << QString(cariYol) << cari("\"a\tb\"");
        QTest::newRow("baştaki sıfır") << QString(cariYol) << cari("01");
        // The lone minus sits in an array within an object, so checking only the top level of the
        // value would miss it.
        QTest::newRow("içteki bozuk sayı") << QString(cariYol) << cari("{\"x\":[1,-]}");
        QTest::newRow("bozuk sabit") << QString(cariYol) << cari("tru");
        // Items: the broken row is in the last list of the reply, after everything that
        // would be updated first.
        const QByteArray stok = "{\"Sonuc\":1,\"SonucMesaji\":\"\",\"SonucJSON\":{"
                                "\"SP_ITEMS_LIST_UPDATED\":[{\"LOGICALREF\":2,\"CODE\":\"YENI2\"}],"
                                "\"SP_ITEMS_LIST_NON_INTEGRATION\":[" + satirlar(300, "\"C\"") + "],"
                                "\"SP_ITMUNITA_LIST_UPDATED\":[],\"SP_ITMUNITA_LIST_NON_INTEGRATION\":[],"
                                "\"SP_PRC_LIST_UPDATED\":[],\"SP_PRC_LIST_NON_INTEGRATION\":["
                                + satirlar(300, "\"\\x\"") + "]}}";
        // The item and price lists each have 301 rows; only the last price row is bad, with the
        // unknown escape \x.
        QTest::newRow("malzeme: son listede") << QStringLiteral("/malzeme/StokKartlari") << stok;
    }
    void bozukSatirSonda()
    {
        QFETCH(QString, yol);
        QFETCH(QByteArray, govde);
        // The shortest slice gives the timer below the chance to write between the slices of the
        // download.
        ArtimliIndirme::setDilim(0ms);
        // Both tables are seeded in each case, so the same checks at the end serve the customer
        // and the item download.
        QVERIFY(o.yaz("M_CLCARD", {{"LOGICALREF", 2}, {"CODE", "ESKI2"}}));
        QVERIFY(o.yaz("M_ITEMS", {{"LOGICALREF", 2}, {"CODE", "ESKI2"}}));
        o.sv->setDefault(o.api(yol), RestReply(200, govde));
        // Another part of the program writing all the while.
        QTimer yazan;
        // Counts only the writes that succeeded, so it can be compared exactly with the number of
        // rows in M_LOG.
        int yazilan = 0;
        QObject::connect(&yazan, &QTimer::timeout, [&yazilan] {
            if (IndirmeOrtami::yaz("M_LOG", {{"LOG_TURU", 5}}))
                ++yazilan;
        });
        // A timer of 0 ms fires whenever the event loop is free, so it writes as long as calistir
        // is waiting.
        yazan.start(0);
        DbStatus s;
        // The comparison is case-sensitive; the item path starts with /malzeme and takes the other
        // branch.
        if (yol.startsWith(QStringLiteral("/Musteri"))) {
            BllCariKart kart;
            s = calistir(kart.cariKartSunucudanGetir());
        } else {
            BllStokKarti stok;
            s = calistir(stok.stoKartiSunucudanGetir());
        }
        yazan.stop();
        Q_UNUSED(s); // an error, or code 99 when the decoder already saw the fault
        // SQLite reports autocommit only outside a transaction, so this fails if the download left
        // one open.
        QVERIFY(sqlite3_get_autocommit(QevSqlite::handle()));
        for (const char *tablo : {"M_CLCARD", "M_ITEMS"}) {
            QCOMPARE(o.say(tablo), qint64(1));
            QCOMPARE(metin(o.oku(std::string("select CODE from ") + tablo).front(), "CODE"), std::string("ESKI2"));
        }
        // 300 good price rows came before the broken one, and none of them may remain.
        QCOMPARE(o.say("M_ITEM_PRICE_LIST"), qint64(0));
        // The other writer's rows must outlive the failed download. If they had been undone
        // together with it, fewer rows than yazilan would be left.
        QCOMPARE(o.say("M_LOG"), qint64(yazilan));
        QCOMPARE(o.istekler("/Musteri/CariJvrOperations").size(), 0);
        QCOMPARE(o.istekler("/Malzeme/StokJvrOperations").size(), 0);
    }

    void bosListeler()
    {
        o.cevapla("/Musteri/Cariler", 1,
                  Json{{"SP_CLCARD_LIST_UPDATED", Json::array()}, {"SP_CLCARD_LIST_NON_INTEGRATION", Json::array()}});
        BllCariKart kart;
        QVERIFY(calistir(kart.cariKartSunucudanGetir()).ok());
        QCOMPARE(o.say("M_CLCARD"), qint64(0));
        // Nothing to store is still a success, and the acknowledgement goes out with both lists
        // written as "[]".
        const auto onay = o.istekler("/Musteri/CariJvrOperations");
        QCOMPARE(onay.size(), 1);
        QCOMPARE(onay[0].field("jvr_add_clcards"), QStringLiteral("[]"));
        QCOMPARE(onay[0].field("jvr_update_clcards"), QStringLiteral("[]"));
    }

    // Three ways to end a run: success, a reply without its lists, and a refused call. The overlay
    // has to be closed after each of them.
    void overlayKapanir_data()
    {
        QTest::addColumn<int>("sonuc");
        QTest::addColumn<bool>("listeli");
        QTest::newRow("başarılı") << 1 << true;
        QTest::newRow("liste yok") << 1 << false;
        QTest::newRow("99") << 99 << true;
    }
    void overlayKapanir()
    {
        QFETCH(int, sonuc);
        QFETCH(bool, listeli);
        OverlayKaydi kayit;
        o.cevapla("/Musteri/Cariler", sonuc, listeli ? musteriYaniti() : Json::object());
        BllCariKart kart;
        QObject sayfa;
        ArtimliIndirmeSecenekleri secenekler;
        secenekler.context = &sayfa;
        secenekler.showLoading = true;
        // The status is ignored on purpose, since two of the three cases fail; only the overlay
        // counts here.
        calistir(kart.cariKartSunucudanGetir(secenekler));
        QCOMPARE(kayit.acilanlar.size(), size_t(1));
        QVERIFY(kayit.acilanlar[0]->kapali);

        // Without showLoading no overlay is opened.
        calistir(kart.cariKartSunucudanGetir());
        // The recorder is still active, so a second overlay would raise the count to 2.
        QCOMPARE(kayit.acilanlar.size(), size_t(1));
    }

    void stokKartlari()
    {
        QVERIFY(o.yaz("M_ITEMS", {{"LOGICALREF", 10}, {"CODE", "ESKI"}}));
        QVERIFY(o.yaz("M_ITEM_PRICE_LIST", {{"LOGICALREF", 20}, {"PRICE", 1.0}}));
        QVERIFY(o.yaz("M_ITEM_UNIT", {{"LOGICALREF", 30}, {"ITEMREF", 10}}));
        // Unit key 30 is in both lists, with ITEMREF 11 as an update and 99 as a new row. Because
        // 30 is already stored, the update applies and the new row is skipped.
        const Json veri{
            {"SP_ITEMS_LIST_UPDATED", Json::array({Json{{"LOGICALREF", 10}, {"CODE", "YENI"}}})},
            {"SP_ITEMS_LIST_NON_INTEGRATION", Json::array({Json{{"LOGICALREF", 11}, {"CODE", "EK"}}})},
            {"SP_ITMUNITA_LIST_UPDATED", Json::array({Json{{"LOGICALREF", 30}, {"ITEMREF", 11}}})},
            {"SP_ITMUNITA_LIST_NON_INTEGRATION",
             Json::array({Json{{"LOGICALREF", 30}, {"ITEMREF", 99}}, Json{{"LOGICALREF", 31}, {"ITEMREF", 11}}})},
            {"SP_PRC_LIST_UPDATED", Json::array({Json{{"LOGICALREF", 20}, {"PRICE", 2.5}}})},
            {"SP_PRC_LIST_NON_INTEGRATION", Json::array({Json{{"LOGICALREF", 21}, {"PRICE", 3.0}}})},
        };
        o.cevapla("/malzeme/StokKartlari", 1, veri);
        // Created after the seed rows, so that only the writes of the download are recorded.
        YazimKaydi kayit;
        BllStokKarti stok;
        const DbStatus s = calistir(stok.stoKartiSunucudanGetir());
        QVERIFY2(s.ok(), qPrintable(s.error()));

        const auto istek = o.sv->requestsTo(QStringLiteral("/api/malzeme/StokKartlari"));
        QCOMPARE(istek.size(), 1);
        QCOMPARE(istek[0].method, QByteArray("GET"));

        using Y = std::vector<std::pair<int, std::string>>;
        // Each item written also writes its folded copy for the item search, in the same transaction.
        const Y beklenen = {{SQLITE_UPDATE, "M_ITEMS"},           {SQLITE_INSERT, "M_ITEMS_ARAMA"},
                            {SQLITE_UPDATE, "M_ITEM_PRICE_LIST"}, {SQLITE_UPDATE, "M_ITEM_UNIT"},
                            {SQLITE_INSERT, "M_ITEMS"},           {SQLITE_INSERT, "M_ITEMS_ARAMA"},
                            {SQLITE_INSERT, "M_ITEM_PRICE_LIST"}, {SQLITE_INSERT, "M_ITEM_UNIT"}};
        // The trigram indexes of the keystroke search are written by their own triggers, into
        // tables of the index engine: those writes are the index's business, not the download's.
        Y yazimlar = kayit.yazimlar;
        // rfind with position 0 tests for a prefix, which drops every table whose name begins with
        // one of the two index names.
        std::erase_if(yazimlar, [](const auto &y) {
            for (const char *dizin : {StokAramaTablosu::dizin, TrigramIndeksi::birimBarkodlari().ad})
                if (y.second.rfind(dizin, 0) == 0)
                    return true;
            return false;
        });
        QCOMPARE(yazimlar, beklenen);
        QCOMPARE(metin(o.oku("select CODE from M_ITEMS where LOGICALREF = 10").front(), "CODE"), std::string("YENI"));
        // 11 comes from the update; 99 would mean that the skipped row had overwritten it.
        QCOMPARE(o.oku("select ITEMREF from M_ITEM_UNIT where LOGICALREF = 30").front().at("ITEMREF"), Json(11));
        QCOMPARE(o.oku("select PRICE from M_ITEM_PRICE_LIST where LOGICALREF = 21").front().at("PRICE"), Json(3.0));

        const auto onay = o.istekler("/Malzeme/StokJvrOperations");
        QCOMPARE(onay.size(), 1);
        QCOMPARE(onay[0].fieldNames(), QStringList({"jvr_add_items", "jvr_update_items", "jvr_add_prclist",
                                                    "jvr_update_prclist", "jvr_add_itemunita", "jvr_update_itemunita"}));
        const QStringList degerler = {onay[0].field("jvr_add_items"),     onay[0].field("jvr_update_items"),
                                      onay[0].field("jvr_add_prclist"),   onay[0].field("jvr_update_prclist"),
                                      onay[0].field("jvr_add_itemunita"), onay[0].field("jvr_update_itemunita")};
        // The values follow the order of the field names above. Key 30 is in both unit lists
        // because it was received in both, although it was written once.
        QCOMPARE(degerler, QStringList({"[11]", "[10]", "[21]", "[20]", "[30,31]", "[30]"}));
    }

    // A table that is not there is left alone; the others are stored and every key is
    // acknowledged.
    void tabloYoksa()
    {
        QVERIFY(QevSqlite::exec("DROP TABLE M_ITEM_UNIT"));
        o.cevapla("/malzeme/StokKartlari", 1,
                  Json{{"SP_ITEMS_LIST_UPDATED", Json::array()},
                       {"SP_ITEMS_LIST_NON_INTEGRATION", Json::array({Json{{"LOGICALREF", 11}}})},
                       {"SP_ITMUNITA_LIST_UPDATED", Json::array()},
                       {"SP_ITMUNITA_LIST_NON_INTEGRATION", Json::array({Json{{"LOGICALREF", 31}}})},
                       {"SP_PRC_LIST_UPDATED", Json::array()},
                       {"SP_PRC_LIST_NON_INTEGRATION", Json::array()}});
        BllStokKarti stok;
        QVERIFY(calistir(stok.stoKartiSunucudanGetir()).ok());
        QCOMPARE(o.say("M_ITEMS"), qint64(1));
        // Key 31 had no table to go to, yet it is acknowledged like a stored one.
        QCOMPARE(o.istekler("/Malzeme/StokJvrOperations").at(0).field("jvr_add_itemunita"), QStringLiteral("[31]"));
    }

    // More keys than one look-up takes: the stored ones are found in every chunk.
    void parcaliArama()
    {
        Json liste = Json::array();
        std::vector<Json> kayitli;
        for (int k = 1; k <= 1300; ++k) {
            liste.push_back(Json{{"LOGICALREF", k}, {"CODE", "SUNUCU"}});
            // Every third key is stored beforehand, from 3 to 1299, which makes 433 rows spread
            // evenly over the whole range, so each chunk has some to find.
            if (k % 3 == 0)
                kayitli.push_back(Json{{"LOGICALREF", k}, {"CODE", "KAYITLI"}});
        }
        QVERIFY(BaseRepository("M_CLCARD").bulkInsert(kayitli).ok());
        o.cevapla("/Musteri/Cariler", 1,
                  Json{{"SP_CLCARD_LIST_UPDATED", Json::array()}, {"SP_CLCARD_LIST_NON_INTEGRATION", liste}});
        BllCariKart kart;
        QVERIFY(calistir(kart.cariKartSunucudanGetir()).ok());
        QCOMPARE(o.say("M_CLCARD"), qint64(1300));
        // All 433 stored rows keep their own CODE; the other 867 are inserted.
        QCOMPARE(o.oku("select count(*) as N from M_CLCARD where CODE = 'KAYITLI'").front().at("N"), Json(433));
        // As many distinct keys as rows means that no stored key was missed and inserted a second
        // time.
        QCOMPARE(o.oku("select count(distinct LOGICALREF) as N from M_CLCARD").front().at("N"), Json(1300));
        const QString eklenen = o.istekler("/Musteri/CariJvrOperations").at(0).field("jvr_add_clcards");
        // Stored keys such as 3 are acknowledged along with the inserted ones, in the order of the
        // reply.
        QVERIFY(eklenen.startsWith(QStringLiteral("[1,2,3,4,")) && eklenen.endsWith(QStringLiteral(",1299,1300]")));
    }

    // Another part of the program writing all through a download (between its slices and
    // while its commit runs in the background): its writes and the download's rows are
    // all kept, and the database is left outside any transaction.
    void arayaGirenYazimlarKalir()
    {
        ArtimliIndirme::setDilim(0ms);
        Json liste = Json::array();
        for (int k = 1; k <= 1300; ++k)
            liste.push_back(Json{{"LOGICALREF", k}, {"CODE", "C"}});
        o.cevapla("/Musteri/Cariler", 1,
                  Json{{"SP_CLCARD_LIST_UPDATED", Json::array()}, {"SP_CLCARD_LIST_NON_INTEGRATION", liste}});
        QTimer yazan;
        int yazilan = 0;
        QObject::connect(&yazan, &QTimer::timeout, [&yazilan] {
            if (IndirmeOrtami::yaz("M_LOG", {{"LOG_TURU", 5}}))
                ++yazilan;
        });
        yazan.start(0);
        BllCariKart kart;
        const DbStatus s = calistir(kart.cariKartSunucudanGetir());
        yazan.stop();
        QVERIFY2(s.ok(), qPrintable(s.error()));
        // Without at least one write during the download the checks below would prove nothing.
        QVERIFY(yazilan > 0);
        QVERIFY(sqlite3_get_autocommit(QevSqlite::handle()));
        QCOMPARE(o.say("M_CLCARD"), qint64(1300));
        QCOMPARE(o.say("M_LOG"), qint64(yazilan));
        QCOMPARE(o.istekler("/Musteri/CariJvrOperations").size(), 1);
    }

    // A failure late in the download undoes its own rows; a write that another part of
    // the program made between two slices survives it.
    void hataVeArayaGirenYazim_data()
    {
        QTest::addColumn<bool>("arayaGirer");
        QTest::newRow("araya giren yok") << false;
        QTest::newRow("araya giren yazım") << true;
    }
    void hataVeArayaGirenYazim()
    {
        QFETCH(bool, arayaGirer);
        ArtimliIndirme::setDilim(0ms);
        Json liste = Json::array();
        for (int k = 1; k <= 200; ++k)
            liste.push_back(Json{{"LOGICALREF", k}, {"CODE", "C"}});
        // Index 150 is key 151, so 150 good rows are written or waiting before the fault is met.
        liste[150]["DEFINITION_"] = Json{{"bir", "harita"}}; // no column can hold it
        o.cevapla("/Musteri/Cariler", 1,
                  Json{{"SP_CLCARD_LIST_UPDATED", Json::array()}, {"SP_CLCARD_LIST_NON_INTEGRATION", liste}});
        YazimKaydi kayit;
        bool planlandi = false;
        if (arayaGirer)
            kayit.ek = [&planlandi](int, const std::string &table) {
                // The hook also reports the M_LOG write itself, and every further customer row.
                // Only the first customer row plans the extra write, so exactly one is made.
                if (table != "M_CLCARD" || planlandi)
                    return;
                planlandi = true;
                // SQLite forbids writing from within its update hook, so the write is handed to
                // the event loop and runs once the download gives up control. QVERIFY in here
                // marks the test as failed but returns only from the lambda.
                QTimer::singleShot(0, [] { QVERIFY(IndirmeOrtami::yaz("M_LOG", {{"LOG_TURU", 5}})); });
            };
        BllCariKart kart;
        const DbStatus s = calistir(kart.cariKartSunucudanGetir());
        QVERIFY(!s.ok());
        QVERIFY(sqlite3_get_autocommit(QevSqlite::handle()));
        QCOMPARE(o.istekler("/Musteri/CariJvrOperations").size(), 0);
        QCOMPARE(o.say("M_LOG"), qint64(arayaGirer ? 1 : 0));
        // With no other write all customer rows are undone. With one, the rows written before it
        // are kept along with it and only the later ones are undone, so some remain, but fewer
        // than the 150 good rows ahead of the fault.
        const qint64 kalan = o.say("M_CLCARD");
        if (arayaGirer)
            QVERIFY(kalan > 0 && kalan < 150); // the part written before the other write
        else
            QCOMPARE(kalan, qint64(0));
    }
};

// The class has Q_OBJECT and is declared in this source file, so the moc output has to be included
// after it.
QEV_TEST_CLASS(ArtimliIndirmeTest)
#include "artimliindirmetest.moc"
