/*
 * Defines the line view and reads the lines with ORDFICHEREF -1 by customer, either as grouped
 * rows or as a bare count. Both answers must agree, so the count repeats by hand the one join that
 * can drop a line, the inner join on M_UNITSETL.
 */
#include "bllviewsiparisdetay.h"

#include "viewolustur.h"

#include "classes/qevsqlite.h"

#include <QDebug>

BllViewSiparisDetay::BllViewSiparisDetay() : BaseRepository("VW_ORDER_LINE") {}

// Customer, item, barcode and picture come through outer joins, so a line without them stays; a
// UOMREF with no M_UNITSETL row removes the line. An item missing from M_ITEMS gets its name from
// SPEC_FIELD2 and its code from TUP_BARKOD, both kept on the line itself.
std::string BllViewSiparisDetay::viewSql()
{
    // The picture joins on DEFAULT_IMAGE = 'true' (text) here, unlike the item view.
    return "CREATE VIEW IF NOT EXISTS VW_ORDER_LINE AS SELECT "
           "OD.PK_ID, OD.LOGICALREF, OD.ORDFICHEREF, OD.STOCKREF, OD.AMOUNT, OD.PRICE, OD.VAT, OD.VATINC, "
           "OD.DISCOUNT1, OD.DISCOUNT2, OD.DISCOUNT3, OD.STATUS, OD.SITEID, OD.LINEEXP, OD.LINENO_, OD.LINETYPE, "
           "OD.ADDTAXCONVFACT, OD.ADDTAXRATE, OD.SPEC_FIELD1, OD.UINFO1, OD.UINFO2, "
           "IFNULL(CK.DISCRATE, 0) AS CARI_ISKONTO, "
           "OD.UOMREF, OD.CLIENTREF, OD.VARIANTREF, "
           "CK.DEFINITION_ AS CARI, CK.CODE AS CARI_KODU, CK.DEBIT AS CARI_DEBIT, CK.CREDIT AS CARI_CREDIT, "
           "MBD.CODE AS UNITLINE_CODE, MBD.NAME AS UNITLINE_NAME, "
           "IU.UNIT_BARCODE, "
           "IFNULL(IMG.IMAGE_URL, 'assets/img/stok-yok.png') AS RESIM_URL, "
           "OD.SPEC_FIELD3, OD.UINFO8, "
           "IFNULL(SK.NAME, OD.SPEC_FIELD2) AS STOCK_NAME, "
           "SK.STGRPCODE AS STOCK_GROUP_CODE, "
           "SK.SPECODE AS STOCK_SPECODE, SK.SPECODE2 AS STOCK_SPECODE2, SK.SPECODE3 AS STOCK_SPECODE3, "
           "SK.SPECODE4 AS STOCK_SPECODE4, SK.SPECODE5 AS STOCK_SPECODE5, "
           "SK.KALAN, "
           "IFNULL(SK.CODE, OD.TUP_BARKOD) AS STOCK_CODE "
           "FROM M_ORDER_LINE OD "
           "LEFT OUTER JOIN M_CLCARD CK ON OD.CLIENTREF = CK.LOGICALREF "
           "LEFT OUTER JOIN M_ITEMS SK ON OD.STOCKREF = SK.LOGICALREF "
           "LEFT OUTER JOIN M_ITEM_UNIT IU ON IU.ITEMREF = OD.STOCKREF AND IU.UNITLINEREF = OD.UOMREF "
           "LEFT OUTER JOIN M_IMAGE IMG ON IMG.IMAGE_TYPE = 1 AND IMG.SOURCE_REF = OD.STOCKREF "
           "AND IMG.DEFAULT_IMAGE = 'true' "
           "INNER JOIN M_UNITSETL MBD ON OD.UOMREF = MBD.LOGICALREF";
}

QCoro::Task<bool> BllViewSiparisDetay::createOrderLineView()
{
    co_return ViewOlustur::olustur(tableName(), viewSql(), true);
}

// count(DISTINCT) skips nulls, so the max term adds one when some line has no customer: CLIENTREF
// 5, 5, 7 and null give 2 + 1 = 3. With no lines max is null, and IFNULL makes the result 0.
DbResult<int> BllViewSiparisDetay::bekleyenCariSayisi() const
{
    // The view's rows are the lines whose unit line exists; its other joins add columns,
    // not customers. A line without a customer makes one group of its own.
    auto rows = QevSqlite::query(
        "SELECT count(DISTINCT OD.CLIENTREF) + IFNULL(max(OD.CLIENTREF IS NULL), 0) AS N FROM M_ORDER_LINE OD "
        "WHERE OD.ORDFICHEREF = -1 AND EXISTS (SELECT 1 FROM M_UNITSETL MBD WHERE MBD.LOGICALREF = OD.UOMREF)");
    if (!rows)
        return DbResult<int>::failure(rows.error());
    return rows->empty() ? 0 : rows->front().value("N", 0);
}

QCoro::Task<Json> BllViewSiparisDetay::bekleyenFisler()
{
    RepositoryGetAllArgs args;
    args.entity = Json{{"ORDFICHEREF", -1}};
    args.takeDahil = false;
    Json grouped = Json::object();
    auto rows = getAll(args);
    if (!rows) {
        qWarning().noquote() << "Bekleyen belge satırları okunamadı:" << rows.error();
        co_return grouped;
    }
    for (const Json &row : *rows) {
        auto it = row.find("CLIENTREF");
        // A missing or null customer is grouped under "null", matching the one extra group in the
        // count; 42 becomes the key "42".
        const std::string key = it == row.end() || it->is_null() ? std::string("null") : it->dump();
        Json &list = grouped[key];
        // The lookup above adds a null entry for a new key, which becomes a list here.
        if (list.is_null())
            list = Json::array();
        list.push_back(row);
    }
    co_return grouped;
}
