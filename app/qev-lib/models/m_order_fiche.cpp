/*
 * Defines the order header and forms the document in which it is sent with its lines. There are
 * two ways to form it: one builds a JSON object from parsed lines, the other joins texts, so that
 * long lines need not be parsed. Both write the same two keys in the same order and have to be
 * changed together. The schema calls yeniGuid for the GUID of a new record.
 */
#include "m_order_fiche.h"

#include "classes/qevrecordcatalog.h"

#include <QUuid>

// Gives a new random identity on each call, as 36 characters in lower case without braces, so that
// two such texts can be compared letter by letter.
std::string M_ORDER_FICHE::yeniGuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower().toStdString();
}

// Both arguments come by value and are moved on, so a caller who moves them in pays for no deep
// copy; one who passes a named value keeps it unchanged.
Json M_ORDER_FICHE::gonderimBelgesi(Json fiche, Json satirlar)
{
    Json belge = Json::object();
    // The header is set before the lines because the text form writes ORDER_FICHE first.
    belge["ORDER_FICHE"] = std::move(fiche);
    // ORDER_DETAILS is an array in every case: null, an object or a text given as the lines is
    // replaced by an empty array.
    belge["ORDER_DETAILS"] = satirlar.is_array() ? std::move(satirlar) : Json::array();
    return belge;
}

// The lines go in as they stand, unparsed, so the caller must pass the complete text of a JSON
// array; the text null would be written as null, where gonderimBelgesi gives an empty array. The
// header is dumped without line breaks and with its non-ASCII letters kept. Bytes that are not
// valid UTF-8 become the replacement character, where the default handler would throw.
std::string M_ORDER_FICHE::gonderimBelgesiMetni(const Json &fiche, std::string_view satirlarJson)
{
    // The keys and their order as gonderimBelgesi's map writes them, in a text sized once
    // (the lines can be megabytes).
    const std::string fis = fiche.dump(-1, ' ', false, Json::error_handler_t::replace);
    // An empty text would leave nothing after the colon, which is not JSON. A header {"PK_ID":5}
    // with empty lines gives {"ORDER_FICHE":{"PK_ID":5},"ORDER_DETAILS":[]}.
    const std::string_view satirlar = satirlarJson.empty() ? std::string_view("[]") : satirlarJson;
    std::string metin;
    // The fixed parts take 15 + 17 + 1 = 33 characters, so 40 covers them and the text does not
    // have to grow while it is joined. Longer key names would need a larger number here.
    metin.reserve(fis.size() + satirlar.size() + 40);
    metin += R"({"ORDER_FICHE":)";
    metin += fis;
    metin += R"(,"ORDER_DETAILS":)";
    metin += satirlar;
    metin += '}';
    return metin;
}

