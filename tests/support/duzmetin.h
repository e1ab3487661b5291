#pragma once
// A text that comes from the server or the user shows as it is written: a label that
// holds it renders no markup (no bold, no picture fetched from the address in it).
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace DuzMetin {

// A text that markup would change: bold, a picture and an entity.
inline QString isaretli() { return QStringLiteral("<b>Kalın</b> &amp; <img src=\"http://127.0.0.1:9/x.png\">"); }

// Whether the label shows its text as text.
inline bool duzGosterir(const QLabel *l)
{
    return l->textFormat() == Qt::PlainText || (l->textFormat() == Qt::AutoText && !Qt::mightBeRichText(l->text()));
}

// The labels under `kok` that hold `metin`: each with its name, and "!" before the name of
// one that would render it as markup.
inline QStringList gosterenler(const QWidget *kok, const QString &metin)
{
    QStringList l;
    if (!kok)
        return l;
    QList<QLabel *> etiketler = kok->findChildren<QLabel *>();
    if (auto *k = qobject_cast<QLabel *>(const_cast<QWidget *>(kok)))
        etiketler.prepend(k);
    for (const QLabel *e : etiketler)
        if (e->text().contains(metin))
            l << (duzGosterir(e) ? QString() : QStringLiteral("!")) + e->objectName();
    return l;
}

} // namespace DuzMetin
