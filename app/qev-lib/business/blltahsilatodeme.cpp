#include "blltahsilatodeme.h"

BllTahsilatOdeme::BllTahsilatOdeme()
    : BaseRepository("M_COLLECTION_PAYMENT"),
      m_varsayilanKayit{{"CURRENCY", 160}, {"CURR_RATE", 1.0}, {"BATCHNUM", ""},
                        {"CREDITCNO", ""}, {"APPROVENUM", ""}, {"DOCODE", ""}}
{
}
