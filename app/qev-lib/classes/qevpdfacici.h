#pragma once
// A PDF of the program (a printed document, a table, a catalogue) handed to the desktop
// to be looked at. When no program can open it, the user is told where the file was
// written and may open its folder; an exported spreadsheet that nothing opens is told
// the same way.
#include <QByteArray>
#include <QString>
#include <qcorotask.h>

class QObject;

class QevPdfAcici
{
public:
    // True when a program opened the PDF.
    static QCoro::Task<bool> ac(QByteArray pdf, QString dosyaAdi, QObject *context = nullptr);
    // The message for a file of the kind `tur` ("PDF", "Excel") written to `yol` that no
    // program could open.
    static QString acilamadiMetni(const QString &yol, const QString &tur = QStringLiteral("PDF"));
    // Tells the user that the file of the kind `tur` at `yol` could not be opened and
    // where it is, and opens its folder when he asks (saying so when that fails too).
    static QCoro::Task<void> yeriniGoster(QString yol, QString tur, QObject *context = nullptr);
};
