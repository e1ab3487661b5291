#pragma once
// A working list kept in memory in PK_ID order, brought up to date by the one line a scan
// or a removal touched, instead of reading and pricing the whole list again.
#include "bllsiparisdetay.h"

#include <optional>
#include <vector>

// `okunan`, the line `pkId` read back, takes its place in `liste` (the end when it is new);
// none: that line left the list. `tutarlar` holds what each line adds (as for
// `BllSiparisDetay::toplamla`), kept in step. A new last line is priced alone and added to
// the totals; the totals and lines always equal those of a whole new reading in PK_ID
// order, to the last bit.
void satiriYerlestir(LINE_DETAILS &liste, std::vector<std::optional<BllSiparisDetay::SatirTutarlari>> &tutarlar,
                     qint64 pkId, std::optional<M_ORDER_LINE> okunan, qint64 trCode);
