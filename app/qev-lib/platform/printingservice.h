#pragma once
// The system print dialog and the sharing of PDF documents.
#include <QByteArray>
#include <QString>
#include <memory>
#include <qcorotask.h>

class PrintingService
{
public:
    virtual ~PrintingService() = default;
    // Opens the print dialog for a PDF; true when it was printed.
    virtual QCoro::Task<bool> printPdf(QByteArray pdf, QString documentName) = 0;
    // Hands a PDF to the share sheet under a file name; true when it was handed over.
    virtual QCoro::Task<bool> sharePdf(QByteArray pdf, QString fileName) = 0;
    // The same, saying where the PDF was written (empty when it was not written, or the
    // service keeps no file) and whether a program opened it. By default `sharePdf`'s
    // answer, with no file.
    struct SharedPdf
    {
        QString path;
        bool opened = false;
    };
    virtual QCoro::Task<SharedPdf> sharePdfFile(QByteArray pdf, QString fileName);
    static std::shared_ptr<PrintingService> desktopDefault();
};
