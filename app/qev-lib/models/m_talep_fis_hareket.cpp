/*
 * Defines the fields of a request slip line and the value each one starts with. The schema is
 * built once and shared by all lines, so values that must differ from line to line, the GUID and
 * the two dates, are given as Default objects and not as plain constants. There is no table behind
 * the record: the fields are declared with a kind in place of an SQL type, and the type isn't
 * registered in the catalogue as the table records are. The last five fields serve display, and
 * STOCK_NAME() reads one of them.
 */
#include "m_talep_fis_hareket.h"

#include <QUuid>

namespace {
// A line made on this device gets an identity of its own: a random UUID, so that lines
// built in one go from several picked items never share one.
Default yeniGuid()
{
    // Default::make is handed a function, not a finished text. The schema that holds this default
    // is built a single time, so a UUID computed here directly would be the same for every line.
    // WithoutBraces gives the plain 36-character form with hyphens; Qt's default form adds a pair
    // of braces, 38 characters in all.
    return Default::make([] { return Json(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()); });
}
} // namespace

// The schema is a local static: the first call builds it, later calls return the same object, and
// the reference stays valid until the program ends. Since C++11 that first build is also guarded
// against threads that arrive together.
const RecordSchema &M_TALEP_FIS_HAREKET::schema()
{
    // Most numeric fields start at 0, with three exceptions: LOGICALREF and DEMANDFICHEREF start
    // at -1, which keeps a fresh line apart from one holding a 0 reference, and MEETTYPE starts at
    // 2. Real fields are given 0.0 and Integer fields 0, so the starting value has the same number
    // type as the field's kind. PROCUREDATE and FICHEDATE use Default::now(), because a time fixed
    // while the schema is built would age with the running program. Texts start empty, except
    // GUID.
    static const RecordSchema s("M_TALEP_FIS_HAREKET", {
        RecordColumn::field("LOGICALREF",     FieldKind::Integer,  -1),
        RecordColumn::field("DEMANDFICHEREF", FieldKind::Integer,  -1),
        RecordColumn::field("ITEMREF",        FieldKind::Integer,  0),
        RecordColumn::field("CLIENTREF",      FieldKind::Integer,  0),
        RecordColumn::field("AMOUNT",         FieldKind::Real,     0.0),
        RecordColumn::field("MEETAMNT",       FieldKind::Real,     0.0),
        RecordColumn::field("CANCAMOUNT",     FieldKind::Real,     0.0),
        RecordColumn::field("UOMREF",         FieldKind::Integer,  0),
        RecordColumn::field("USREF",          FieldKind::Integer,  0),
        RecordColumn::field("UINFO1",         FieldKind::Real,     0.0),
        RecordColumn::field("UINFO2",         FieldKind::Real,     0.0),
        RecordColumn::field("UINFO3",         FieldKind::Real,     0.0),
        RecordColumn::field("UINFO4",         FieldKind::Real,     0.0),
        RecordColumn::field("UINFO5",         FieldKind::Real,     0.0),
        RecordColumn::field("UINFO6",         FieldKind::Real,     0.0),
        RecordColumn::field("UINFO7",         FieldKind::Real,     0.0),
        RecordColumn::field("UINFO8",         FieldKind::Real,     0.0),
        RecordColumn::field("MEETTYPE",       FieldKind::Integer,  2),
        RecordColumn::field("PROCUREDATE",    FieldKind::DateTime, Default::now()),
        RecordColumn::field("SOURCEINDEX",    FieldKind::Integer,  0),
        RecordColumn::field("BRANCH",         FieldKind::Integer,  0),
        RecordColumn::field("DEPARTMENT",     FieldKind::Integer,  0),
        RecordColumn::field("FACTORYNR",      FieldKind::Integer,  0),
        RecordColumn::field("BOMMASTERREF",   FieldKind::Integer,  0),
        RecordColumn::field("BOMREVREF",      FieldKind::Integer,  0),
        RecordColumn::field("SPECODE",        FieldKind::Text,     ""),
        RecordColumn::field("LINEEXP",        FieldKind::Text,     ""),
        RecordColumn::field("STATUS",         FieldKind::Integer,  0),
        RecordColumn::field("SITEID",         FieldKind::Integer,  0),
        RecordColumn::field("RECSTATUS",      FieldKind::Integer,  0),
        RecordColumn::field("ORGLOGICALREF",  FieldKind::Integer,  0),
        RecordColumn::field("WFSTATUS",       FieldKind::Integer,  0),
        RecordColumn::field("PAYDEFREF",      FieldKind::Integer,  0),
        RecordColumn::field("LINETYPE",       FieldKind::Integer,  0),
        RecordColumn::field("CYPHCODE",       FieldKind::Text,     ""),
        RecordColumn::field("CPSTFLAG",       FieldKind::Integer,  0),
        RecordColumn::field("DETLINE",        FieldKind::Integer,  0),
        RecordColumn::field("PREVLINEREF",    FieldKind::Integer,  0),
        RecordColumn::field("PREVLINENO",     FieldKind::Integer,  0),
        RecordColumn::field("LINENO_",        FieldKind::Integer,  0),
        RecordColumn::field("USERNAME",       FieldKind::Text,     ""),
        RecordColumn::field("FICHEDATE",      FieldKind::DateTime, Default::now()),
        RecordColumn::field("MRPLINEREF",     FieldKind::Integer,  0),
        RecordColumn::field("MRPHEADREF",     FieldKind::Integer,  0),
        RecordColumn::field("ALTITEMUSE",     FieldKind::Integer,  0),
        RecordColumn::field("MRPHEADTYPE",    FieldKind::Integer,  0),
        RecordColumn::field("ORDPEGUSE",      FieldKind::Integer,  0),
        RecordColumn::field("ORDPEGAMOUNT",   FieldKind::Real,     0.0),
        RecordColumn::field("PRICE",          FieldKind::Real,     0.0),
        RecordColumn::field("PROCURETIME",    FieldKind::Integer,  0),
        RecordColumn::field("INVUSEPARAM",    FieldKind::Integer,  0),
        RecordColumn::field("PRODORDREF",     FieldKind::Integer,  0),
        RecordColumn::field("PLOINEREF",      FieldKind::Integer,  0),
        RecordColumn::field("DISPLINEREF",    FieldKind::Integer,  0),
        RecordColumn::field("PLNSTFCREF",     FieldKind::Integer,  0),
        RecordColumn::field("PLNSTLREF",      FieldKind::Integer,  0),
        RecordColumn::field("PLNFICHEPER",    FieldKind::Integer,  0),
        RecordColumn::field("REALSRCINDEX",   FieldKind::Integer,  0),
        RecordColumn::field("ACCOUNTREF",     FieldKind::Integer,  0),
        RecordColumn::field("CENTERREF",      FieldKind::Integer,  0),
        RecordColumn::field("PROJECTREF",     FieldKind::Integer,  0),
        RecordColumn::field("CRSACCOUNTREF",  FieldKind::Integer,  0),
        RecordColumn::field("CRSCENTERREF",   FieldKind::Integer,  0),
        RecordColumn::field("CRSPROJECTREF",  FieldKind::Integer,  0),
        RecordColumn::field("PRCURR",         FieldKind::Integer,  0),
        RecordColumn::field("PRPRICE",        FieldKind::Real,     0.0),
        RecordColumn::field("VARIANTREF",     FieldKind::Integer,  0),
        RecordColumn::field("MEETWITHSTOCK",  FieldKind::Integer,  0),
        RecordColumn::field("FICHETYPE",      FieldKind::Integer,  0),
        RecordColumn::field("PRODORDTYP",     FieldKind::Integer,  0),
        RecordColumn::field("BOMTYPE",        FieldKind::Integer,  0),
        RecordColumn::field("PRCLISTREF",     FieldKind::Integer,  0),
        RecordColumn::field("FRCLINEREF",     FieldKind::Integer,  0),
        RecordColumn::field("GUID",           FieldKind::Text,     yeniGuid()),
        RecordColumn::field("STOCK_NAME",     FieldKind::Text,     ""),
        RecordColumn::field("UNITLINE_NAME",  FieldKind::Text,     ""),
        RecordColumn::field("IMAGE_URL",      FieldKind::Text,     ""),
        RecordColumn::field("CLCARD_DEF",     FieldKind::Text,     ""),
        RecordColumn::field("MEET_WAREHOUSE", FieldKind::Text,     ""),
    }, {.hasTable = false});
    // With hasTable false the list above describes fields alone, which is why it has neither a
    // PK_ID nor the common column set.
    return s;
}

// Looks the field up by its name at run time, so the text here must match the schema entry; the
// compiler won't notice if only one of them is renamed.
QString M_TALEP_FIS_HAREKET::STOCK_NAME() const { return getQString("STOCK_NAME"); }
