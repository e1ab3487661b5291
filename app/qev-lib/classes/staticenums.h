#pragma once
// Small enumerations shared by the screens. Their text form is the enumeration's name,
// a point and the member ("EnmSayfaTip.standart"); only the width classes are also used
// by their index.
#include <QMetaType>
#include <QString>

enum class enmMediaBreakPoints { xsmall, small, medium, large, xLarge, xxLarge };
enum class EnmCellType { string, money, dateTime, numeric };
Q_DECLARE_METATYPE(EnmCellType)
enum class EnmSayfaTip { standart, tekliSecim, cokluSecim };
enum class enmIslemMenu { bilgi, duzenle };

QString enumMetni(enmMediaBreakPoints v);
QString enumMetni(EnmCellType v);
QString enumMetni(EnmSayfaTip v);
QString enumMetni(enmIslemMenu v);