const RecordSchema &M_ORDER_FICHE::schema()
{
    // GUID takes a function as its default, because the schema is built once and a plain value
    // would be shared by all new orders. DATE_, POFFERBEGDT, POFFERENDDT and APPROVEDATE start at
    // the present time, so a filled APPROVEDATE in a new record does not show that the order was
    // approved. GENEL_TOPLAM is a field of the record without a column: SQL on this table cannot
    // select it.
    static const RecordSchema s("M_ORDER_FICHE", {
        {"PK_ID",            "INTEGER PRIMARY KEY ASC"},
        {"LOGICALREF",       "INTEGER"},
        {"TRCODE",           "smallint"},
        {"FICHENO",          "text"},
        {"DATE_",            "datetime",                Default::now()},
        {"TIME_",            "integer"},
        {"DOCODE",           "text"},
        {"SPECODE",          "text"},
        {"CYPHCODE",         "text"},
        {"CLIENTREF",        "integer"},
        {"CLIENT_CODE",      "text"},
        {"RECVREF",          "integer"},
        {"ACCOUNTREF",       "integer"},
        {"CENTERREF",        "integer"},
        {"SOURCEINDEX",      "smallint"},
        {"SOURCECOSTGRP",    "smallint"},
        {"UPDCURR",          "smallint"},
        {"ADDDISCOUNTS",     "double"},
        {"TOTALDISCOUNTS",   "double"},
        {"TOTALDISCOUNTED",  "double"},
        {"ADDEXPENSES",      "double"},
        {"TOTALEXPENSES",    "double"},
        {"TOTALPROMOTIONS",  "double"},
        {"TOTALVAT",         "double"},
        {"GROSSTOTAL",       "double"},
        {"NETTOTAL",         "double"},
        {"REPORTRATE",       "double"},
        {"REPORTNET",        "double"},
        {"GENEXP1",          "text"},
        {"GENEXP2",          "text"},
        {"GENEXP3",          "text"},
        {"GENEXP4",          "text"},
        {"EXTENREF",         "integer"},
        {"PAYDEFREF",        "integer"},
        {"PRINTCNT",         "smallint"},
        {"BRANCH",           "smallint"},
        {"DEPARTMENT",       "smallint"},
        {"STATUS",           "smallint"},
        {"SALESMANREF",      "integer"},
        {"SHPTYPCOD",        "text"},
        {"SHPAGNCOD",        "text"},
        {"GENEXCTYP",        "smallint"},
        {"LINEEXCTYP",       "smallint"},
        {"TRADINGGRP",       "text"},
        {"TEXTINC",          "smallint"},
        {"SITEID",           "smallint"},
        {"RECSTATUS",        "smallint"},
        {"ORGLOGICREF",      "integer"},
        {"FACTORYNR",        "smallint"},
        {"WFSTATUS",         "integer"},
        {"SHIPINFOREF",      "integer"},
        {"CUSTORDNO",        "text"},
        {"SENDCNT",          "smallint"},
        {"DLVCLIENT",        "smallint"},
        {"DOCTRACKINGNR",    "text"},
        {"CANCELLED",        "smallint"},
        {"ORGLOGOID",        "text"},
        {"OFFERREF",         "integer"},
        {"OFFALTREF",        "integer"},
        {"TYP",              "smallint"},
        {"ALTNR",            "smallint"},
        {"ADVANCEPAYM",      "double"},
        {"TRCURR",           "smallint"},
        {"TRRATE",           "double"},
        {"TRNET",            "double"},
        {"PAYMENTTYPE",      "smallint"},
        {"ONLYONEPAYLINE",   "smallint"},
        {"OPSTAT",           "smallint"},
        {"WITHPAYTRANS",     "smallint"},
        {"PROJECTREF",       "integer"},
        {"WFLOWCRDREF",      "integer"},
        {"UPDTRCURR",        "smallint"},
        {"AFFECTCOLLATRL",   "smallint"},
        {"POFFERBEGDT",      "datetime",                Default::now()},
        {"POFFERENDDT",      "datetime",                Default::now()},
        {"REVISNR",          "text"},
        {"LASTREVISION",     "smallint"},
        {"CHECKAMOUNT",      "smallint"},
        {"SLSOPPRREF",       "integer"},
        {"SLSACTREF",        "integer"},
        {"SLSCUSTREF",       "integer"},
        {"AFFECTRISK",       "smallint"},
        {"TOTALADDTAX",      "double"},
        {"TOTALEXADDTAX",    "double"},
        {"APPROVE",          "smallint"},
        {"APPROVEDATE",      "datetime",                Default::now()},
        {"CHECKPRICE",       "smallint"},
        {"TRANSFERWITHPAY",  "smallint"},
        {"FCSTATUSREF",      "integer"},
        {"CHECKTOTAL",       "smallint"},
        {"GUID",             "text",                    Default::make([] { return Json(yeniGuid()); })},
        {"CANTCREDEDUCT",    "smallint"},
        {"DEDUCTIONPART1",   "smallint"},
        {"DEDUCTIONPART2",   "smallint"},
        {"GLOBALID",         "text"},
        {"DEFAULTFICHE",     "smallint"},
        {"LEASINGREF",       "integer"},
        {"CAMPAIGNCODE",     "text"},
        {"ADDEXPENSESVAT",   "double"},
        {"TOTALEXPENSESVAT", "double"},
        {"M_TYPE",           "smallint"},
        {"EINVOICEID",       "text"},
        {"ACCEPTEINV",       "smallint"},
        {"PROFILEID",        "smallint"},
        {"EINVOICETYP",      "smallint"},
        {"SENDMOD",          "smallint"},
        {"INSTEADOFDESP",    "smallint"},
        {"TORBA_CARI_JSON",  "TEXT"},
        RecordColumn::field("GENEL_TOPLAM", FieldKind::Real),
        RecordColumn::commonSet(),
    });
    return s;
}

QEV_REGISTER_RECORD(M_ORDER_FICHE)
