#pragma once
// The dialog service of the component kit: every screen, companion and business class
// makes its own. It holds the 18 rows of the synchronisation progress list
// ({TAMAMLANDI 0, ADI the translated module name, KOD}, in display order).
//
// It is also the core's dialog service (qevdialogservice.h): loading it registers it as
// the maker of dialog services, so code without widgets opens its overlays and alerts
// through it.
//
// Dialogs are the kit's modal routes (qwmodalroute.h) drawn over the window of the given
// context, and are recorded as modal routes of that page's navigator. Without a context
// they open on the root navigator (`dContext`).
#include "classes/qevdialogservice.h"
#include "classes/qevjson.h"

#include <QObject>

class QwDialogs : public QevDialogService
{
public:
    QwDialogs();

    // The 18 progress rows, in display order.
    const Json &modulListesi() const { return m_moduller; }

    // The loading overlay: a round frame of 160 by 160 with the looping loading picture
    // in the middle of the window, over a white backdrop at 54 per cent. It opens on the
    // next turn of the event loop, cannot be dismissed by the user, and is closed by the
    // caller through the returned handle (exactly this overlay, whatever lies above it).
    std::shared_ptr<Yukleniyor> showLoading(QObject *context) override;

    // A modal alert ("tamam") or question ("evet" / "hayir"); see qevdialogservice.h.
    QCoro::Task<bool> showAlert(QObject *context, QString title, QString message, bool question) override;

    // The context of the root navigator (null before it is mounted).
    static QObject *dContext();

private:
    Json m_moduller;
};
