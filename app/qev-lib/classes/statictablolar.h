#pragma once
// Three process tables kept beside the lookup lists: the collection and payment kinds,
// the default next stages of the cylinder movements and the icons of the page list's
// menu entries. `Static` holds them (made at the first read); this class makes them.
//
// A glyph is named as in the Material Icons set, with its style:
//   {"GLYPH": "credit_card", "STYLE": "filled"}   (styles: filled, outlined, rounded, sharp)
// The application's icon set draws each glyph from the image `ikonKaynagi` names.
#include "qevjson.h"

#include <QString>
#include <QtGlobal>

class StaticTablolar
{
public:
    StaticTablolar() = delete;

    // The six kinds `ID` 1, -1, 2, 3, 4, -4: {ID, ADI, KISALTMA, ICON, RENK}. `ID`'s
    // absolute value is the collection kind, its sign a collection (+) or a payment (-).
    // `RENK` is ARGB; the cash kinds take `anaRenk`, the main colour as it is now.
    static Json tahsilatOdemeListesi(quint32 anaRenk);

    // Module code -> next-stage entries {oncelik, id, doluluk_durumu, giris_cikis}, in the
    // shape of a movement type's `SONRAKI_ASAMA_JSON`.
    static Json varsayilanSonrakiAsamaJson();

    // Icon name of the page list (`PAGE_ION_ICON`, `PAGE_FA_ICON`) -> glyph.
    static Json myIcons();

    // The glyph of a menu entry whose name has none: `pages`, outlined.
    static Json varsayilanMenuIkonu();

    static Json glyph(const char *name, const char *style = "filled");
    // The image of a glyph in the application's icon set.
    static QString ikonKaynagi(const Json &glyph);
};
