/*
 * Builds the business repositories one by one over a fresh database and checks what each
 * construction costs and which table it is bound to. Factories delay the construction until
 * SQLite's statement trace is running, and a counter shared by the traced tests then tells whether
 * making the object ran any SQL. Later tests cover the row limit, data shared between instances,
 * the default collection record and the firm record when its table is empty. Each traced test has
 * to zero the counter itself, as nothing else resets it.
 */
#include "business/bllarasatis.h"
#include "business/bllayarlar.h"
#include "business/bllbanka.h"
#include "business/bllbankahesap.h"
#include "business/bllbelgenumarasi.h"
#include "business/bllbildirim.h"
#include "business/bllcaririsklimiti.h"
#include "business/bllcarikart.h"
#include "business/bllcarirota.h"
#include "business/bllcarirotatamamlanan.h"
#include "business/bllclientgeopos.h"
#include "business/blldepo.h"
#include "business/blldinamiksayfa.h"
#include "business/blldovizcins.h"
#include "business/bllfirma.h"
#include "business/bllkampanya.h"
#include "business/bllkategori.h"
#include "business/bllkullanici.h"
#include "business/blllog.h"
#include "business/bllmiktarbirimdetay.h"
#include "business/bllortak.h"
#include "business/bllrememberacc.h"
#include "business/bllresim.h"
#include "business/bllrestlog.h"
#include "business/bllsabit.h"
#include "business/bllsayfa.h"
#include "business/bllsbttuphareket.h"
#include "business/bllservisbilgisi.h"
#include "business/bllsevkadresleri.h"
#include "business/bllsiparisbaslik.h"
#include "business/bllsiparisdetay.h"
#include "business/bllsistemayarlari.h"
#include "business/bllslsman.h"
#include "business/bllstokbirim.h"
#include "business/bllstokfis.h"
#include "business/bllstokfiyat.h"
#include "business/bllstokkarti.h"
#include "business/bllstokkartihs.h"
#include "business/blltahsilatodeme.h"
#include "business/blltupgazkullanim.h"
#include "business/blltupkimlikkarti.h"
#include "business/bllyazicitasarimi.h"
#include "business/view/bllviewsiparisbaslik.h"
#include "business/view/bllviewsiparisdetay.h"
#include "business/view/bllviewstokkarti.h"
#include "business/view/bllviewstokkartihs.h"
#include "business/view/bllviewtahsilat.h"
#include "businessfixture.h"
#include "classes/static.h"
#include "classes/sync.h"
#include "models/m_firma.h"
#include "qevtestregistry.h"

#include <functional>
#include <sqlite3.h>

namespace {

using Factory = std::function<std::unique_ptr<BaseRepository>()>;
// Returns a function that makes the object, not the object. The data table can then list the
// classes without constructing one, and construction happens later, under the trace. T needs a
// default constructor and BaseRepository as its base.
template <class T>
Factory make()
{
    return [] { return std::make_unique<T>(); };
}

// Statements the database runs while it is traced.
int g_statements = 0;
// SQLite takes a plain function here, which is why the count lives in a global. The arguments are
// ignored because the mask given at registration lets through statement events alone; the callback
// contract asks for 0 as the result.
int countStatement(unsigned, void *, void *, void *)
{
    ++g_statements;
    return 0;
}

} // namespace

// Lets a Factory travel in a QVariant, which addColumn and QFETCH rely on. The macro has to stand
// at global scope, outside the namespace above.
Q_DECLARE_METATYPE(Factory)

// The business classes over their tables: which table each sits on, that making one
// touches neither the database nor the server, and the row limit each keeps.
class BllFrameTest : public QObject
{
    Q_OBJECT
    BusinessDb db;

private Q_SLOTS:
    void init()
    {
        // open() creates the tables that the views read, so it must come before the preparation
        // that makes those views.
        QVERIFY(db.open());
        QVERIFY(runTask(Sync().veritabaniHazirla(true)));
    }
    void cleanup()
    {
        // A failed check leaves a test early, possibly with the trace still on. It is removed here
        // while the connection is still open, hence before close().
        sqlite3_trace_v2(QevSqlite::handle(), 0, nullptr, nullptr);
        db.close();
    }

