/*
 * Defines the series table and forms a document number from one series record. Forming it only
 * reads: DOC_NUMBER is not advanced, so two calls on an unchanged record give the same text.
 */
#include "m_doc_number.h"

#include "classes/qevrecordcatalog.h"

const RecordSchema &M_DOC_NUMBER::schema()
{
    static const RecordSchema s("M_DOC_NUMBER", {
        {"PK_ID",          "INTEGER PRIMARY KEY ASC"},
        {"LOGICALREF",     "integer"},
        {"DOC_TYPE",       "integer"},
        {"OP_TYPE",        "integer", -1},
        {"DOC_SERI",       "text"},
        {"DOC_NUMBER",     "integer", 1},
        {"NUMBER_OF_CHAR", "integer", 10},
        RecordColumn::commonSet(),
    }, {.writerOrder = {"PK_ID", "LOGICALREF", "DOC_TYPE", "DOC_SERI", "DOC_NUMBER", "NUMBER_OF_CHAR", "OP_TYPE",
                        "IS_SYNC", "CREATED_DATE", "LAST_MODIFIED_DATE", "CREATED_USER", "MODIFIED_USER",
                        "SPEC_FIELD1", "SPEC_FIELD2", "SPEC_FIELD3"}});
    return s;
}

QEV_REGISTER_RECORD(M_DOC_NUMBER)

QString M_DOC_NUMBER::belgeNumarasi() const
{
    const auto numara = getInt("DOC_NUMBER");
    if (!numara)
        return QString();
    // The text is decoded before it is measured, so a letter such as İ counts as one character and
    // not as its two bytes.
    const QString seri = QString::fromStdString(getText("DOC_SERI").value_or(std::string()));
    const QString sayi = QString::number(*numara);
    // A missing length counts as 0, which leaves the number without leading zeros.
    const qint64 uzunluk = getInt("NUMBER_OF_CHAR").value_or(0);
    const qint64 sifirlar = uzunluk - seri.size() - sayi.size();
    // ABCDEFGH / 123 / 10 gives 10 - 8 - 3 = -1, raised to 0 here: the result ABCDEFGH123 is one
    // character too long, but nothing is cut off.
    return seri + QString(int(qMax<qint64>(0, sifirlar)), QLatin1Char('0')) + sayi;
}
