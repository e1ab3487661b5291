/*
 * Defines a view over the collection and payment records and creates it through the shared helper.
 * Both joins are outer ones, so a record stays in the list when its customer or bank account is
 * not found; then only the customer name becomes an empty text, and the other joined columns are
 * null.
 */
#include "bllviewtahsilat.h"

#include "viewolustur.h"

BllViewTahsilat::BllViewTahsilat() : BaseRepository("VW_COLLECTION") {}

// The kind name depends on both numbers together: M_TYPE 2 with CP_TYPE 1 gives 'Çek tahsilatı'. A
// pair outside the eight listed, or a null in either, falls to the ELSE branch.
std::string BllViewTahsilat::viewSql()
{
    // M_TYPE is the means (cash, cheque, note, card), CP_TYPE 1 a collection, 2 a payment.
    return "CREATE VIEW IF NOT EXISTS VW_COLLECTION AS SELECT "
           "CO.PK_ID, CO.FICHE_NO, CO.CLCARD_ID, CO.CSCARD_ID, CO.TOTAL, CO.STATUS, "
           "CASE "
           "WHEN CO.M_TYPE = 1 AND CO.CP_TYPE = 1 THEN 'Nakit tahsilat' "
           "WHEN CO.M_TYPE = 1 AND CO.CP_TYPE = 2 THEN 'Nakit ödeme' "
           "WHEN CO.M_TYPE = 2 AND CO.CP_TYPE = 1 THEN 'Çek tahsilatı' "
           "WHEN CO.M_TYPE = 2 AND CO.CP_TYPE = 2 THEN 'Çek ödeme' "
           "WHEN CO.M_TYPE = 3 AND CO.CP_TYPE = 1 THEN 'Senet tahsilatı' "
           "WHEN CO.M_TYPE = 3 AND CO.CP_TYPE = 2 THEN 'Senet ödeme' "
           "WHEN CO.M_TYPE = 4 AND CO.CP_TYPE = 1 THEN 'Kredi kartı tahsilatı' "
           "WHEN CO.M_TYPE = 4 AND CO.CP_TYPE = 2 THEN 'Kredi kartı ödeme' "
           "ELSE 'Diğer işlemler' END AS ISLEM_TUR_ADI, "
           "CO.M_TYPE, CO.CP_TYPE, CO.BANKACC_REF, CO.EXPIRY_DATE, CO.CREATED_DATE, CO.IS_SYNC, CO.DESCR, CO.TITLE, "
           "CO.SPEC_FIELD3, "
           "IFNULL(CK.DEFINITION_, '') AS CARI, CK.CODE AS CARI_KODU, CK.DEBIT, CK.CREDIT, "
           "BANK.DEFINITION_ AS BANK_ACC, "
           "CO.CEK_SENET_BILGISI_JSON, CO.EK_BILGI_JSON "
           "FROM M_COLLECTION_PAYMENT CO "
           "LEFT OUTER JOIN M_BANK_ACC BANK ON CO.BANKACC_REF = BANK.LOGICALREF "
           "LEFT OUTER JOIN M_CLCARD CK ON CO.CLCARD_ID = CK.LOGICALREF";
}

QCoro::Task<bool> BllViewTahsilat::createTahsilatView(bool dropFirst)
{
    co_return ViewOlustur::olustur(tableName(), viewSql(), dropFirst);
}
