#pragma once
// The quick-sale item table `M_VW_ITEMS_HS_TEMP`: the stored copy of `VW_ITEMS_HS` that
// the point of sale searches when on-line item search is off.
#include "classes/baserepository.h"
#include "classes/qevdialogservice.h"
#include "classes/ortak.h"
#include "classes/qevlocalstorage.h"
#include "view/bllviewstokkartihs.h"

#include <QObject>
#include <memory>
#include <qcorotask.h>

class BllStokKartiHs : public BaseRepository
{
public:
    BllStokKartiHs();

    // Replaces the copy with the rows of the quick-sale view (only the main units when
    // the system setting SADECE_ANA_BIRIM_GELSIN is on) and records the time under
    // "PerakendeTempTarihi" ("dd.MM.yyyy HH:mm"). The view is made afresh first, so the
    // copy holds the prices valid now, not those of the view's first creation. `context`
    // is the screen that waits (may be absent): the loading overlay covers it while the
    // copy is made and is closed however the work ends. The copy is emptied and filled in
    // one transaction on a worker's connection: the window goes on answering, and readers
    // see the old rows until the new ones are all there. False when a database step
    // failed; the old copy then stays whole and the reason is in the debug log.
    QCoro::Task<bool> tempStokListesiOlustur(QObject *context = nullptr);

    static QString tarihAnahtari() { return QStringLiteral("PerakendeTempTarihi"); }

private:
    // The copy itself: make the view afresh, then empty the table and copy its rows.
    QCoro::Task<bool> kopyala();

    BllViewStokKartiHs m_viewStokKartiHs;
    std::unique_ptr<QevDialogService> m_dialogs = QevDialogService::olustur();
    QevLocalStorage m_localStorage;
    Ortak m_ortak;
};
