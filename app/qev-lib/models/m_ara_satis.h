#pragma once
// A parked sale of the point of sale, a row of table M_ARASATIS. Its lines are the
// working lines (ORDFICHEREF -1) whose ARA_SATIS_ID is the parked sale's PK_ID.
// The table text is the database's own (QevSqlite); rows are read back as maps.
#include "classes/qevrecord.h"

class M_ARA_SATIS : public QevRecord<M_ARA_SATIS>
{
public:
    static const RecordSchema &schema();

    // The parked sale the point of sale opens for a customer: no lines yet ("[]"), a
    // grand total of 0 and no PK_ID; the insert gives the id, which the caller sets.
    static M_ARA_SATIS yeniAraSatis(qint64 cariId);
};
