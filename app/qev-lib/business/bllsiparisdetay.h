#pragma once
// The document lines of `M_ORDER_LINE`.
#include "bllstokfiyat.h"
#include "bllstokkarti.h"
#include "classes/baserepository.h"
#include "classes/dbresult.h"
#include "classes/qevdialogservice.h"
#include "models/line_details.h"

#include <memory>
#include <optional>
#include <qcorotask.h>
#include <string>
#include <vector>
#include "classes/ortak.h"
#include "view/bllviewstokkarti.h"

// Named arguments of `BllSiparisDetay::detayListele`.
struct DetayListeleArgs
{
    // Line maps to total instead of reading the table (the where text is then not used).
    std::optional<std::vector<Json>> fisDetaylari;
    // Values for the "?" marks of the where text.
    DbParams params;
};

class BllSiparisDetay : public BaseRepository
{
public:
    BllSiparisDetay();

    using ListeleArgs = DetayListeleArgs;

    // Prices and totals the lines "select * from M_ORDER_LINE where " + `whereText` (the
    // text may end in an ORDER BY; no row limit), in the order read, or the given
    // `fisDetaylari`. Every line is priced with the document's `trCode` (only the
    // discount of a retail sale, 7, depends on it) and gets its own total columns; the
    // totals, the VAT groups (in the order their rate first occurs) and the discount the
    // user gave outside campaigns are plain sums, never rounded. A database error or a
    // line that does not read as a line fails the whole call.
    QCoro::Task<DbResult<LINE_DETAILS>> detayListele(std::string whereText, qint64 trCode,
                                                     ListeleArgs args = {});

    // The same for a gas-cylinder slip, with the lines split by their own TRCODE into
    // incoming (1) and outgoing (7, 8) and each side totalled on its own (_ALIS, _SATIS);
    // the document's amounts become outgoing less incoming. Lines of other codes are only
    // in DETAYLAR.
    QCoro::Task<DbResult<LINE_DETAILS>> detayListeleGirisCikis(std::string whereText, qint64 trCode,
                                                               DbParams params = {});

private:
    BllStokFiyat m_stokFiyat;
    BllViewStokKarti m_viewStokKarti;
    Ortak m_ortak;
    std::unique_ptr<QevDialogService> m_dialogs = QevDialogService::olustur();
    BllStokKarti m_stokKarti;
};
