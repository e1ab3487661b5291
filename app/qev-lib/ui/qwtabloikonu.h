#pragma once
// The small icons of the report tables, drawn in one colour: "pdf", "excel", "columns",
// "sort", "cancel", "tree", "filter", "expand", "format", "pages".
#include <QColor>
#include <QIcon>
#include <QString>

class QwTabloIkonu
{
public:
    QwTabloIkonu() = delete;
    static QIcon ikon(const QString &ad, const QColor &renk, int boyut = 24);
};
