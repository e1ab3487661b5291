#pragma once
// The result of a currency conversion by the currency business class. No table and no
// JSON form.
#include "m_currency_type.h"

#include <QtGlobal>

class DovizIslem
{
public:
    double tutar = 0;     // the converted amount
    // 1 the reporting currency was used, 2 another foreign currency, 0 no conversion took
    // place (local currency, or the currency was not found); callers copy it into the
    // LINEEXCTYP column of the records they fill
    qint64 kurTipi = 0;
    // the currency used; the local currency when the requested one was not found
    M_CURRENCY_TYPE doviz;
};
