#pragma once
// Closes a page with a value wherever it stands: the modal it is shown in, else the
// navigator it was pushed on (nothing when it stands in neither).
#include "classes/qevjson.h"
#include "classes/qevnavigatorstate.h"
#include "ui/qwmodalroute.h"

#include <QWidget>

inline void qwSayfayiKapat(QWidget *sayfa, const Json &sonuc = Json())
{
    if (QwModalRoute *r = QwModalRoute::of(sayfa)) {
        r->kapat(sonuc);
        return;
    }
    if (QevNavigatorState *nav = QevNavigatorState::of(sayfa))
        nav->pop(sonuc);
}
