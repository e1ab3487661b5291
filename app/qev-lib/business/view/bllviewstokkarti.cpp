#include "bllviewstokkarti.h"

#include "viewolustur.h"

BllViewStokKarti::BllViewStokKarti() : BaseRepository("VW_ITEMS") {}

std::string BllViewStokKarti::viewSql()
{
    // The stock is converted in real arithmetic: with whole-number factors an integer
    // division would turn a box of 12 holding 6 pieces into 0.
    const std::string yok = std::string("'") + resimYok() + "'";
    return "CREATE VIEW IF NOT EXISTS VW_ITEMS AS SELECT "
           "SK.PK_ID, SK.LOGICALREF, SK.CODE, SK.NAME, SK.NAME2, SK.NAME3, SK.CYPHCODE, "
           "IFNULL(CAST(SKB.CONVFACT1 AS REAL) / SKB.CONVFACT2 * SK.KALAN, 0.0) AS KALAN, "
           "IFNULL(CAST(SKB.CONVFACT1 AS REAL) / SKB.CONVFACT2 * SK.CIKIS, 0.0) AS CIKIS, "
           "SK.UNITSETREF, SK.VAT, SK.CARDTYPE, SK.SPECODE, SK.SPECODE2, SK.SPECODE3, SK.SPECODE4, "
           "SK.SPECODE5, SK.STGRPCODE, SK.TRACKTYPE, SK.PAYMENTREF, SK.CANCONFIGURE, SK.B2CCODE, SK.ADDTAXREF, "
           "IFNULL(SK.GIRIS, 0.0) AS GIRIS, "
           "0 AS HIZLI_MIKTAR, "
           "IFNULL(IMG.IMAGE_PATH, " + yok + ") AS RESIM, "
           "IFNULL(IMG.IMAGE_URL, " + yok + ") AS RESIM_URL, "
           "SKB.LOGICALREF AS ITEMUNIT_LOGICALREF, "
           "SKB.UNITLINEREF, SKB.UNIT_BARCODE, SKB.WIDTH, SKB.LENGTH, SKB.HEIGHT, SKB.AREA, SKB.VOLUME_, "
           "SKB.WEIGHT, SKB.GROSSVOLUME, SKB.GROSSWEIGHT, "
           "SKB.CONVFACT1 AS ITEMUNIT_CONVFACT1, SKB.CONVFACT2 AS ITEMUNIT_CONVFACT2, "
           "MBD.CODE AS UNITLINE_CODE, MBD.NAME AS UNITLINE_NAME, MBD.MAINUNIT "
           "FROM M_ITEMS SK "
           "LEFT OUTER JOIN M_IMAGE IMG ON IMG.IMAGE_TYPE = 1 AND IMG.SOURCE_REF = SK.LOGICALREF "
           "AND IMG.DEFAULT_IMAGE = 1 "
           "INNER JOIN M_ITEM_UNIT SKB ON SK.LOGICALREF = SKB.ITEMREF "
           "INNER JOIN M_UNITSETL MBD ON SKB.UNITLINEREF = MBD.LOGICALREF";
}

QCoro::Task<bool> BllViewStokKarti::createStokKartiView(bool dropFirst)
{
    co_return ViewOlustur::olustur(tableName(), viewSql(), dropFirst);
}
