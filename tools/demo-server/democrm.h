#pragma once
// The demo server's visit records (visits, opportunities, support requests) with their
// activities and activity templates, and the customer location that the customer detail
// saves. The records live in the demo file as one list each; a new file starts with a
// few sample visits of the sample customers, and two of them get sample pictures.
#include <QByteArray>
#include <QColor>
#include <QString>

class DemoSunucu;

class DemoCrm
{
public:
    // Registers the routes on the server.
    static void kur(DemoSunucu &sunucu);
    // A sample picture (PNG): letters on a coloured square.
    static QByteArray ornekResim(const QString &harfler, const QColor &renk);
};
