#pragma once
// The share interfaces as the table tests see them: every file and PDF handed over is
// recorded (the file is copied away at once, as a share sheet would have it).
#include "platform/platform.h"
#include "platform/printingservice.h"
#include "platform/sharingservice.h"

#include <QFile>
#include <QList>
#include <memory>

struct KayitliPaylasim final : SharingService
{
    struct Kayit
    {
        QString yol, tur, konu, metin;
        QByteArray icerik;
    };
    QList<Kayit> paylasilan;
    QCoro::Task<bool> shareFile(QString path, QString mime) override
    {
        co_return co_await shareFile(path, mime, QString(), QString());
    }
    QCoro::Task<bool> shareFile(QString path, QString mime, QString konu, QString metin) override
    {
        QFile f(path);
        QByteArray b;
        if (f.open(QIODevice::ReadOnly))
            b = f.readAll();
        paylasilan.append({path, mime, konu, metin, b});
        co_return true;
    }
};

struct KayitliYazici final : PrintingService
{
    QList<QPair<QByteArray, QString>> paylasilan;
    QCoro::Task<bool> printPdf(QByteArray, QString) override { co_return false; }
    QCoro::Task<bool> sharePdf(QByteArray pdf, QString ad) override
    {
        paylasilan.append({pdf, ad});
        co_return true;
    }
};

// Installs both and keeps them for the test.
struct Paylasimlar
{
    std::shared_ptr<KayitliPaylasim> dosya = std::make_shared<KayitliPaylasim>();
    std::shared_ptr<KayitliYazici> pdf = std::make_shared<KayitliYazici>();
    Paylasimlar()
    {
        Platform::install<SharingService>(dosya);
        Platform::install<PrintingService>(pdf);
    }
};
