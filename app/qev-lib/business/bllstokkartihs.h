#pragma once
// The quick-sale item table `M_VW_ITEMS_HS_TEMP`: the stored copy of `VW_ITEMS_HS` that
// the point of sale searches when on-line item search is off.
#include "classes/baserepository.h"
#include "classes/ortak.h"
#include "classes/qevlocalstorage.h"
#include "view/bllviewstokkartihs.h"

#include <QObject>
#include <qcorotask.h>

class BllStokKartiHs : public BaseRepository
{
public:
    BllStokKartiHs();

    // Replaces the copy with the rows of the quick-sale view (only the main units when
    // the system setting SADECE_ANA_BIRIM_GELSIN is on) and records the time under
    // "PerakendeTempTarihi" ("dd.MM.yyyy HH:mm"). The view is made afresh first, so the
    // copy holds the prices valid now, not those of the view's first creation. `context`
    // is the screen that waits (may be absent). False when a database step failed; the
    // copy is then left as the failed step left it and the reason is in the debug log.
    QCoro::Task<bool> tempStokListesiOlustur(QObject *context = nullptr);

    static QString tarihAnahtari() { return QStringLiteral("PerakendeTempTarihi"); }

private:
    BllViewStokKartiHs m_viewStokKartiHs;
    QevLocalStorage m_localStorage;
    Ortak m_ortak;
};
