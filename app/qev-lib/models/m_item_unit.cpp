/*
 * Defines the table of item units and the record that writes to it, and registers them.
 */
#include "m_item_unit.h"

#include "classes/qevrecordcatalog.h"

const RecordSchema &M_ITEM_UNIT::schema()
{
    // The measures come in pairs of a value and a reference, but the names do not follow one
    // pattern: VOLUME_ goes with VOLUMEREF, GROSSVOLUME with GROSSVOLREF and GROSSWEIGHT with
    // GROSSWGHTREF. A reference name can therefore not be formed by adding REF to the value's
    // name.
    static const RecordSchema s("M_ITEM_UNIT", {
        {"PK_ID",        "INTEGER PRIMARY KEY ASC"},
        {"LOGICALREF",   "INTEGER"},
        {"ITEMREF",      "INTEGER"},
        {"UNITLINEREF",  "INTEGER"},
        {"CONVFACT1",    "double"},
        {"CONVFACT2",    "double"},
        {"VARIANTREF",   "INTEGER"},
        {"UNIT_BARCODE", "text"},
        {"WIDTH",        "double"},
        {"LENGTH",       "double"},
        {"HEIGHT",       "double"},
        {"AREA",         "double"},
        {"VOLUME_",      "double"},
        {"WEIGHT",       "double"},
        {"WIDTHREF",     "INTEGER"},
        {"LENGTHREF",    "INTEGER"},
        {"HEIGHTREF",    "INTEGER"},
        {"AREAREF",      "INTEGER"},
        {"VOLUMEREF",    "INTEGER"},
        {"WEIGHTREF",    "INTEGER"},
        {"GROSSVOLUME",  "double"},
        {"GROSSWEIGHT",  "double"},
        {"GROSSVOLREF",  "INTEGER"},
        {"GROSSWGHTREF", "INTEGER"},
        RecordColumn::commonSet(),
    });
    return s;
}

QEV_REGISTER_RECORD(M_ITEM_UNIT)
