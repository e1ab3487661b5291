#pragma once
// The dialog service as the core sees it. The component kit's `QwDialogs` implements it
// and registers itself as the maker of dialog services, so business classes and core
// services (which build without widgets) open the loading overlay and alerts through
// this interface. In a process without the component kit `olustur` makes a service
// that opens nothing.
#include <QString>
#include <functional>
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

    // A new dialog service from the registered maker.
    static std::unique_ptr<QevDialogService> olustur();
    static void setKurucu(std::function<std::unique_ptr<QevDialogService>()> kurucu);
};
