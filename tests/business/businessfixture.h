/*
 * Holds the set-up that the business tests share: a test environment with its own database, a way
 * to wait for coroutines, and short functions to write and read rows. open() must succeed before
 * put() or select() is used, since both work on the connection it opens through QevSqlite.
 * Failures come back as false or as an empty result with a warning, so the calling test decides
 * when to stop.
 */
#pragma once
// A fresh database for the business tests, with the tables the views read. A table whose
// record is not built into this program yet gets a stand-in with the columns the views
// use; once the record exists its own table is used instead.
#include "classes/baserepository.h"
#include "classes/qevdeployment.h"
#include "classes/qevjson.h"
#include "classes/qevsqlite.h"
#include "qevtestenvironment.h"

#include <QCoroTask>
#include <QFile>
#include <QTest>
#include <memory>

// Blocks until the coroutine has finished and hands over its result. A temporary in the argument,
// as in runTask(BllFirma().firmaBilgileriAyarla()), lives to the end of the whole expression and
// so outlasts the coroutine running on it.
template <class T>
T runTask(QCoro::Task<T> &&t)
{
    return QCoro::waitFor(std::move(t));
}

// A value that is not a string, numbers included, becomes "<null>". A NULL column therefore cannot
// be mistaken for an empty text in a comparison.
inline QString text(const Json &j) { return j.is_string() ? toQString(j.get<std::string>()) : QStringLiteral("<null>"); }

struct BusinessDb
{
    // Empty until open(). Call close() before opening again, otherwise the new environment is
    // built while the old one still exists.
    std::unique_ptr<QevTestEnvironment> env;

    bool open()
    {
        // Comes first, so that the environment is in place when the path of the deployment file is
        // asked for.
        env = std::make_unique<QevTestEnvironment>();
        QFile f(QevDeployment::dosyaYolu());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.write(R"({"YEREL_DEPO_ANAHTARI":"dGVzdC1vbmx5LWtleS1kby1ub3QtZGVwbG95LTMyYnk="})");
        // Closed before loading, so that the text has left the buffer by the time yukle() runs.
        // The database is created after that.
        f.close();
        QevDeployment::yukle();
        if (!QevSqlite::createAndOpenDatabase())
            return false;
        for (const auto &[table, columns] : standIns()) {
            // Two answers in one: an empty result means the look-up failed and ends open(), while
            // a contained false means that the table has to be made.
            auto exists = QevSqlite::tableExists(table);
            if (!exists)
                return false;
            if (!*exists && !QevSqlite::exec("CREATE TABLE " + table + " (" + columns + ")"))
                return false;
        }
        return true;
    }
    void close() { env.reset(); }

