#pragma once
// One line of a request slip (a demand for items, met by purchase or by a warehouse
// transfer), as the server's demand-slip line plus five display fields. No local table:
// request slips live on the server, and the lines travel as JSON.
#include "classes/qevrecord.h"

#include <QString>

class M_TALEP_FIS_HAREKET : public QevRecord<M_TALEP_FIS_HAREKET>
{
public:
    static constexpr bool hasReader = true;
    static const RecordSchema &schema();

    // The item name shown where lines are listed (null when empty).
    QString STOCK_NAME() const;
};
