/*
 * Holds the mounted navigator as a plain pointer, with a QPointer to its QObject telling whether
 * it still exists.
 */
#include "qevnavigatorkey.h"

#include "qevnavigatorstate.h"

QevNavigatorKey &navigatorKey()
{
    static QevNavigatorKey key;
    return key;
}

QevNavigatorState *QevNavigatorKey::currentState() const { return m_guard ? m_state : nullptr; }

QObject *QevNavigatorKey::currentContext() const
{
    QevNavigatorState *s = currentState();
    return s ? s->context() : nullptr;
}

void QevNavigatorKey::attach(QevNavigatorState *state)
{
    m_state = state;
    m_guard = state ? state->navigatorObject() : nullptr;
}

void QevNavigatorKey::detach(QevNavigatorState *state)
{
    // An earlier navigator that was already replaced must not clear the newer one.
    if (currentState() == state) {
        m_state = nullptr;
        m_guard = nullptr;
    }
}
