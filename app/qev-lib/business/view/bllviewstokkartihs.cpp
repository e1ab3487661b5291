/*
 * Builds the text of a view that joins each item row to its price row and passes it to the shared
 * view creator. The join is an outer one, so an item without a matching price still appears, with
 * price 0 and currency 160, while an item with two matching price rows comes out twice. The time
 * limits are fixed text inside the definition, so the view goes on showing the prices of that
 * moment until it is dropped and made again.
 */
#include "bllviewstokkartihs.h"

#include "classes/qevdatetime.h"
#include "viewolustur.h"

BllViewStokKartiHs::BllViewStokKartiHs() : BaseRepository("VW_ITEMS_HS") {}

std::string BllViewStokKartiHs::viewSql()
{
    // The instant is a literal of the definition: ISO-8601 local time without zone, the
    // form the price rows store their dates in.
    std::string sql =
        "CREATE VIEW IF NOT EXISTS VW_ITEMS_HS AS SELECT "
        "SK.PK_ID, SK.LOGICALREF, SK.CODE, SK.NAME, SK.KALAN, SK.CIKIS, SK.UNITSETREF, SK.VAT, SK.STGRPCODE, "
        "SK.CYPHCODE, SK.B2CCODE, SK.GIRIS, SK.TRACKTYPE, SK.SPECODE, SK.SPECODE2, SK.SPECODE3, SK.SPECODE4, "
        "SK.SPECODE5, SK.CANCONFIGURE, "
        "0 AS HIZLI_MIKTAR, "
        "SK.RESIM, SK.RESIM_URL, "
        "IFNULL(ITM_PRICE.PRICE, 0) AS PRICE, "
        "IFNULL(ITM_PRICE.INCVAT, 0) AS INCVAT, "
        "IFNULL(ITM_PRICE.PRIORITY, 0) AS PRICE_PRIORITY, "
        "IFNULL(ITM_PRICE.CYPHCODE, '') AS PRICE_CYPHCODE, "
        "IFNULL(ITM_PRICE.CURRENCY, 160) AS PRICE_CURRTYP, "
        "IFNULL(ITM_PRICE.PAYPLANREF, 0) AS PAYPLANREF, "
        "SK.ITEMUNIT_LOGICALREF, SK.UNITLINEREF, SK.UNIT_BARCODE, SK.ITEMUNIT_CONVFACT1, SK.ITEMUNIT_CONVFACT2, "
        "SK.UNITLINE_CODE, SK.UNITLINE_NAME, SK.MAINUNIT "
        "FROM VW_ITEMS SK "
        "LEFT OUTER JOIN M_ITEM_PRICE_LIST ITM_PRICE ON ITM_PRICE.PTYPE = 2 AND ITM_PRICE.ACTIVE = 0 "
        "AND ITM_PRICE.CARDREF = SK.LOGICALREF AND ITM_PRICE.UOMREF = SK.UNITLINEREF "
        "AND ITM_PRICE.CLSPECODE = '' AND ITM_PRICE.CLIENTCODE = '' ";
    sql += "AND ITM_PRICE.BEGDATE <= '" + QevDateTime::now().toIso() + "' ";
    sql += "AND ITM_PRICE.ENDDATE >= '" + QevDateTime::now().toIso() + "'";
    return sql;
}

// Nothing is awaited: the SQL runs in the calling thread and the task only carries the finished
// answer. Without `dropFirst` an existing view keeps its old price moment, because of IF NOT
// EXISTS.
QCoro::Task<bool> BllViewStokKartiHs::createStokKartiViewHizliSatis(bool dropFirst)
{
    co_return ViewOlustur::olustur(tableName(), viewSql(), dropFirst);
}
