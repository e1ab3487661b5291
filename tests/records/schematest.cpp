// The full schema on a real database file: a fresh start creates every table, the reset
// keeps exactly the eight surviving tables with their rows, and creating again brings the
// others back empty. Also how the records' maps land in their tables.
#include "classes/baserepository.h"
#include "classes/qevrecordcatalog.h"
#include "classes/qevsqlite.h"
#include "classes/stokaramatablosu.h"
#include "classes/trigramindeksi.h"
#include "models/m_image.h"
#include "models/m_rest_log.h"
#include "models/m_shipinfo.h"
#include "models/m_tup_kimlik_karti.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"

#include <QtTest>
#include <memory>
#include <set>

namespace {

const std::set<std::string> kSurvivors = {"M_SERVICE_INFO", "M_SETTINGS", "M_SETTINGS_SISTEM", "M_PRINT_DESIGN",
                                          "M_REMEMBER_ACC", "M_IMAGE", "M_DOC_NUMBER", "M_CLCARD_ROUTE"};

std::set<std::string> createdNames()
{
    const auto &order = QevSqlite::creationOrder();
    return {order.begin(), order.end()};
}

bool exists(const std::string &table) { return QevSqlite::tableExists(table).valueOr(false); }

qint64 count(const std::string &table)
{
    auto rows = QevSqlite::query("select count(*) as N from " + QevSqlite::quoteName(table));
    return rows && !rows->empty() ? rows->front().at("N").get<qint64>() : -1;
}

// Tables of the creation list whose record is not built yet (declared by other areas).
QStringList missingRecords()
{
    QStringList missing;
    for (const std::string &t : createdNames())
        if (t != "M_ARASATIS" && !RecordCatalog::find(t))
            missing << QString::fromStdString(t);
    return missing;
}

Rows allRows(const std::string &table)
{
    return BaseRepository(table).getAll({.takeDahil = false}).valueOr({});
}

} // namespace

class SchemaTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;
private slots:
    void init() { env = std::make_unique<QevTestEnvironment>(); }
    void cleanup() { env.reset(); }

    // The lists alone: 38 created tables, 44 drops of 43 names, 30 of them created ones,
    // 13 never created, 8 created ones not dropped.
    void resetListAgainstCreationList()
    {
        const std::set<std::string> created = createdNames();
        QCOMPARE(created.size(), size_t(38));
        const auto &drops = QevSqlite::resetTables();
        QCOMPARE(drops.size(), size_t(44));
        const std::set<std::string> dropped(drops.begin(), drops.end());
        QCOMPARE(dropped.size(), size_t(43));
        std::set<std::string> droppedCreated, neverCreated, kept;
        for (const std::string &t : dropped)
            (created.count(t) ? droppedCreated : neverCreated).insert(t);
        for (const std::string &t : created)
            if (!dropped.count(t))
                kept.insert(t);
        QCOMPARE(droppedCreated.size(), size_t(30));
        QCOMPARE(neverCreated, (std::set<std::string>{"M_CLCARD_VISITOR", "M_CLIENT_COLUMN_AUTH", "M_ROUTE_DATE",
                                                      "M_ROUTE_DATE_CLCARD", "M_SERILOT", "M_VISIT_TEMP_DETAIL",
                                                      "M_BOMASTER", "M_BOMLINE", "M_CLRNUMS", "M_TRADGRP", "M_ADDTAX",
                                                      "M_ROUTE_CLCARD", "M_SOZLESME_DETAY"}));
        QCOMPARE(kept, kSurvivors);
    }

    // Every table of this area's records exists after a fresh start, with its own columns
    // and then the common ones.
    void freshStartCreatesTheRecordsTables()
    {
        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        for (const std::string &t : createdNames()) {
            if (t != "M_ARASATIS" && !RecordCatalog::find(t))
                continue;
            QVERIFY2(exists(t), t.c_str());
        }
        const auto restLog = QevSqlite::tableColumns("M_REST_LOG").valueOr({});
        QCOMPARE(restLog.size(), size_t(11));
        QCOMPARE(restLog[3], std::string("IS_SYNC"));
        QCOMPARE(QevSqlite::tableColumns("M_TUP_KIMLIK_KARTI").valueOr({}).size(), size_t(59 + 8));
        QCOMPARE(QevSqlite::tableColumns("M_TUP_GAZ_KULLANIM").valueOr({}).size(), size_t(41 + 8));
        QCOMPARE(QevSqlite::tableColumns("M_VW_ITEMS_HS_TEMP").valueOr({}).front(), std::string("PK_ID_TEMP"));
        for (const char *noKey : {"M_SABIT", "M_BILDIRIM"}) {
            const auto cols = QevSqlite::tableColumns(noKey).valueOr({});
            QVERIFY2(std::find(cols.begin(), cols.end(), "PK_ID") == cols.end(), noKey);
        }
    }

    // The whole schema: 38 tables exist, and no other.
    void freshStartCreatesTheFullSchema()
    {
        const QStringList missing = missingRecords();
        if (!missing.isEmpty())
            QSKIP(qPrintable("records not built yet: " + missing.join(", ")));
        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        auto tables = QevSqlite::query("select name from sqlite_master where type='table' and name not like 'sqlite_%'");
        QVERIFY(tables.ok());
        std::set<std::string> names;
        for (const Json &r : *tables)
            names.insert(r.at("name").get<std::string>());
        // The item search keeps a folded copy of the items beside them.
        QVERIFY(names.erase(StokAramaTablosu::tablo) == 1);
        // The keystroke searches' trigram indexes, with the tables the index engine keeps for them.
        for (const char *dizin : {StokAramaTablosu::dizin, TrigramIndeksi::birimBarkodlari().ad, TrigramIndeksi::cariler().ad,
                                  TrigramIndeksi::hizliSatis().ad}) {
            QVERIFY(names.erase(dizin) == 1);
            std::erase_if(names, [&](const std::string &n) { return n.rfind(std::string(dizin) + "_", 0) == 0; });
        }
        QCOMPARE(names, createdNames());
    }

    void resetKeepsTheSurvivorsWithTheirRows()
    {
        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        std::vector<std::string> made;
        for (const std::string &t : createdNames())
            if (exists(t)) {
                QVERIFY2(QevSqlite::exec("insert into " + t + " default values").ok(), t.c_str());
                made.push_back(t);
            }
        // a table of an older version that the creation no longer makes
        QVERIFY(QevSqlite::execScript("CREATE TABLE M_SOZLESME_DETAY (A int)").ok());

        const DbStatus reset = QevSqlite::sifirlanacakTablolariSil();
        QVERIFY2(reset.ok(), qPrintable(reset.error()));
        for (const std::string &t : made) {
            if (kSurvivors.count(t))
                QCOMPARE(count(t), 1);
            else
                QVERIFY2(!exists(t), t.c_str());
        }
        QVERIFY(!exists("M_SOZLESME_DETAY"));
        for (const std::string &t : kSurvivors)
            QVERIFY2(exists(t) || !RecordCatalog::find(t), t.c_str());

        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        for (const std::string &t : made) {
            QVERIFY2(exists(t), t.c_str());
            QCOMPARE(count(t), kSurvivors.count(t) ? 1 : 0);
        }
    }

    void recordMapsInTheirTables()
    {
        QVERIFY(QevSqlite::createAndOpenDatabase().ok());

        // a picture's map carries DETAYLAR_JSON; its table has no such column
        M_IMAGE image;
        image.set("IMAGE_URL", "https://resim/1.png");
        image.set("DETAYLAR_JSON", "{}");
        QVERIFY(BaseRepository("M_IMAGE").insertOrUpdate(image.toJson()).ok());
        Rows rows = allRows("M_IMAGE");
        QCOMPARE(rows.size(), size_t(1));
        QVERIFY(!rows[0].contains("DETAYLAR_JSON"));
        QCOMPARE(rows[0].at("IMAGE_URL"), Json("https://resim/1.png"));

        // one item in two units: two rows of the quick-sale copy with the same PK_ID
        BaseRepository quick("M_VW_ITEMS_HS_TEMP");
        QVERIFY(quick.bulkInsert(std::vector<Json>{{{"PK_ID", 7}, {"UNITLINEREF", 1}}, {{"PK_ID", 7}, {"UNITLINEREF", 2}}}).ok());
        rows = allRows("M_VW_ITEMS_HS_TEMP");
        QCOMPARE(rows.size(), size_t(2));
        QVERIFY(rows[0].at("PK_ID_TEMP") != rows[1].at("PK_ID_TEMP"));

        // tables without PK_ID drop that key of an upserted map
        for (const std::string t : {"M_SABIT", "M_BILDIRIM"}) {
            const Json row = t == "M_SABIT" ? Json{{"PK_ID", 5}, {"TYPE", 1}, {"JSON_OBJECT", "[]"}}
                                            : Json{{"PK_ID", 5}, {"ID", 1}, {"TUR", 2}};
            QVERIFY2(BaseRepository(t).insertOrUpdate(row).ok(), t.c_str());
            rows = allRows(t);
            QCOMPARE(rows.size(), size_t(1));
            QVERIFY(!rows[0].contains("PK_ID"));
        }

        // a cylinder card stores its table columns only
        QVERIFY(BaseRepository("M_TUP_KIMLIK_KARTI").insertOrUpdate(M_TUP_KIMLIK_KARTI().toJson()).ok());
        rows = allRows("M_TUP_KIMLIK_KARTI");
        QCOMPARE(rows.size(), size_t(1));
        QVERIFY(!rows[0].contains("EKLENEMEME_NEDEN_ID") && !rows[0].contains("SECILME_DURUMU"));
        QVERIFY(rows[0].at("DETAYLARI_GOSTER").is_null());
        QCOMPARE(rows[0].at("IS_SYNC"), Json(1));
        QCOMPARE(rows[0].at("SERI_NO"), Json(""));

        // a failed upload's entry keeps its blank-separated time
        const auto at = QevDateTime::fromIso("2024-03-05T14:07:09.120");
        QVERIFY(BaseRepository("M_REST_LOG").insertOrUpdate(M_REST_LOG::hataKaydi(Json("Hata"), *at).toJson()).ok());
        rows = allRows("M_REST_LOG");
        QCOMPARE(rows.at(0).at("TARIH"), Json("2024-03-05 14:07:09.120"));
        QCOMPARE(rows.at(0).at("SONUC_JSON"), Json("\"Hata\""));

        // the server's route rows keep their mixed-case keys
        QVERIFY(BaseRepository("M_CLCARD_ROUTE")
                    .insertOrUpdate({{"ID", 1}, {"Subject", "Ziyaret"}, {"JsonData", "{}"}, {"ResourceID", 3}, {"RotaID", 9}})
                    .ok());
        rows = allRows("M_CLCARD_ROUTE");
        QCOMPARE(rows.at(0).at("Subject"), Json("Ziyaret"));
        QCOMPARE(rows.at(0).at("ResourceID"), Json(3));
        QVERIFY(!rows.at(0).contains("RotaID"));
    }

    // An address read from its row and written again gives the values it was stored with.
    void addressRowRoundTrip()
    {
        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        M_SHIPINFO address;
        address.set("LOGICALREF", 0);
        address.set("CLIENTREF", 42);
        address.set("CODE", "ADR1");
        address.set("NAME", "Depo girişi");
        address.set("ACTIVE", 0);
        address.set("CREATED_DATE", "2024-03-05T14:07:09.120345");
        const Json written = address.toJson();
        QVERIFY(BaseRepository("M_SHIPINFO").insertOrUpdate(written).ok());
        const Rows rows = allRows("M_SHIPINFO");
        QCOMPARE(rows.size(), size_t(1));
        const auto back = M_SHIPINFO::fromJson(rows[0]);
        QVERIFY2(back, qPrintable(back.error()));
        Json again = back->toJson();
        QVERIFY(again.at("PK_ID").is_number_integer());
        again["PK_ID"] = nullptr;
        QCOMPARE(again, written);
    }
};

QEV_TEST_CLASS(SchemaTest)
#include "schematest.moc"
