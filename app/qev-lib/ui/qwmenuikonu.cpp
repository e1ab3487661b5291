/*
 * Turns a menu entry into a tinted icon: the entry's icon name is looked up as a path, and an
 * empty path or one without a file gives the "pages" icon in the same colour and size.
 */
#include "qwmenuikonu.h"

#include "classes/qevalan.h"
#include "classes/static.h"
#include "classes/statictablolar.h"
#include "ui/qwekranikonu.h"
#include "ui/qwikon.h"
#include "ui/qwtema.h"

#include <QFile>

QIcon QwMenuIkonu::ikon(Json &menu, int boyut)
{
    const Json g = Static::sayfaIkonu(menu, true);
    const bool cikis = QevAlan::jsonMetni(menu, "PAGE_COMPONENT") == QLatin1String("girisPage");
    const QColor renk = cikis ? QColor(Qt::red) : QwTema::anaRenk();
    const QString yol = StaticTablolar::ikonKaynagi(g);
    if (!yol.isEmpty() && QFile::exists(yol))
        return QwIkon::renkliIkon(QIcon(yol), boyut, renk);
    return QwEkranIkonu::ikon(QStringLiteral("pages"), renk, boyut);
}
