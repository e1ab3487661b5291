#pragma once
// The dialog service as the core sees it. The component kit's `QwDialogs` implements it
// and registers itself as the maker of dialog services, so business classes and core
// services (which build without widgets) open the loading overlay and alerts through
// this interface. In a process without the component kit `olustur` makes a service
// that opens nothing.
#include "qevjson.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <memory>
#include <qcorotask.h>

class QObject;

class QevDialogService
{
public:
    // One loading overlay asked for by one caller. Opening is scheduled for the next turn
    // of the event loop; `kapat` closes exactly this overlay once (later calls do
    // nothing). Closed before it opened, it never opens.
    class Yukleniyor
    {
    public:
        virtual ~Yukleniyor() = default;
        virtual void kapat() = 0;
        // True while the overlay is on screen.
        virtual bool acik() const = 0;
        // True once it was closed (or cancelled).
        virtual bool kapandi() const = 0;
    };

    virtual ~QevDialogService() = default;

    // Schedules the loading overlay over the page of the context (a context in no window,
    // or none, opens nothing) and returns at once. The user cannot dismiss it.
    virtual std::shared_ptr<Yukleniyor> showLoading(QObject *context) = 0;
    // A modal alert (question false: one "tamam" button, yields true) or question
    // ("evet" yields true, "hayir" false). The empty title shows no title line. Closed
    // any other way it yields false. Without a context it opens on the root navigator.
    virtual QCoro::Task<bool> showAlert(QObject *context, QString title, QString message, bool question) = 0;

    // A notice at the bottom of the main window (never a caller's page) for the given
    // milliseconds; `renk` (ARGB) replaces the application colour. A new notice removes
    // the one shown before. Completes when it has left the screen.
    virtual QCoro::Task<void> snackBar(QString title, QString message, int durationMs,
                                       std::optional<quint32> renk = std::nullopt);
    // Single choice among rows: value under `key`, label under `field`; the selection
    // starts at `data` (0 when none). "tamam" yields the selection, a click outside -1.
    virtual QCoro::Task<int> showRadioAlert(QObject *context, QString title, Json rows,
                                            std::optional<int> data = std::nullopt,
                                            QString field = QStringLiteral("NAME"),
                                            QString key = QStringLiteral("ID"));
    // The calendar: the chosen day at local midnight, none when cancelled.
    virtual QCoro::Task<std::optional<QDateTime>> dateTimePicker(QObject *context);
    // A page (a widget of the screen layer) inside a modal; yields what the page closes
    // itself with, null when dismissed.
    virtual QCoro::Task<Json> showPageInModal(QObject *context, QObject *page,
                                              bool barierDismissible = true, bool big = false);
    // The choice among stored server addresses (rows with `ServisTanimi` and `Adres`):
    // the chosen row's `Adres`, null when closed without a choice.
    virtual QCoro::Task<Json> servisAdresiSec(QObject *context, Json rows);
    // The progress list of a full synchronisation over the page of context; its opener
    // closes it by popping that navigator. `modulGuncelle` marks a module done.
    virtual void showSifirlaModal(QObject *context);
    virtual void modulGuncelle(const QString &kod);
    // Closes the progress list this service opened last, wherever it stands among the
    // routes (nothing when none is open).
    virtual void sifirlaModalKapat();

    // The generic failure alert: "Uyarı" / "İşlem sırasında bir hata oluştu!" on the
    // root navigator. `sunucuIsi`: the failed work called the server, so a newest call that
    // got no reply is named instead; work on the local database alone passes false, and
    // its failure is never put down to the network.
    QCoro::Task<bool> islemdeHataOlustu(bool sunucuIsi = true);

    // A new dialog service from the registered maker.
    static std::unique_ptr<QevDialogService> olustur();
    static void setKurucu(std::function<std::unique_ptr<QevDialogService>()> kurucu);
    // The registered maker (empty when none), so a test can put it back.
    static std::function<std::unique_ptr<QevDialogService>()> kurucu();
};