    void classOverItsTable_data()
    {
        QTest::addColumn<Factory>("factory");
        QTest::addColumn<QString>("table");
        const auto row = [](const char *name, Factory f, const char *table) {
            QTest::newRow(name) << f << QString::fromLatin1(table);
        };
        row("BllAraSatis", make<BllAraSatis>(), "M_ARASATIS");
        row("BllAyarlar", make<BllAyarlar>(), "M_SETTINGS");
        row("BllBanka", make<BllBanka>(), "M_BANK");
        row("BllBankaHesap", make<BllBankaHesap>(), "M_BANK_ACC");
        row("BllBelgeNumarasi", make<BllBelgeNumarasi>(), "M_DOC_NUMBER");
        row("BllBildirim", make<BllBildirim>(), "M_BILDIRIM");
        row("BllCariKart", make<BllCariKart>(), "M_CLCARD");
        row("BllCariRota", make<BllCariRota>(), "M_CLCARD_ROUTE");
        row("BllCariRotaTamamlanan", make<BllCariRotaTamamlanan>(), "M_CLCARD_ROUTE_COMPLETE");
        row("BllClientGeoPos", make<BllClientGeoPos>(), "M_CLIENT_GEOPOS");
        row("BllDepo", make<BllDepo>(), "M_WAREHOUSE");
        row("BllDinamikSayfa", make<BllDinamikSayfa>(), "M_DYN_PAGE");
        row("BllDovizCins", make<BllDovizCins>(), "M_CURRENCY_TYPE");
        row("BllFirma", make<BllFirma>(), "M_FIRMA");
        row("BllKategori", make<BllKategori>(), "M_KATEGORI");
        row("BllKullanici", make<BllKullanici>(), "M_USER");
        row("BllLog", make<BllLog>(), "M_LOG");
        row("BllMiktarBirimDetay", make<BllMiktarBirimDetay>(), "M_UNITSETL");
        row("BllRememberAcc", make<BllRememberAcc>(), "M_REMEMBER_ACC");
        row("BllResim", make<BllResim>(), "M_IMAGE");
        row("BllRestLog", make<BllRestLog>(), "M_REST_LOG");
        row("BllSabit", make<BllSabit>(), "M_SABIT");
        row("BllSayfa", make<BllSayfa>(), "M_PAGE");
        row("BllSbtTupHareket", make<BllSbtTupHareket>(), "M_SBT_TUP_HAREKET");
        row("BllServisBilgisi", make<BllServisBilgisi>(), "M_SERVICE_INFO");
        row("BllSevkAdresleri", make<BllSevkAdresleri>(), "M_SHIPINFO");
        row("BllSiparisBaslik", make<BllSiparisBaslik>(), "M_ORDER_FICHE");
        row("BllSiparisDetay", make<BllSiparisDetay>(), "M_ORDER_LINE");
        row("BllSistemAyarlari", make<BllSistemAyarlari>(), "M_SETTINGS_SISTEM");
        row("BllSlsman", make<BllSlsman>(), "M_SLSMAN");
        row("BllStokBirim", make<BllStokBirim>(), "M_ITEM_UNIT");
        // Shares M_ORDER_FICHE with BllSiparisBaslik: two classes over one table are intended
        // here.
        row("BllStokFis", make<BllStokFis>(), "M_ORDER_FICHE");
        row("BllStokFiyat", make<BllStokFiyat>(), "M_ITEM_PRICE_LIST");
        row("BllStokKarti", make<BllStokKarti>(), "M_ITEMS");
        // Bound to the copy table, while BllViewStokKartiHs below reads the view VW_ITEMS_HS.
        row("BllStokKartiHs", make<BllStokKartiHs>(), "M_VW_ITEMS_HS_TEMP");
        row("BllTahsilatOdeme", make<BllTahsilatOdeme>(), "M_COLLECTION_PAYMENT");
        row("BllTupGazKullanim", make<BllTupGazKullanim>(), "M_TUP_GAZ_KULLANIM");
        row("BllTupKimlikKarti", make<BllTupKimlikKarti>(), "M_TUP_KIMLIK_KARTI");
        row("BllYaziciTasarimi", make<BllYaziciTasarimi>(), "M_PRINT_DESIGN");
        row("BllViewSiparisBaslik", make<BllViewSiparisBaslik>(), "VW_ORDER_FICHE");
        row("BllViewSiparisDetay", make<BllViewSiparisDetay>(), "VW_ORDER_LINE");
        row("BllViewStokKarti", make<BllViewStokKarti>(), "VW_ITEMS");
        row("BllViewStokKartiHs", make<BllViewStokKartiHs>(), "VW_ITEMS_HS");
        row("BllViewTahsilat", make<BllViewTahsilat>(), "VW_COLLECTION");
    }
    void classOverItsTable()
    {
        QFETCH(Factory, factory);
        QFETCH(QString, table);
        g_statements = 0;
        // The trace covers the factory call alone. The column query further down does run SQL and
        // must stay outside it.
        sqlite3_trace_v2(QevSqlite::handle(), SQLITE_TRACE_STMT, countStatement, nullptr);
        auto repo = factory();
        sqlite3_trace_v2(QevSqlite::handle(), 0, nullptr, nullptr);
        QCOMPARE(g_statements, 0); // nested helpers included
        // Only now is the table name read, so a constructor cannot pass by having asked the
        // database for it.
        QCOMPARE(toQString(repo->tableName()), table);
        // The name is one the schema has (a table, or a view made at start-up).
        auto columns = repo->getTableColumns();
        // A failed query and a name without columns both fail here, and the message gives the
        // table.
        QVERIFY2(columns && !columns->empty(), qPrintable(table));
    }

