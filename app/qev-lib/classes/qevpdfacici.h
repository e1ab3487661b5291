#pragma once
// A PDF of the program (a printed document, a table, a catalogue) handed to the desktop
// to be looked at. When no program can open it, the user is told where the file was
// written and may open its folder.
#include <QByteArray>
#include <QString>
#include <qcorotask.h>

class QObject;

class QevPdfAcici
{
public:
    // True when a program opened the PDF.
    static QCoro::Task<bool> ac(QByteArray pdf, QString dosyaAdi, QObject *context = nullptr);
    // The message for a PDF written to `yol` that no program could open.
    static QString acilamadiMetni(const QString &yol);
};
