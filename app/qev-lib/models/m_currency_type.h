#pragma once
// A currency with its exchange rates, as the server's currency list gives it. The
// process-wide currency list holds maps of this form (the local and the reporting
// currency entries among them).
#include "classes/qevrecord.h"

class M_CURRENCY_TYPE : public QevRecord<M_CURRENCY_TYPE>
{
public:
    static constexpr bool hasReader = true;
    static const RecordSchema &schema();

    // The reader also refuses a map without an integer `PK_ID` and `ID`.
    static RecordRead<M_CURRENCY_TYPE> fromJson(const Json &map);
};