    void classesWithoutTableTouchNothing()
    {
        g_statements = 0;
        sqlite3_trace_v2(QevSqlite::handle(), SQLITE_TRACE_STMT, countStatement, nullptr);
        {
            // The inner block destroys the three objects before the count is compared, so
            // statements from their destructors would be noticed too.
            BllKampanya kampanya;
            BllCariRiskLimiti risk;
            BllOrtak ortak;
            QVERIFY(kampanya.calismaListesi().is_array() && kampanya.calismaListesi().empty());
            QVERIFY(kampanya.stokKodlari().isEmpty());
        }
        QCOMPARE(g_statements, 0);
        // Without this control, a trace that was not installed would also give zero, and the check
        // above would prove nothing.
        QVERIFY(QevSqlite::query("select 1")); // the trace does see a statement
        sqlite3_trace_v2(QevSqlite::handle(), 0, nullptr, nullptr);
        QCOMPARE(g_statements, 1);
    }

    void rowLimitIsReadOnceAtCreation()
    {
        // Five rows, more than either limit used below, so that each limit visibly cuts the list.
        for (int i = 0; i < 5; ++i)
            QVERIFY(BusinessDb::put("M_ITEM_UNIT", {{"LOGICALREF", i}, {"ITEMREF", 1}}));
        Static::ayarlarJson()["LIST_AMOUNT"] = 3;
        BllStokBirim before;
        BllSiparisBaslik baslikBefore; // lines and headers are never limited
        // Changed between the two constructions: the first object must go on with 3 while the
        // second starts with 2. A limit read at query time would give 2 for both.
        Static::ayarlarJson()["LIST_AMOUNT"] = 2;
        BllStokBirim after;
        QCOMPARE(before.rowLimit(), 3);
        QCOMPARE(int(before.getAll()->size()), 3);
        QCOMPARE(int(after.getAll()->size()), 2);
        // An explicit take overrides the object's own limit, even upwards: 4 rows although the
        // limit is 2.
        QCOMPARE(int(after.getAll({.take = 4})->size()), 4);
        // With takeDahil false no limit applies, and all five rows come back.
        QCOMPARE(int(after.getAll({.takeDahil = false})->size()), 5);
        // The header object was made while LIST_AMOUNT was 3. Four stored rows all coming back
        // shows that it ignores the setting.
        for (int i = 0; i < 4; ++i)
            QVERIFY(BusinessDb::put("M_ORDER_FICHE", {{"M_TYPE", 1}}));
        QCOMPARE(int(baslikBefore.getAll()->size()), 4);
    }

    void instancesShareTheRowsAndTheBankAccounts()
    {
        BllSiparisDetay first, second;
        // Written through one object and read through the other, so the row must come from the
        // table and not from something the first object holds.
        QVERIFY(first.insertOrUpdate({{"ORDFICHEREF", -1}, {"AMOUNT", 2.0}}));
        auto seen = second.getAll({.entity = Json{{"ORDFICHEREF", -1}}});
        QCOMPARE(int(seen->size()), 1);
        // Compares addresses: both calls must hand out the same object, not equal copies.
        QCOMPARE(&BllBanka::bankaHesap(), &BllBanka::bankaHesap());
        QCOMPARE(toQString(BllBanka::bankaHesap().tableName()), QStringLiteral("M_BANK_ACC"));
    }

    void collectionDefaultRecord()
    {
        // Compared as text, so the order of the keys and the difference between 1.0 and 1 matter,
        // which a comparison of JSON values would let pass.
        QCOMPARE(BllTahsilatOdeme().varsayilanKayit().dump(),
                 std::string(R"({"CURRENCY":160,"CURR_RATE":1.0,"BATCHNUM":"","CREDITCNO":"","APPROVENUM":"","DOCODE":""})"));
    }

    void emptyFirmTableGivesOnlyTheDefaultName()
    {
        // A left-over title from an earlier firm. If the call set just the name and did not reset
        // the rest, the comparison with a fresh record would find it in TITLE.
        Static::firma().set("TITLE", "önceki");
        runTask(BllFirma().firmaBilgileriAyarla());
        const Json f = Static::firma().toJson();
        QCOMPARE(text(f["NAME"]), BllFirma::varsayilanFirmaAdi());
        const Json fresh = M_FIRMA().toJson();
        for (auto it = f.begin(); it != f.end(); ++it) {
            // NAME is checked above and differs from a fresh record on purpose. The two time
            // stamps may differ between records made at different moments.
            if (it.key() == "NAME" || it.key() == "CREATED_DATE" || it.key() == "LAST_MODIFIED_DATE")
                continue;
            QVERIFY2(*it == fresh[it.key()], it.key().c_str());
        }
    }
};

QEV_TEST_CLASS(BllFrameTest)
#include "bllframetest.moc"
