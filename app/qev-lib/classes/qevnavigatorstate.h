#pragma once
// What code outside the screens may do with a page navigator: find the page on top (the
// context on which dialogs and overlays open), push a page and await its result, and
// close routes. The widget navigator of the screen layer implements it; the core sees
// only this interface, so it never includes a widget header.
//
// A route is a page (it fills the navigator) or a modal route (a dialog or an overlay
// over the top page). Routes are closed from the top (`pop`) or by name (`removeRoute`),
// which closes exactly that route wherever it stands, so an overlay can be closed
// without touching a dialog opened above it or the page under it.
#include "qevjson.h"

#include <QObject>
#include <qcorotask.h>

class QevNavigatorState
{
public:
    virtual ~QevNavigatorState() = default;

    // The QObject that implements this state (its lifetime is the state's lifetime).
    virtual QObject *navigatorObject() = 0;
    // The page on top, on which dialogs open; the navigator itself when it has no page.
    virtual QObject *context() = 0;
    // Pushes a page as a normal route (its state kept, not full-screen dialog). The
    // navigator takes the page; the task completes with the value it is popped with.
    virtual QCoro::Task<Json> push(QObject *page) = 0;
    // Records a modal route (a dialog the caller opened over the top page).
    virtual void pushModal(QObject *route) = 0;
    // Closes the top route with the value; false when only the first page is left.
    virtual bool pop(const Json &result = Json()) = 0;
    // Closes this route wherever it stands; false when it is not a route here.
    virtual bool removeRoute(QObject *route, const Json &result = Json()) = 0;
    // Routes on the navigator, pages and modal routes together.
    virtual int routeCount() const = 0;

    // The navigator that holds a context: the context itself or its nearest parent that
    // is a navigator. Null when the context is in none.
    static QevNavigatorState *of(QObject *context);
};

#define QevNavigatorState_iid "lumar.QevNavigatorState"
Q_DECLARE_INTERFACE(QevNavigatorState, QevNavigatorState_iid)
