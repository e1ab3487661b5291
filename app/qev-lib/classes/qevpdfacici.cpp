/*
 * Hands a PDF to the platform's printing service and falls back to dialogs when nothing opened it.
 * `ac` passes on the path the service reports; `yeriniGoster` names the file, asks whether to open
 * its folder, and shows a second message if that fails too. Each step is awaited, so `ac`
 * completes only after the user has answered.
 */
#include "qevpdfacici.h"

#include "platform/platform.h"
#include "platform/printingservice.h"
#include "platform/urllauncher.h"
#include "qevdialogservice.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

QString QevPdfAcici::acilamadiMetni(const QString &yol, const QString &tur)
{
    // Both texts go in by one `arg` call, so a `%1` inside the path is not replaced in turn.
    return QString::fromUtf8("Bu bilgisayarda %1 dosyalarını açacak bir program bulunamadı.\n"
                             "Dosya şuraya kaydedildi:\n%2\n\nDosyanın klasörü açılsın mı?")
        .arg(tur, QDir::toNativeSeparators(yol));
}

QCoro::Task<void> QevPdfAcici::yeriniGoster(QString yol, QString tur, QObject *context)
{
    qWarning().noquote() << tur << "açılamadı, dosya:" << yol;
    auto dialogs = QevDialogService::olustur();
    const QString baslik = QString::fromUtf8("%1 açılamadı").arg(tur);
    const QString mesaj = acilamadiMetni(yol, tur);
    auto soru = dialogs->showAlert(context, baslik, mesaj, true);
    const bool klasor = co_await std::move(soru);
    if (!klasor)
        co_return;
    const QString dizin = QFileInfo(yol).absolutePath();
    auto klasoruAc = Platform::get<UrlLauncher>().openFile(dizin);
    const bool acildi = co_await std::move(klasoruAc);
    if (!acildi) {
        const QString uyari = QString::fromUtf8("Uyarı");
        const QString neden = QString::fromUtf8("Klasör açılamadı. %1 dosyası şurada duruyor:\n%2")
                                  .arg(tur, QDir::toNativeSeparators(yol));
        auto bilgi = dialogs->showAlert(context, uyari, neden, false);
        co_await std::move(bilgi);
    }
}

QCoro::Task<bool> QevPdfAcici::ac(QByteArray pdf, QString dosyaAdi, QObject *context)
{
    auto paylas = Platform::get<PrintingService>().sharePdfFile(std::move(pdf), std::move(dosyaAdi));
    const PrintingService::SharedPdf sonuc = co_await std::move(paylas);
    // Without a path there is no file to point to, so the caller just gets false and no dialog
    // opens.
    if (sonuc.opened || sonuc.path.isEmpty())
        co_return sonuc.opened;
    auto goster = yeriniGoster(sonuc.path, QStringLiteral("PDF"), context);
    co_await std::move(goster);
    co_return false;
}
