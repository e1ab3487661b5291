#include "qtprintingplugin.h"

#include "platform/pluginregistry.h"
#include "platform/printingservice.h"
#include "platform/standarddirectories.h"
#include "platform/urllauncher.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryFile>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <cups/cups.h>
#include <qcorofuture.h>
#include <qcorosignal.h>

namespace {

// A PDF to share is written into the application's "pdf" folder and opened with the
// desktop's PDF viewer; a PDF to print goes whole, as it came from the server, to the
// CUPS queue of the printer the user picks (CUPS prints PDF itself).
struct QtPrinting final : PrintingService
{
    static QString safeName(QString name)
    {
        name = QFileInfo(name).fileName();
        if (name.isEmpty())
            name = QStringLiteral("belge");
        if (!name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            name += QStringLiteral(".pdf");
        return name;
    }
    // The file under its name, or, when that is taken (the viewer may still show the
    // page before), under "name-2.pdf", "name-3.pdf", ...
    static QString freePath(const QDir &dir, const QString &name)
    {
        QString path = dir.filePath(name);
        const QString stem = QFileInfo(name).completeBaseName();
        for (int i = 2; QFileInfo::exists(path); ++i)
            path = dir.filePath(QStringLiteral("%1-%2.pdf").arg(stem).arg(i));
        return path;
    }
    static QString writeFile(const QString &path, const QByteArray &pdf)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size())
            return {};
        return f.fileName();
    }
    // Written away from the window's thread.
    static QCoro::Task<QString> write(QByteArray pdf, QString name)
    {
        QDir dir(Platform::get<StandardDirectories>().applicationSupport() + QStringLiteral("/pdf"));
        dir.mkpath(QStringLiteral("."));
        const QString path = freePath(dir, safeName(name));
        QFuture<QString> yazma = QtConcurrent::run(&QtPrinting::writeFile, path, std::move(pdf));
        co_return co_await yazma;
    }

    // Hands the file to the queue; the job id, 0 when CUPS refused it.
    static int submit(const QByteArray &queue, const QByteArray &path, const QByteArray &title)
    {
        const int job = cupsPrintFile(queue.constData(), path.constData(), title.constData(), 0, nullptr);
        if (job == 0)
            qWarning().noquote() << "Yazdırma işi gönderilemedi:" << QString::fromUtf8(cupsLastErrorString());
        return job;
    }

    QCoro::Task<bool> printPdf(QByteArray pdf, QString documentName) override
    {
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        printer->setDocName(documentName);
        printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                           QMarginsF(56.69, 56.69, 56.69, 56.69), QPageLayout::Point));
        QPointer<QPrintDialog> dialog = new QPrintDialog(printer.get(), QApplication::activeWindow());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowTitle(documentName);
        dialog->open();
        const int sonuc = co_await qCoro(dialog.data(), &QDialog::finished);
        if (sonuc != QDialog::Accepted || printer->printerName().isEmpty())
            co_return false;
        const QByteArray queue = printer->printerName().toUtf8();

        QTemporaryFile file(QDir::tempPath() + QStringLiteral("/qev-baski-XXXXXX.pdf"));
        if (!file.open())
            co_return false;
        const QString path = file.fileName();
        file.close();
        QFuture<QString> yazma = QtConcurrent::run(&QtPrinting::writeFile, path, std::move(pdf));
        const QString yazilan = co_await yazma;
        if (yazilan.isEmpty())
            co_return false;
        // CUPS copies the file into its spool before it answers.
        QFuture<int> gonderme = QtConcurrent::run(&QtPrinting::submit, queue, QFile::encodeName(path),
                                                  documentName.toUtf8());
        co_return (co_await gonderme) > 0;
    }
    QCoro::Task<bool> sharePdf(QByteArray pdf, QString fileName) override
    {
        auto paylas = sharePdfFile(std::move(pdf), std::move(fileName));
        const SharedPdf sonuc = co_await std::move(paylas);
        co_return sonuc.opened;
    }
    // The file stays where it was written whether or not a viewer opens it, so the user
    // can be shown its place.
    QCoro::Task<SharedPdf> sharePdfFile(QByteArray pdf, QString fileName) override
    {
        auto yazma = write(std::move(pdf), std::move(fileName));
        const QString path = co_await std::move(yazma);
        if (path.isEmpty())
            co_return SharedPdf{};
        auto ac = Platform::get<UrlLauncher>().openFile(path);
        const bool acildi = co_await std::move(ac);
        co_return SharedPdf{path, acildi};
    }
};
} // namespace

void QtPrintingPlugin::registerWithRegistrar(PluginRegistrar *r) { r->publish<PrintingService>(std::make_shared<QtPrinting>()); }
