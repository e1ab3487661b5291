#pragma once
// The glyph of a menu tile or drawer row of the page list: the icon the page names (its
// `PAGE_ION_ICON`, else its `PAGE_FA_ICON`, which is then written into the entry as
// `PAGE_ION_ICON`), the generic page icon for a name the icon table lacks; red for the
// exit entry ("girisPage"), else in the application colour.
#include "classes/qevjson.h"

#include <QIcon>

namespace QwMenuIkonu {
QIcon ikon(Json &menu, int boyut);
}