    static const std::vector<std::pair<std::string, std::string>> &standIns()
    {
        // Name and column list go straight into CREATE TABLE. In M_VW_ITEMS_HS_TEMP the key is
        // PK_ID_TEMP, and PK_ID is an ordinary column there, so several rows may carry the same
        // value.
        static const std::vector<std::pair<std::string, std::string>> t = {
            {"M_ITEMS", "PK_ID INTEGER PRIMARY KEY ASC, LOGICALREF int, CODE text, NAME text, NAME2 text, "
                        "NAME3 text, CYPHCODE text, CARDTYPE smallint, STGRPCODE text, SPECODE text, SPECODE2 text, "
                        "SPECODE3 text, SPECODE4 text, SPECODE5 text, TRACKTYPE smallint, PAYMENTREF INTEGER, "
                        "CANCONFIGURE smallint, B2CCODE text, ADDTAXREF INTEGER, GIRIS double, CIKIS double, "
                        "KALAN double, VAT double, UNITSETREF INTEGER"},
            {"M_ITEM_UNIT", "PK_ID INTEGER PRIMARY KEY ASC, LOGICALREF INTEGER, ITEMREF INTEGER, UNITLINEREF INTEGER, "
                            "CONVFACT1 double, CONVFACT2 double, UNIT_BARCODE text, WIDTH double, LENGTH double, "
                            "HEIGHT double, AREA double, VOLUME_ double, WEIGHT double, GROSSVOLUME double, "
                            "GROSSWEIGHT double"},
            {"M_UNITSETL", "PK_ID INTEGER PRIMARY KEY ASC, LOGICALREF INTEGER, CODE text, NAME text, "
                           "UNITSETREF INTEGER, MAINUNIT smallint"},
            {"M_IMAGE", "PK_ID INTEGER PRIMARY KEY ASC, ID INTEGER, IMAGE_TYPE smallint, IMAGE_PATH text, "
                        "IMAGE_URL text, DEFAULT_IMAGE smallint, SOURCE_REF INTEGER"},
            {"M_ITEM_PRICE_LIST", "PK_ID INTEGER PRIMARY KEY ASC, LOGICALREF INTEGER, CARDREF INTEGER, "
                                  "CLIENTCODE text, CLSPECODE text, PAYPLANREF INTEGER, PRICE double, UOMREF integer, "
                                  "INCVAT smallint, CURRENCY smallint, PRIORITY smallint, PTYPE smallint, "
                                  "BEGDATE datetime, ENDDATE datetime, ACTIVE smallint, CYPHCODE text"},
            {"M_CLCARD", "PK_ID INTEGER PRIMARY KEY ASC, LOGICALREF INTEGER, CODE text, DEFINITION_ text, "
                         "DEFINITION2 text, CITY text, TOWN text, TAXOFFICE text, TAXNR text, TCKNO text, "
                         "EMAILADDR text, FAXNR text, TELNRS1 text, TELNRS2 text, ADDR1 text, ADDR2 text, "
                         "DISCRATE double, DEBIT double, CREDIT double"},
            {"M_VW_ITEMS_HS_TEMP",
             "PK_ID_TEMP INTEGER PRIMARY KEY ASC, PK_ID INTEGER, LOGICALREF INTEGER, CODE TEXT, SPECODE TEXT, "
             "SPECODE2 TEXT, SPECODE3 TEXT, SPECODE4 TEXT, SPECODE5 TEXT, NAME TEXT, KALAN DOUBLE, CIKIS DOUBLE, "
             "UNITSETREF INTEGER, VAT DOUBLE, STGRPCODE TEXT, TRACKTYPE smallint, B2CCODE TEXT, GIRIS DOUBLE, "
             "CANCONFIGURE smallint, HIZLI_MIKTAR DOUBLE, RESIM TEXT, RESIM_URL TEXT, PRICE DOUBLE, "
             "PRICE_CURRTYP INTEGER, INCVAT DOUBLE, PRICE_PRIORITY INTEGER, PAYPLANREF INTEGER, "
             "PRICE_CYPHCODE text, ITEMUNIT_LOGICALREF INTEGER, UNITLINEREF INTEGER, UNIT_BARCODE TEXT, "
             "ITEMUNIT_CONVFACT1 DOUBLE, ITEMUNIT_CONVFACT2 DOUBLE, UNITLINE_CODE text, UNITLINE_NAME TEXT, "
             "MAINUNIT SMALLINT"},
        };
        return t;
    }

    static bool put(const char *table, const Json &row)
    {
        const BaseRepository repo(table);
        auto r = repo.insertOrUpdate(row, {.insert = true});
        // Writing can fail in two ways, with an error or with a success that holds no value. Both
        // are logged and give false, so callers wrap the call in QVERIFY.
        if (!r || !r->has_value())
            qWarning().noquote() << "yazılamadı" << table << (r ? QString() : r.error());
        return r && r->has_value();
    }

    // An error gives the same empty list as a query without matches, apart from the warning.
    // Callers should check the number of rows before they index them.
    static Rows select(const std::string &sql)
    {
        auto r = QevSqlite::query(sql);
        if (!r)
            qWarning().noquote() << r.error();
        return r ? *r : Rows{};
    }
};
