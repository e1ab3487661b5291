#pragma once
// `navigatorKey`: the process-wide handle of the root component's page navigator.
//
// The root component gives its navigator to the handle when it is mounted; code outside
// the screens (the REST client's loading overlay, the dialog service without a context,
// page navigation from helpers) takes the current state and its context from it. Before
// the root is mounted, and after it is gone, the handle has no state: no overlay can be
// opened then.
#include <QPointer>

class QObject;
class QevNavigatorState;

class QevNavigatorKey
{
public:
    // The mounted navigator, or null.
    QevNavigatorState *currentState() const;
    // The top page of the mounted navigator, or null.
    QObject *currentContext() const;

    // The root component mounts its navigator (replacing an earlier one) ...
    void attach(QevNavigatorState *state);
    // ... and takes it back when it goes (a destroyed navigator is forgotten by itself).
    void detach(QevNavigatorState *state);

private:
    QevNavigatorState *m_state = nullptr;
    QPointer<QObject> m_guard;
};

QevNavigatorKey &navigatorKey();
