// The items, addresses, positions, routes, audit, numbering, reference and gas-cylinder
// records: their exact table texts and the keys their writers give, in order.
#include "classes/qevrecordcatalog.h"
#include "models/m_bildirim.h"
#include "models/m_clcard_route.h"
#include "models/m_clcard_route_complete.h"
#include "models/m_client_geopos.h"
#include "models/m_doc_number.h"
#include "models/m_image.h"
#include "models/m_item_price_list.h"
#include "models/m_item_unit.h"
#include "models/m_items.h"
#include "models/m_items_hs.h"
#include "models/m_kategori.h"
#include "models/m_rest_log.h"
#include "models/m_sabit.h"
#include "models/m_sbt_tup_hareket.h"
#include "models/m_shipinfo.h"
#include "models/m_slsman.h"
#include "models/m_talep_fis_hareket.h"
#include "models/m_tup_gaz_kullanim.h"
#include "models/m_tup_kimlik_karti.h"
#include "models/m_unitsetl.h"
#include "models/m_warehouse.h"
#include "models/mapobject.h"
#include "models/nivrogazanaliz.h"
#include "qevtestregistry.h"
#include "recordtablecheck.h"

#include <QtTest>


// Pins down the storage contract of a family of records at three levels: the exact SQL text that
// opens a table, the list and order of the JSON keys a record writes, and the places where those
// two orders part. Two of the tests are data-driven, so Qt runs the matching _data slot first and
// then the test once for each row. Most expectations are looked up by table name, while the
// remaining tests call the record classes directly. The slots share no state and can run in any
// order. Adding, removing or moving a field means changing the text, the key count, the positions
// and possibly the order runs together.
class RecordTablesTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt calls this slot before tableTexts() because of the _data suffix, and runs the test once
    // per row. A row must fill the columns in the order they are added here, with matching types,
    // so the table-only rows still carry values for the key cells.
    void tableTexts_data()
    {
        QTest::addColumn<QString>("table");
        // The literals are wrapped in std::string because a bare literal streamed into a row is
        // stored as a QString, as happens for the table name. Without the wrapper the cell type
        // would not match this column and Qt would stop on the mismatch.
        QTest::addColumn<std::string>("text");
        QTest::addColumn<int>("keyCount"); // -1: a table only, no fields
        QTest::addColumn<QString>("firstKey");
        QTest::addColumn<QString>("lastKey");
        QTest::addColumn<QString>("namedKey");
        // Counted from zero, as the M_REST_LOG row shows: its three keys are PK_ID, SONUC_JSON and
        // TARIH, and SONUC_JSON is given position 1. Together with the count and the two end keys,
        // this catches a field that moved inside the list while the total stayed the same.
        QTest::addColumn<int>("namedPosition");

        // The text declares 35 columns and the writer gives 43 keys, eight more. CYPHCODE is the
        // tenth column, index 9, but is expected at index 34 among the keys, just before IS_SYNC.
        // The text stops after a comma with its bracket still open, so it is not a complete
        // statement until more columns or constraints and the closing bracket follow.
        QTest::newRow("M_ITEMS") << "M_ITEMS"
            << std::string("CREATE TABLE IF NOT EXISTS M_ITEMS (PK_ID INTEGER PRIMARY KEY ASC,LOGICALREF int,CODE text,"
                   "NAME text,CARDTYPE smallint,STGRPCODE text,DESCR text,MarkaID INTEGER,SPECODE text,"
                   "CYPHCODE text,Kategori text,TRACKTYPE smallint,APPROVE smallint,APPROVED smallint,"
                   "NAME2 text,NAME3 text,PAYMENTREF INTEGER,CANCONFIGURE smallint,SATIS double,GIRIS double,"
                   "CIKIS double,KALAN double,SPECODE5 text,VAT double,UNITSETREF INTEGER,ACTIVE smallint,"
                   "EXTACCESSFLAGS INTEGER,ITEM_CONTENT_JSON text,ADDTAXREF INTEGER,SPECODE1 text,SPECODE2 text,"
                   "SPECODE3 text,SPECODE4 text,VARYANT_MIKTAR_JSON text,B2CCODE text,")
            << 43 << "PK_ID" << "SPEC_FIELD3" << "CYPHCODE" << 34;
        // GROSSWGHTREF is the last of the 24 columns and sits at index 23 in both orders, so it
        // marks where the table's own fields end. The remaining eight of the 32 keys come after
        // it.
        QTest::newRow("M_ITEM_UNIT") << "M_ITEM_UNIT"
            << std::string("CREATE TABLE IF NOT EXISTS M_ITEM_UNIT (PK_ID INTEGER PRIMARY KEY ASC,LOGICALREF INTEGER,"
                   "ITEMREF INTEGER,UNITLINEREF INTEGER,CONVFACT1 double,CONVFACT2 double,VARIANTREF INTEGER,"
                   "UNIT_BARCODE text,WIDTH double,LENGTH double,HEIGHT double,AREA double,VOLUME_ double,"
                   "WEIGHT double,WIDTHREF INTEGER,LENGTHREF INTEGER,HEIGHTREF INTEGER,AREAREF INTEGER,"
                   "VOLUMEREF INTEGER,WEIGHTREF INTEGER,GROSSVOLUME double,GROSSWEIGHT double,"
                   "GROSSVOLREF INTEGER,GROSSWGHTREF INTEGER,")
            << 32 << "PK_ID" << "SPEC_FIELD3" << "GROSSWGHTREF" << 23;
        // VOLUMEREF is index 19 in the text but 18 among the keys, because the writer puts it
        // ahead of AREAREF. Adjacent literals are joined with nothing between them, so the comma
        // at the end of a source line is part of the SQL and must survive any rewrapping.
        QTest::newRow("M_UNITSETL") << "M_UNITSETL"
            << std::string("CREATE TABLE IF NOT EXISTS M_UNITSETL (PK_ID INTEGER PRIMARY KEY ASC,LOGICALREF INTEGER,"
                   "CODE text,NAME text,UNITSETREF INTEGER,LINENR smallint,MAINUNIT smallint,CONVFACT1 double,"
                   "CONVFACT2 double,WIDTH double,LENGTH double,HEIGHT double,AREA double,VOLUME_ double,"
                   "WEIGHT double,WIDTHREF INTEGER,LENGTHREF INTEGER,HEIGHTREF INTEGER,AREAREF INTEGER,"
                   "VOLUMEREF INTEGER,WEIGHTREF INTEGER,DIVUNIT smallint,MEASURECODE text,GLOBALCODE text,")
            << 32 << "PK_ID" << "SPEC_FIELD3" << "VOLUMEREF" << 18;
        // ODEME_PLANI is index 32 in the text and 33 among the keys. The shift of one comes from
        // VARIANTCODE, the last column here, which the writer gives before the CAPIBLOCK_MODIFIED
        // fields.
        QTest::newRow("M_ITEM_PRICE_LIST") << "M_ITEM_PRICE_LIST"
            << std::string("CREATE TABLE IF NOT EXISTS M_ITEM_PRICE_LIST (PK_ID INTEGER PRIMARY KEY ASC,"
                   "LOGICALREF INTEGER,CARDREF INTEGER,CLIENTCODE text,CLSPECODE text,PAYPLANREF INTEGER,"
                   "PRICE double,UOMREF integer,INCVAT smallint,CURRENCY smallint,PRIORITY smallint,"
                   "PTYPE smallint,MTRLTYPE smallint,BEGDATE datetime,ENDDATE datetime,SHIPTYP text,"
                   "RECSTATUS smallint,UNITCONVERT smallint,DEFINITION_ text,CODE text,GRPCODE text,"
                   "ORDERNR smallint,ACTIVE smallint,WFLOWCRDREF integer,CONDITION text,CYPHCODE text,"
                   "PRICE_TRY double,CAPIBLOCK_MODIFIEDDATE datetime,CAPIBLOCK_MODIFIEDBY smallint,"
                   "CAPIBLOCK_MODIFIEDHOUR smallint,CAPIBLOCK_MODIFIEDMIN smallint,"
                   "CAPIBLOCK_MODIFIEDSEC smallint,ODEME_PLANI text,VARIANTCODE text,")
            << 42 << "PK_ID" << "SPEC_FIELD3" << "ODEME_PLANI" << 33;
        // DETAYLAR_JSON is expected as a key at position 5 although the text has no such column: a
        // record can write a field that its table text does not declare. The text has 11 columns
        // against 20 keys.
        QTest::newRow("M_IMAGE") << "M_IMAGE"
            << std::string("CREATE TABLE IF NOT EXISTS M_IMAGE (PK_ID INTEGER PRIMARY KEY ASC,ID INTEGER,"
                   "IMAGE_TYPE smallint,IMAGE_PATH text,IMAGE_URL text,DEFAULT_IMAGE smallint,"
                   "SOURCE_REF INTEGER,IMAGE_NAME text,IMAGE_EXT text,TITLE text,DESCR text,")
            << 20 << "PK_ID" << "SPEC_FIELD3" << "DETAYLAR_JSON" << 5;
        // PK_ID_TEMP is the primary key here and PK_ID is an ordinary integer column, so the same
        // PK_ID value may occur in several rows. This is a table-only row: -1 stands in for a key
        // count, and the cells after it are just fillers.
        QTest::newRow("M_VW_ITEMS_HS_TEMP") << "M_VW_ITEMS_HS_TEMP"
            << std::string("CREATE TABLE IF NOT EXISTS M_VW_ITEMS_HS_TEMP (PK_ID_TEMP INTEGER PRIMARY KEY ASC,"
                   "PK_ID INTEGER,LOGICALREF INTEGER,CODE TEXT,SPECODE TEXT,SPECODE2 TEXT,SPECODE3 TEXT,"
                   "SPECODE4 TEXT,SPECODE5 TEXT,NAME TEXT,KALAN DOUBLE,CIKIS DOUBLE,UNITSETREF INTEGER,"
                   "VAT DOUBLE,STGRPCODE TEXT,TRACKTYPE smallint,B2CCODE TEXT,GIRIS DOUBLE,"
                   "CANCONFIGURE smallint,HIZLI_MIKTAR DOUBLE,RESIM TEXT,RESIM_URL TEXT,PRICE DOUBLE,"
                   "PRICE_CURRTYP INTEGER,INCVAT DOUBLE,PRICE_PRIORITY INTEGER,PAYPLANREF INTEGER,"
                   "PRICE_CYPHCODE text,ITEMUNIT_LOGICALREF INTEGER,UNITLINEREF INTEGER,UNIT_BARCODE TEXT,"
                   "ITEMUNIT_CONVFACT1 DOUBLE,ITEMUNIT_CONVFACT2 DOUBLE,UNITLINE_CODE text,UNITLINE_NAME TEXT,"
                   "MAINUNIT SMALLINT,")
            << -1 << "" << "" << "" << 0;
        // DEFAULTFLG is the third column, index 2, yet the writer gives it at index 21, after the
        // other 21 table fields. Code that pairs keys with columns by position would therefore mix
        // up values; they have to be matched by name.
        QTest::newRow("M_SHIPINFO") << "M_SHIPINFO"
            << std::string("CREATE TABLE IF NOT EXISTS M_SHIPINFO (PK_ID INTEGER PRIMARY KEY ASC,LOGICALREF INTEGER,"
                   "DEFAULTFLG INTEGER,CLIENTREF INTEGER,CODE text,POSTCODE text,NAME text,ADDR1 text,"
                   "ADDR2 text,CITY text,COUNTRY text,TELNRS1 text,TELNRS2 text,FAXNR text,TRADINGGRP text,"
                   "TAXOFFICE text,TAXNR text,TOWN text,DISTRICT text,ACTIVE smallint,TITLE text,EMAILADDR text,")
            << 30 << "PK_ID" << "SPEC_FIELD3" << "DEFAULTFLG" << 21;
        // CARI_ID moves from index 2 in the text to 11 among the keys. The 17 columns plus eight
        // further keys make the expected 25.
        QTest::newRow("M_CLIENT_GEOPOS") << "M_CLIENT_GEOPOS"
            << std::string("CREATE TABLE IF NOT EXISTS M_CLIENT_GEOPOS (PK_ID INTEGER PRIMARY KEY ASC,"
                   "KULLANICI_ID INTEGER,CARI_ID INTEGER,KONUM_TURU integer,ENLEM double,BOYLAM double,"
                   "RAKIM double,HIZ double,DOGRULUK double,RAKIM_DOGRULUK double,BASLIK double,"
                   "ZAMAN_DAMGASI double,KAYNAK_REF integer,BELGE_NO text,OZEL_ALAN1 text,OZEL_ALAN2 double,"
                   "ISLEM_TARIHI datetime,")
            << 25 << "PK_ID" << "SPEC_FIELD3" << "CARI_ID" << 11;
        // The column names mix upper case with Subject, JsonData and ResourceID. The expected text
        // is compared as a string, so a change of letter case counts as a difference even though
        // SQLite would treat the names as equal.
        QTest::newRow("M_CLCARD_ROUTE") << "M_CLCARD_ROUTE"
            << std::string("CREATE TABLE IF NOT EXISTS M_CLCARD_ROUTE (PK_ID INTEGER PRIMARY KEY ASC,ID INTEGER,"
                   "APPOINTMENT_ID INTEGER,CLCARD_ID INTEGER,DEFINITION_ text,SPECODE2 text,Subject text,"
                   "ORDER_NR INTEGER,JsonData text,ResourceID INTEGER,")
            << -1 << "" << "" << "" << 0;
        QTest::newRow("M_CLCARD_ROUTE_COMPLETE") << "M_CLCARD_ROUTE_COMPLETE"
            << std::string("CREATE TABLE IF NOT EXISTS M_CLCARD_ROUTE_COMPLETE (PK_ID INTEGER PRIMARY KEY ASC,"
                   "CLCARD_ID INTEGER,TARIH datetime,")
            << -1 << "" << "" << "" << 0;
        // The space after the opening bracket belongs to the expected text and is not found in the
        // other rows. This is also the one row with keys where the count equals the number of
        // columns, three of each, so nothing follows TARIH.
        QTest::newRow("M_REST_LOG") << "M_REST_LOG"
            << std::string("CREATE TABLE IF NOT EXISTS M_REST_LOG ( PK_ID INTEGER PRIMARY KEY ASC,SONUC_JSON text,"
                   "TARIH datetime,")
            << 3 << "PK_ID" << "TARIH" << "SONUC_JSON" << 1;
        // The seven columns and eight further keys make 15. OP_TYPE is index 3 in the text but 6
        // among the keys, where it closes the run of table fields.
        QTest::newRow("M_DOC_NUMBER") << "M_DOC_NUMBER"
            << std::string("CREATE TABLE IF NOT EXISTS M_DOC_NUMBER (PK_ID INTEGER PRIMARY KEY ASC,LOGICALREF integer,"
                   "DOC_TYPE integer,OP_TYPE integer,DOC_SERI text,DOC_NUMBER integer,NUMBER_OF_CHAR integer,")
            << 15 << "PK_ID" << "SPEC_FIELD3" << "OP_TYPE" << 6;
        // URUNLER is index 12 in the text and 15 among the keys. With 16 columns, 15 is the last
        // index of the table's own fields, so the writer gives the OZEL_KOD fields before it.
        QTest::newRow("M_KATEGORI") << "M_KATEGORI"
            << std::string("CREATE TABLE IF NOT EXISTS M_KATEGORI (PK_ID INTEGER PRIMARY KEY ASC,ID int,KATEGORI_ID int,"
                   "PARENT_ID int,CULTURE text,ADI text,KISA_ACIKLAMA text,CHARSET_REF int,YETKI_KODU text,"
                   "CARI_KOD text,CARI_SPECODE text,CARI_YETKI_KODU text,URUNLER text,OZEL_KOD1 text,"
                   "OZEL_KOD2 text,OZEL_KOD3 text,")
            << 24 << "PK_ID" << "SPEC_FIELD3" << "URUNLER" << 15;
        // This text starts with a plain ID column and declares no primary key, so the table itself
        // does not reject a repeated ID.
        QTest::newRow("M_BILDIRIM") << "M_BILDIRIM"
            << std::string("CREATE TABLE IF NOT EXISTS M_BILDIRIM (ID int,TUR int,BASLIK text,ICERIK text,"
                   "BASLANGIC_TARIHI datetime,BITIS_TARIHI datetime,MODUL_JSON_ARRAY text,"
                   "JVR_CLIENT_JSON_ARRAY text,JVR_CLIENT_AUTH_JSON_ARRAY text,"
                   "GONDERILECEK_JVR_CLIENT_JSON_ARRAY text,GONDERILECEK_JVR_CLIENT_AUTH_JSON_ARRAY text,"
                   "GONDERILECEK_CARI_GRUP_JSON_ARRAY text,GONDERILECEK_CARI_ID_JSON_ARRAY text,"
                   "ISLEMI_YAPAN_JVR_CLIENT_ID int,OZEL_ALAN1 int,OZEL_ALAN2 double,")
            << -1 << "" << "" << "" << 0;
        // Here CAPIBLOCK_MODIFIEDBY comes before CAPIBLOCK_MODIFIEDDATE, the reverse of
        // M_ITEM_PRICE_LIST. The shared prefix does not mean a shared block that can be copied
        // from one table text to another.
        QTest::newRow("M_SLSMAN") << "M_SLSMAN"
            << std::string("CREATE TABLE IF NOT EXISTS M_SLSMAN (PK_ID INTEGER PRIMARY KEY ASC,LOGICALREF INTEGER,"
                   "CODE text,DEFINITION_ text,CARDTYPE smallint,SPECODE text,CYPHCODE text,POSITION_ text,"
                   "ACTIVE smallint,CAPIBLOCK_CREATEDBY smallint,CAPIBLOCK_CREADEDDATE datetime,"
                   "CAPIBLOCK_CREATEDHOUR smallint,CAPIBLOCK_CREATEDMIN smallint,CAPIBLOCK_CREATEDSEC smallint,"
                   "CAPIBLOCK_MODIFIEDBY smallint,CAPIBLOCK_MODIFIEDDATE datetime,"
                   "CAPIBLOCK_MODIFIEDHOUR smallint,CAPIBLOCK_MODIFIEDMIN smallint,"
                   "CAPIBLOCK_MODIFIEDSEC smallint,SITEID INTEGER,ORGLOGICREF INTEGER,USERID smallint,"
                   "DEPTID smallint,DIVISID smallint,FIRMNR smallint,RECSTATUS smallint,TYP smallint,"
                   "TELNUMBER text,")
            << -1 << "" << "" << "" << 0;
        QTest::newRow("M_WAREHOUSE") << "M_WAREHOUSE"
            << std::string("CREATE TABLE IF NOT EXISTS M_WAREHOUSE (PK_ID INTEGER PRIMARY KEY ASC,LOGICALREF INTEGER,"
                   "FIRMNR smallint,NR smallint,NAME text,DIVISNR smallint,FACTNR smallint,COSTGRP smallint,"
                   "SITEID smallint,USEREXT INTEGER,MODDATE datetime,MODTIME INTEGER,VIRTUALINVEN smallint,"
                   "LONGITUDE text,LATITUTE text,")
            << -1 << "" << "" << "" << 0;
        // Like M_BILDIRIM, this table has no PK_ID and no primary key, so rows with the same TYPE
        // and CODE are not refused by the text shown here.
        QTest::newRow("M_SABIT") << "M_SABIT"
            << std::string("CREATE TABLE IF NOT EXISTS M_SABIT (TYPE int,CODE text,JSON_OBJECT text,")
            << -1 << "" << "" << "" << 0;
        // The writer ends with IS_SYNC and gives 61 keys for 59 columns, so the longer tail ending
        // in SPEC_FIELD3 that most other rows expect does not apply. TUP_STOK_BIRIM_SET_ID is
        // index 54 in the text and 40 among the keys.
        QTest::newRow("M_TUP_KIMLIK_KARTI") << "M_TUP_KIMLIK_KARTI"
            << std::string("CREATE TABLE IF NOT EXISTS M_TUP_KIMLIK_KARTI (PK_ID INTEGER PRIMARY KEY ASC,ID INTEGER,"
                   "PARENT_ID INTEGER,TUP_STOK_ID INTEGER,SERI_NO text,SERI_NO_ENT text,SERI_NO_SANBAK text,"
                   "SERI_NO_URETICI text,TUP_SAHIBI_ID INTEGER,EK_BARKOD text,URETIM_TARIHI datetime,"
                   "SON_TEST_TARIHI datetime,GELECEK_TEST_TARIHI datetime,ISLETME_BASINCI text,"
                   "TEST_BASINCI text,STANDART_NO text,PI_KONTROL text,TUP_ET_KALINLIGI text,TUP_AGIRLIK text,"
                   "TUP_SU_HACMI text,ACIKLAMA text,SON_TEST_YAPAN_KURULUS text,HAREKET_DURUM_ID INTEGER,"
                   "SON_DURUM_DEPO_ID INTEGER,SON_DURUM_MUSTERI_ID INTEGER,SON_VERILIS_FIYATI DOUBLE,"
                   "DEPOZITO_DURUMU INTEGER,TUP_SAHIBI text,TUP_SAHIBI_BORC double,TUP_SAHIBI_ALACAK double,"
                   "TUP_STOK_AKTIF INTEGER,TUP_STOK_ADI text,TUP_STOK_ADI2 text,TUP_STOK_ADI3 text,"
                   "TUP_STOK_STGRPCODE text,TUP_STOK_SPECODE text,TUP_STOK_SPECODE2 text,TUP_STOK_SPECODE3 text,"
                   "TUP_STOK_SPECODE4 text,TUP_STOK_SPECODE5 text,HAREKET_DURUM_ADI text,"
                   "HAREKET_GIRIS_CIKIS INTEGER,HAREKET_SONRAKI_ASAMA_JSON text,HAREKET_MODUL_KODU text,"
                   "SON_DURUM_MUSTERI text,SON_DURUM_DEPO text,SON_DURUM_MUSTERI_BORC double,"
                   "SON_DURUM_MUSTERI_ALACAK double,URETICI_FIRMA_CODE text,URETICI_FIRMA_UNVAN text,"
                   "URETICI_FIRMA_UNVAN2 text,URETICI_FIRMA_ID INTEGER,"
                   "SON_GIRIS_GAZ_MIKTAR_BIRIM_DETAY_ID INTEGER,SON_GIRIS_GAZ_MIKTAR double,"
                   "TUP_STOK_BIRIM_SET_ID INTEGER,SANAL_TUP INTEGER,DEGISIM_TUPU INTEGER,"
                   "DEGISIM_FIRMA_ID INTEGER,DETAYLARI_GOSTER INTEGER,")
            << 61 << "PK_ID" << "IS_SYNC" << "TUP_STOK_BIRIM_SET_ID" << 40;
        QTest::newRow("M_SBT_TUP_HAREKET") << "M_SBT_TUP_HAREKET"
            << std::string("CREATE TABLE IF NOT EXISTS M_SBT_TUP_HAREKET (PK_ID INTEGER PRIMARY KEY ASC,ID INTEGER,"
                   "ADI text,KISA_KOD text,SONRAKI_ASAMA_JSON text,MODUL_KODU text,GIRIS_CIKIS INTEGER,"
                   "FA_ICON text,ION_ICON text,CSS_CLASS text,OZEL_ALAN text,OZEL_ALAN2 double,"
                   "DOLULUK_DURUMU INTEGER,")
            << -1 << "" << "" << "" << 0;
        // The tube and gas halves use parallel names that differ only in the TUP_ or GAZ_ prefix,
        // and the type words mix TEXT with lower-case double. Both matter when editing, because
        // the comparison is on the literal text.
        QTest::newRow("M_TUP_GAZ_KULLANIM") << "M_TUP_GAZ_KULLANIM"
            << std::string("CREATE TABLE IF NOT EXISTS M_TUP_GAZ_KULLANIM (PK_ID INTEGER PRIMARY KEY ASC,ID INTEGER,"
                   "TUP_BIRIM_SET_ID INTEGER,GAZ_BIRIM_SET_ID INTEGER,KULLANIM_MIKTARI double,"
                   "TUP_STOK_ID INTEGER,TUP_BIRIM_DETAY_ID INTEGER,TUP_BIRIM_BARKOD TEXT,TUP_DONUSUM1 double,"
                   "TUP_DONUSUM2 double,GAZ_STOK_ID INTEGER,GAZ_BIRIM_DETAY_ID INTEGER,GAZ_BIRIM_BARKOD TEXT,"
                   "GAZ_DONUSUM1 double,GAZ_DONUSUM2 double,TUP_MBD_ANABIRIM INTEGER,TUP_MBD_ADI TEXT,"
                   "TUP_MBD_KODU TEXT,GAZ_MBD_ANABIRIM INTEGER,GAZ_MBD_ADI TEXT,GAZ_MBD_KODU TEXT,"
                   "TUP_STOK_AKTIF INTEGER,TUP_STOK_ADI TEXT,TUP_STOK_ADI2 TEXT,TUP_STOK_ADI3 TEXT,"
                   "TUP_STOK_SPECODE TEXT,TUP_STOK_SPECODE2 TEXT,TUP_STOK_SPECODE3 TEXT,TUP_STOK_SPECODE4 TEXT,"
                   "TUP_STOK_SPECODE5 TEXT,TUP_STOK_BIRIM_SET_ID INTEGER,GAZ_STOK_AKTIF INTEGER,"
                   "GAZ_STOK_ADI TEXT,GAZ_STOK_ADI2 TEXT,GAZ_STOK_ADI3 TEXT,GAZ_STOK_SPECODE TEXT,"
                   "GAZ_STOK_SPECODE2 TEXT,GAZ_STOK_SPECODE3 TEXT,GAZ_STOK_SPECODE4 TEXT,GAZ_STOK_SPECODE5 TEXT,"
                   "GAZ_STOK_BIRIM_SET_ID INTEGER,")
            << -1 << "" << "" << "" << 0;
    }
    // The helper takes no arguments and reads the current row through Qt's test data, so the
    // column names and types set up in tableTexts_data() form its interface. A failed check inside
    // a helper returns only from the helper, which does no harm while this call is the whole body.
    void tableTexts() { checkRecordTableRow(); }

    // The classes answer their own table text; the table of the quick-sale class is named
    // after the copy it holds.
    void classesGiveTheirTableText()
    {
        QCOMPARE(M_ITEMS_HS::tableName(), std::string("M_VW_ITEMS_HS_TEMP"));
        // rfind() with start position 0 can match only at index 0, so this is a starts-with test
        // that does not search the rest of the text. It fixes the order of the two ids without
        // repeating the whole statement.
        QVERIFY(M_ITEMS_HS::TableQuery().rfind("CREATE TABLE IF NOT EXISTS M_VW_ITEMS_HS_TEMP (PK_ID_TEMP INTEGER PRIMARY KEY ASC,PK_ID INTEGER,", 0) == 0);
        // The 72 characters are counted: 27 up to the table name, 10 for the name, 3 for the
        // spaced bracket, 30 for the key column with its comma, and the 2 letters that begin
        // SONUC_JSON. If the expected prefix changes, the length has to change with it.
        QCOMPARE(M_REST_LOG::TableQuery().substr(0, 72),
                 std::string("CREATE TABLE IF NOT EXISTS M_REST_LOG ( PK_ID INTEGER PRIMARY KEY ASC,SO"));
        // The trailing comma lets a caller append further columns without adding a separator
        // first. The 18 classes listed here and the two checked above cover the 20 tables of
        // tableTexts_data(), so a new table belongs in both places. QCOMPARE leaves the test at
        // the first failure, so later entries are then not examined.
        for (const std::string &t : {M_ITEMS::TableQuery(), M_ITEM_UNIT::TableQuery(), M_UNITSETL::TableQuery(),
                                     M_ITEM_PRICE_LIST::TableQuery(), M_IMAGE::TableQuery(), M_SHIPINFO::TableQuery(),
                                     M_CLIENT_GEOPOS::TableQuery(), M_CLCARD_ROUTE::TableQuery(),
                                     M_CLCARD_ROUTE_COMPLETE::TableQuery(), M_DOC_NUMBER::TableQuery(),
                                     M_KATEGORI::TableQuery(), M_BILDIRIM::TableQuery(), M_SABIT::TableQuery(),
                                     M_SLSMAN::TableQuery(), M_WAREHOUSE::TableQuery(),
                                     M_TUP_KIMLIK_KARTI::TableQuery(), M_SBT_TUP_HAREKET::TableQuery(),
                                     M_TUP_GAZ_KULLANIM::TableQuery()})
            QCOMPARE(t.back(), ',');
    }

    // The writer's order against the table's where the two differ.
    void writerOrderDiffersFromTableOrder_data()
    {
        // The two runs of a row are located and compared independently, so they may start at
        // different names and have different lengths. Each needs to be an unbroken stretch of its
        // own order, starting with the name used to find it.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("writerRun"); // consecutive keys of the writer
        QTest::addColumn<QStringList>("tableRun");  // the same names as the table declares them
        QTest::newRow("M_UNITSETL") << "M_UNITSETL" << QStringList{"HEIGHTREF", "VOLUMEREF", "AREAREF", "WEIGHTREF"}
                                    << QStringList{"HEIGHTREF", "AREAREF", "VOLUMEREF", "WEIGHTREF"};
        // In the writer, CYPHCODE comes after VARYANT_MIKTAR_JSON and right before IS_SYNC; in the
        // table it stands between SPECODE and Kategori. The table run therefore starts from a
        // different name than the writer run.
        QTest::newRow("M_ITEMS") << "M_ITEMS"
                                 << QStringList{"SPECODE4", "SPECODE5", "B2CCODE", "VARYANT_MIKTAR_JSON", "CYPHCODE", "IS_SYNC"}
                                 << QStringList{"SPECODE", "CYPHCODE", "Kategori"};
        QTest::newRow("M_ITEM_PRICE_LIST") << "M_ITEM_PRICE_LIST"
                                           << QStringList{"WFLOWCRDREF", "PRICE_TRY", "CONDITION", "CYPHCODE", "VARIANTCODE",
                                                          "CAPIBLOCK_MODIFIEDDATE"}
                                           << QStringList{"WFLOWCRDREF", "CONDITION", "CYPHCODE", "PRICE_TRY",
                                                          "CAPIBLOCK_MODIFIEDDATE"};
        QTest::newRow("M_SHIPINFO") << "M_SHIPINFO"
                                    << QStringList{"DISTRICT", "POSTCODE", "ACTIVE", "TITLE", "EMAILADDR", "DEFAULTFLG", "IS_SYNC"}
                                    << QStringList{"PK_ID", "LOGICALREF", "DEFAULTFLG", "CLIENTREF", "CODE", "POSTCODE"};
        QTest::newRow("M_CLIENT_GEOPOS") << "M_CLIENT_GEOPOS"
                                         << QStringList{"RAKIM_DOGRULUK", "ZAMAN_DAMGASI", "BASLIK", "CARI_ID", "KAYNAK_REF"}
                                         << QStringList{"PK_ID", "KULLANICI_ID", "CARI_ID", "KONUM_TURU"};
        // This agrees with the tableTexts_data() row: with DOC_TYPE at key index 2, DOC_SERI,
        // DOC_NUMBER and NUMBER_OF_CHAR take 3 to 5 and OP_TYPE lands on 6. Changing the order
        // means changing both rows.
        QTest::newRow("M_DOC_NUMBER") << "M_DOC_NUMBER"
                                      << QStringList{"DOC_TYPE", "DOC_SERI", "DOC_NUMBER", "NUMBER_OF_CHAR", "OP_TYPE", "IS_SYNC"}
                                      << QStringList{"DOC_TYPE", "OP_TYPE", "DOC_SERI"};
        QTest::newRow("M_KATEGORI") << "M_KATEGORI"
                                    << QStringList{"KATEGORI_ID", "CULTURE", "PARENT_ID", "ADI"}
                                    << QStringList{"KATEGORI_ID", "PARENT_ID", "CULTURE", "ADI"};
        // TUP_STOK_BIRIM_SET_ID sits between the two neighbours in the writer, while in the table
        // they are adjacent. The shorter table run proves that the column is absent from that
        // spot.
        QTest::newRow("M_TUP_KIMLIK_KARTI") << "M_TUP_KIMLIK_KARTI"
                                            << QStringList{"TUP_STOK_SPECODE5", "TUP_STOK_BIRIM_SET_ID", "HAREKET_DURUM_ADI"}
                                            << QStringList{"TUP_STOK_SPECODE5", "HAREKET_DURUM_ADI"};
    }
    void writerOrderDiffersFromTableOrder()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, writerRun);
        QFETCH(QStringList, tableRun);
        // The lookup gives a null pointer for a name it does not know, so the check has to come
        // before the schema is dereferenced below.
        const RecordSchema *schema = RecordCatalog::find(table.toStdString());
        QVERIFY(schema);
        // A record built from the schema alone, with no values set, is enough here, since only the
        // names and order of the keys are compared.
        const QStringList keys = keysOf(Record(*schema).writeJson());
        const int at = keys.indexOf(writerRun.first());
        // indexOf() gives -1 for a missing name. Stopping here reports that plainly instead of
        // passing -1 on to mid() and failing on an unrelated slice.
        QVERIFY(at >= 0);
        // mid() returns fewer items when the list ends early, so a run cut short at the end fails
        // on its length rather than reading past the list.
        QCOMPARE(keys.mid(at, writerRun.size()), writerRun);
        QStringList columns;
        for (const std::string &c : schema->textColumnNames())
            columns << QString::fromStdString(c);
        const int cat = columns.indexOf(tableRun.first());
        QVERIFY(cat >= 0);
        QCOMPARE(columns.mid(cat, tableRun.size()), tableRun);
    }

    // Message records have no table: their writers give every key, in order.
    void messageRecordsWriteEveryKey()
    {
        // Comparing the dumped text rather than parsed JSON also pins the key order and the
        // default values, such as "0" for grup as a string and false for draggable as a boolean.
        // The adjacent raw literals join into one string without spaces, matching the compact form
        // that dump() gives by default.
        QCOMPARE(QString::fromStdString(MapObject().toJson().dump()),
                 QStringLiteral(R"({"coords":[],"setCenter":false,"grup":"0","draggable":false,)"
                                R"("iconPreset":"islands#dotIcon","iconGlyph":"","iconColor":"red",)"
                                R"("iconCaptionMaxWidth":"","iconCaption":"","ballonContent":""})"));
        // Having no table is checked from both sides: the schema itself says so, and a catalog
        // lookup by the class name finds nothing.
        QVERIFY(!MapObject::schema().hasTable());
        QVERIFY(!RecordCatalog::find("MapObject"));

        // Unset fields appear as null instead of being left out, so a reader can rely on the four
        // keys being present.
        QCOMPARE(QString::fromStdString(NivroGazAnaliz().toJson().dump()),
                 QStringLiteral(R"({"guid":null,"saflik":null,"dolumBasinci":null,"sicaklik":null})"));
        // Designated initializers must follow the declaration order of the members, so moving
        // saflik after sicaklik in the type would stop this from compiling. The value "99,5" stays
        // a string with its decimal comma and is not turned into a number, and the two fields not
        // named remain null.
        const Json given = NivroGazAnaliz({.saflik = "99,5", .sicaklik = "21"}).toJson();
        QCOMPARE(given, Json::parse(R"({"guid":null,"saflik":"99,5","dolumBasinci":null,"sicaklik":"21"})"));

        const QStringList talep = keysOf(M_TALEP_FIS_HAREKET().toJson());
        // The count and the fixed positions work together. A key inserted before index 17 moves
        // MEETTYPE and GUID and makes the count 80, while one added after GUID changes only the
        // count, or also the last key if it is appended. With 79 keys the last index is 78, so
        // five keys follow GUID.
        QCOMPARE(talep.size(), 79);
        QCOMPARE(talep.first(), QStringLiteral("LOGICALREF"));
        QCOMPARE(talep.indexOf("MEETTYPE"), 17);
        QCOMPARE(talep.indexOf("GUID"), 73);
        QCOMPARE(talep.last(), QStringLiteral("MEET_WAREHOUSE"));
        // These schemas are checked directly for declaration errors, and the joined error texts
        // become the failure message, so a broken declaration names its own cause.
        for (const RecordSchema *m : {&M_TALEP_FIS_HAREKET::schema(), &MapObject::schema(), &NivroGazAnaliz::schema()})
            QVERIFY2(m->declarationErrors().isEmpty(), qPrintable(m->declarationErrors().join("; ")));
    }
};

// Because the Q_OBJECT class is defined in a .cpp file, the moc output has to be included after
// the definition. It supplies the meta-object through which Qt finds the private slots, and
// leaving it out breaks the build.
QEV_TEST_CLASS(RecordTablesTest)
#include "recordtablestest.moc"
