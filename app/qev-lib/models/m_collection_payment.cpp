/*
 * Defines the table and the written form of a collection or payment; the columns, the defaults of
 * a new record and the order of writing all lie in the one schema.
 */
#include "m_collection_payment.h"

#include "classes/qevrecordcatalog.h"

#include <QUuid>

const RecordSchema &M_COLLECTION_PAYMENT::schema()
{
    // The writer's order is not the table's: STATUS, fifth in the table, is written last, and
    // BRANCH and DEPARTMENT follow INVOICE_FICHE_NO. A new column needs a place in both lists.
    static const RecordSchema s(
        "M_COLLECTION_PAYMENT",
        {
            {"PK_ID",                  "INTEGER PRIMARY KEY ASC"},
            {"CP_TYPE",                "integer"},
            {"FICHE_NO",               "text"},
            {"CLCARD_ID",              "integer"},
            {"STATUS",                 "integer", 1},
            {"CSCARD_ID",              "integer"},
            {"TOTAL",                  "double"},
            {"M_TYPE",                 "integer"},
            {"TITLE",                  "text"},
            {"DESCR",                  "text"},
            {"BANKACC_REF",            "integer"},
            {"BANK_REF",               "integer"},
            {"BRANCH",                 "integer"},
            {"DEPARTMENT",             "integer"},
            {"EXPIRY_DATE",            "datetime"},
            {"SALESMAN_REF",           "integer"},
            {"INVOICE_FICHE_NO",       "TEXT"},
            {"CEK_SENET_BILGISI_JSON", "TEXT"},
            {"EK_BILGI_JSON",          "TEXT"},
            // A new payment's SPEC_FIELD3 is an identity of its own.
            RecordColumn::commonSet({.specField3 = Default::make([] {
                // A function is given here because the schema is built only once: a plain value
                // would be made at that moment and shared by all new payments. Without braces the
                // text is 36 characters long.
                return Json(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
            })}),
        },
        {.writerOrder = {"PK_ID", "CP_TYPE", "FICHE_NO", "CLCARD_ID", "CSCARD_ID", "TOTAL", "M_TYPE", "TITLE",
                         "DESCR", "BANKACC_REF", "BANK_REF", "EXPIRY_DATE", "SALESMAN_REF", "INVOICE_FICHE_NO",
                         "BRANCH", "DEPARTMENT", "CEK_SENET_BILGISI_JSON", "EK_BILGI_JSON", "IS_SYNC",
                         "CREATED_DATE", "LAST_MODIFIED_DATE", "CREATED_USER", "MODIFIED_USER", "SPEC_FIELD1",
                         "SPEC_FIELD2", "SPEC_FIELD3", "STATUS"}});
    return s;
}

QEV_REGISTER_RECORD(M_COLLECTION_PAYMENT)
