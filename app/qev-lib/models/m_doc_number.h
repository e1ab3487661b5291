#pragma once
// A local document-number series: the series text, the running number it starts from and
// the length of a whole number (DOC_TYPE 1 order, 2 invoice, 3 dispatch note, 4 collection
// and payment; OP_TYPE the transaction code served, -1 every code of the kind).
#include "classes/qevrecord.h"

#include <QString>

class M_DOC_NUMBER : public QevRecord<M_DOC_NUMBER>
{
public:
    static constexpr bool hasReader = true;
    static const RecordSchema &schema();

    // The document number of the series: DOC_SERI, then DOC_NUMBER with leading zeros so
    // that the whole is NUMBER_OF_CHAR long (no zeros when it is already as long or longer;
    // an empty series counts as ""). ABC / 7 / 10 gives "ABC0000007". A null text when the
    // series has no running number.
    QString belgeNumarasi() const;
};
