#pragma once
// The colours of the company's theme as the screens draw them.
#include "classes/static.h"

#include <QColor>

namespace QwTema {

// The theme's main colour (buttons, titles, selected rows).
inline QColor anaRenk() { return QColor::fromRgba(Static::renkGetir().value); }

// The fixed colours the screens share (the material palette's 500 shades).
inline const QColor kMavi{0x21, 0x96, 0xF3};
inline const QColor kTuruncu{0xFF, 0x98, 0x00};
inline const QColor kYesil{0x4C, 0xAF, 0x50};
inline const QColor kKirmizi{0xF4, 0x43, 0x36};
inline const QColor kPembe{0xE9, 0x1E, 0x63};
inline const QColor kGri{0x9E, 0x9E, 0x9E};
inline const QColor kDerinTuruncu{0xFF, 0x57, 0x22};
inline const QColor kMor{0x67, 0x3A, 0xB7};

} // namespace QwTema
