#include "qtprintingplugin.h"

#include "platform/pluginregistry.h"
#include "platform/printingservice.h"
#include "platform/standarddirectories.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {
// Qt has no PDF renderer in this stack, so a PDF is written to a file and opened with
// the desktop's PDF viewer, which prints and shares it.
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
    static QString write(const QByteArray &pdf, const QString &name)
    {
        QDir dir(Platform::get<StandardDirectories>().applicationSupport() + QStringLiteral("/pdf"));
        dir.mkpath(QStringLiteral("."));
        QFile f(dir.filePath(safeName(name)));
        if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size())
            return {};
        return f.fileName();
    }
    QCoro::Task<bool> printPdf(QByteArray pdf, QString documentName) override
    {
        const QString path = write(pdf, documentName);
        co_return !path.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
    QCoro::Task<bool> sharePdf(QByteArray pdf, QString fileName) override
    {
        const QString path = write(pdf, fileName);
        co_return !path.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
};
} // namespace

void QtPrintingPlugin::registerWithRegistrar(PluginRegistrar *r) { r->publish<PrintingService>(std::make_shared<QtPrinting>()); }
