/*
 * Builds the SQL of a view that joins each document header to its customer card and names its
 * kind, and hands it to ViewOlustur. The header table is on the left of the join, so a header
 * without a matching card still gives a row.
 */
#include "bllviewsiparisbaslik.h"

#include "viewolustur.h"

BllViewSiparisBaslik::BllViewSiparisBaslik() : BaseRepository("VW_ORDER_FICHE") {}

std::string BllViewSiparisBaslik::viewSql()
{
    // The kind depends on M_TYPE and TRCODE together: TRCODE 1 is a purchase invoice under M_TYPE
    // 2 but a sales order under M_TYPE 1, and a pair not listed, such as 2 and 4, falls to ELSE.
    // With no card, the two CLCARD_DEFINITION columns take fixed texts while the other CK columns
    // stay null.
    return "CREATE VIEW IF NOT EXISTS VW_ORDER_FICHE AS SELECT "
           "OF.PK_ID, OF.LOGICALREF, OF.FICHENO, OF.DATE_, OF.CLIENTREF, OF.NETTOTAL, OF.M_TYPE, OF.IS_SYNC, "
           "OF.SPEC_FIELD3, "
           "OF.POFFERBEGDT AS VADE_TARIHI, "
           "OF.TRCODE, OF.SHIPINFOREF, OF.ACCEPTEINV, OF.DOCODE, OF.GROSSTOTAL, OF.TOTALDISCOUNTS, OF.TOTALVAT, "
           "OF.PAYDEFREF, OF.GUID, "
           "CASE "
           "WHEN OF.M_TYPE = 2 AND OF.TRCODE = 7 THEN 'Perakende Satış Faturası' "
           "WHEN OF.M_TYPE = 2 AND OF.TRCODE = 8 THEN 'Toptan Satış Faturası' "
           "WHEN OF.M_TYPE = 2 AND OF.TRCODE = 1 THEN 'Satın Alma Faturası' "
           "WHEN OF.M_TYPE = 2 AND OF.TRCODE = 3 THEN 'Satış iade Faturası' "
           "WHEN OF.M_TYPE = 2 AND OF.TRCODE = 6 THEN 'Satın alma iade Faturası' "
           "WHEN OF.M_TYPE = 1 AND OF.TRCODE = 1 THEN 'Satış Siparişi' "
           "WHEN OF.M_TYPE = 1 AND OF.TRCODE = 2 THEN 'Satın Alma Siparişi' "
           "WHEN OF.M_TYPE = 3 AND OF.TRCODE = 8 THEN 'Satış irsaliyesi' "
           "WHEN OF.M_TYPE = 3 AND OF.TRCODE = 1 THEN 'Satın Alma İrsaliyesi' "
           "WHEN OF.M_TYPE = 3 AND OF.TRCODE = 6 THEN 'Satın Alma İade İrsaliyesi' "
           "WHEN OF.M_TYPE = 3 AND OF.TRCODE = 3 THEN 'Satış iade İrsaliyesi' "
           "ELSE 'Diğer işlemler' END AS ISLEM_TUR_ADI, "
           "IFNULL(CK.DEFINITION_, 'Peşin satış') AS CLCARD_DEFINITION, "
           "IFNULL(CK.DEFINITION2, 'Kasa işlemi') AS CLCARD_DEFINITION2, "
           "CK.ADDR1, CK.ADDR2, CK.TELNRS1, CK.TELNRS2, CK.FAXNR, CK.TAXOFFICE, CK.TAXNR, CK.TCKNO, CK.EMAILADDR, "
           "CK.TOWN, CK.CITY, "
           "CK.CODE AS CARI_KODU, CK.DEBIT AS CARI_DEBIT, CK.CREDIT AS CARI_CREDIT, "
           "OF.TRNET, OF.TRCURR "
           "FROM M_ORDER_FICHE OF "
           "LEFT OUTER JOIN M_CLCARD CK ON OF.CLIENTREF = CK.LOGICALREF";
}

QCoro::Task<bool> BllViewSiparisBaslik::createOrderFicheView(bool dropFirst)
{
    // IF NOT EXISTS leaves an existing view with its old columns, so a changed text needs
    // dropFirst to take effect.
    co_return ViewOlustur::olustur(tableName(), viewSql(), dropFirst);
}
