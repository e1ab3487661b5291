/*
 * Finds the enclosing navigator by walking up the QObject parents from a context.
 */
#include "qevnavigatorstate.h"

QevNavigatorState *QevNavigatorState::of(QObject *context)
{
    for (QObject *o = context; o; o = o->parent())
        if (auto *state = qobject_cast<QevNavigatorState *>(o))
            return state;
    return nullptr;
}
