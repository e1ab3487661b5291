#include "qevpdfacici.h"

#include "platform/platform.h"
#include "platform/printingservice.h"
#include "platform/urllauncher.h"
#include "qevdialogservice.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

QString QevPdfAcici::acilamadiMetni(const QString &yol)
{
    return QString::fromUtf8("Bu bilgisayarda PDF dosyalarını açacak bir program bulunamadı.\n"
                             "Dosya şuraya kaydedildi:\n%1\n\nDosyanın klasörü açılsın mı?")
        .arg(QDir::toNativeSeparators(yol));
}

QCoro::Task<bool> QevPdfAcici::ac(QByteArray pdf, QString dosyaAdi, QObject *context)
{
    auto paylas = Platform::get<PrintingService>().sharePdfFile(std::move(pdf), std::move(dosyaAdi));
    const PrintingService::SharedPdf sonuc = co_await std::move(paylas);
    if (sonuc.opened || sonuc.path.isEmpty())
        co_return sonuc.opened;

    qWarning().noquote() << "PDF açılamadı, dosya:" << sonuc.path;
    auto dialogs = QevDialogService::olustur();
    const QString baslik = QString::fromUtf8("PDF açılamadı");
    const QString mesaj = acilamadiMetni(sonuc.path);
    auto soru = dialogs->showAlert(context, baslik, mesaj, true);
    const bool klasor = co_await std::move(soru);
    if (!klasor)
        co_return false;
    const QString dizin = QFileInfo(sonuc.path).absolutePath();
    auto klasoruAc = Platform::get<UrlLauncher>().openFile(dizin);
    const bool acildi = co_await std::move(klasoruAc);
    if (!acildi) {
        const QString uyari = QString::fromUtf8("Uyarı");
        const QString neden = QString::fromUtf8("Klasör açılamadı. PDF dosyası şurada duruyor:\n%1")
                                  .arg(QDir::toNativeSeparators(sonuc.path));
        auto bilgi = dialogs->showAlert(context, uyari, neden, false);
        co_await std::move(bilgi);
    }
    co_return false;
}
