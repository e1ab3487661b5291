/*
 * Finds or makes the 32-byte key by trying the deployment value, the secret service and the key
 * file in that order. hazirla asks the secret service asynchronously and leaves its answer in a
 * process-wide state; anahtar and kaynak then answer from that state without waiting. The key file
 * is the fallback, read or created when the first two have nothing.
 */
#include "qevdepoanahtari.h"

#include "platform/platform.h"
#include "platform/standarddirectories.h"
#include "qevdeployment.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <openssl/rand.h>
#include <qcorosignal.h>
#include <qt6keychain/keychain.h>

namespace {

constexpr int kBoyut = 32;

struct Durum
{
    QByteArray zincirAnahtari;  // what it holds for us
    QString dosya;              // the key file `dosyaAnahtari` was read from
    QByteArray dosyaAnahtari;
};

Durum &durum()
{
    static Durum d;
    return d;
}

// Trimming removes the line end written to the key file. Bad base64 or a length other than 32
// bytes gives an empty array, which callers take as no key.
QByteArray coz(const QByteArray &metin)
{
    auto d = QByteArray::fromBase64Encoding(metin.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    return d && d.decoded.size() == kBoyut ? d.decoded : QByteArray();
}

QByteArray yeniAnahtar()
{
    QByteArray k(kBoyut, Qt::Uninitialized);
    // The buffer starts uninitialised, so unless RAND_bytes reports 1 its content must not be used
    // as a key.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(k.data()), kBoyut) != 1)
        return {};
    return k;
}

constexpr QFileDevice::Permissions kSahibinIzinleri = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The key of the key file; made when there is none and `olustur` says so. A file that
// others may read is closed to them first.
QByteArray dosyadan(bool olustur)
{
    Durum &d = durum();
    const QString yol = QevDepoAnahtari::dosyaYolu();
    // The path is compared too, so a changed application-support directory makes the file be read
    // again.
    if (d.dosya == yol && !d.dosyaAnahtari.isEmpty())
        return d.dosyaAnahtari;
    QFile f(yol);
    if (f.exists()) {
        // Qt reports the current user's rights beside the owner's, so both are masked out; what
        // remains, such as group or other read in mode 0644, means the file is too open.
        if ((f.permissions() & ~(kSahibinIzinleri | QFileDevice::ReadUser | QFileDevice::WriteUser)) != 0
            && !f.setPermissions(kSahibinIzinleri))
            qWarning().noquote() << "Anahtar dosyasının izinleri daraltılamadı:" << yol;
        if (!f.open(QIODevice::ReadOnly)) {
            qWarning().noquote() << "Anahtar dosyası okunamadı:" << yol;
            return {};
        }
        const QByteArray k = coz(f.readAll());
        if (k.isEmpty())
            qWarning().noquote() << "Anahtar dosyası bozuk; gizli değerler yalnızca bu oturumda tutulur:" << yol;
        // An unreadable key is returned empty and the file is not replaced: a new key could not
        // open what the old one enciphered. The empty value does not count as cached, so the next
        // call reads the file again.
        d.dosya = yol;
        d.dosyaAnahtari = k;
        return k;
    }
    if (!olustur)
        return {};
    const QByteArray k = yeniAnahtar();
    if (k.isEmpty())
        return {};
    QDir().mkpath(QFileInfo(yol).absolutePath());
    // Made owner-only from the start, and only when no other start made it meanwhile.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, kSahibinIzinleri)
        || f.write(k.toBase64() + '\n') <= 0 || !f.flush()) {
        qWarning().noquote() << "Anahtar dosyası yazılamadı; gizli değerler yalnızca bu oturumda tutulur:" << yol;
        f.close();
        if (f.exists() && f.size() == 0)
            f.remove();
        return {};
    }
    f.close();
    d.dosya = yol;
    d.dosyaAnahtari = k;
    return k;
}

// `hata` is written after the wait, so it must outlive the task. It lets the caller tell a missing
// entry from a locked or absent service.
QCoro::Task<QByteArray> zincirdenOku(QKeychain::Error *hata)
{
    QKeychain::ReadPasswordJob is(QevDepoAnahtari::servisAdi());
    // The job lives in the coroutine's frame; deleting itself when finished would free memory it
    // does not own.
    is.setAutoDelete(false);
    is.setKey(QevDepoAnahtari::girdiAdi());
    is.start();
    co_await qCoro(&is, &QKeychain::Job::finished);
    *hata = is.error();
    co_return is.error() == QKeychain::NoError ? coz(is.binaryData()) : QByteArray();
}

// The key is taken by value so that it stays alive while the coroutine is suspended.
QCoro::Task<bool> zincireYaz(QByteArray anahtar)
{
    QKeychain::WritePasswordJob is(QevDepoAnahtari::servisAdi());
    is.setAutoDelete(false);
    is.setKey(QevDepoAnahtari::girdiAdi());
    is.setBinaryData(anahtar.toBase64());
    is.start();
    co_await qCoro(&is, &QKeychain::Job::finished);
    if (is.error() != QKeychain::NoError)
        qInfo().noquote() << "Masaüstünün gizli değer servisi kullanılamıyor (" << is.errorString()
                          << "); anahtar dosyası kullanılacak.";
    co_return is.error() == QKeychain::NoError;
}

} // namespace

QString QevDepoAnahtari::dosyaYolu()
{
    return QDir(Platform::get<StandardDirectories>().applicationSupport()).filePath(QStringLiteral("yerel-depo.key"));
}

QString QevDepoAnahtari::servisAdi()
{
    // The name is part of the entry's address: under a different application name the stored key
    // is not found.
    const QString uygulama = QCoreApplication::applicationName();
    return uygulama.isEmpty() ? QStringLiteral("Lumar") : uygulama;
}

QCoro::Task<QevDepoAnahtari::Kaynak> QevDepoAnahtari::hazirla()
{
    Durum &d = durum();
    if (!QevDeployment::yerelDepoAnahtari().isEmpty()) {
        co_return Kaynak::Dagitim;
    }
    QKeychain::Error hata = QKeychain::NoError;
    // A new key is made only when the service says the entry does not exist and no usable key file
    // is there. An existing file key stays in use, so values enciphered with it remain readable.
    QByteArray k = co_await zincirdenOku(&hata);
    // An entry that is there but not a key is left alone (it may be another program's).
    if (k.isEmpty() && hata == QKeychain::EntryNotFound && dosyadan(false).isEmpty()) {
        const QByteArray yeni = yeniAnahtar();
        // The key is taken over only after the service has stored it; otherwise it would be lost
        // at exit. On failure k stays empty and kaynak() below turns to the key file.
        if (!yeni.isEmpty() && co_await zincireYaz(yeni))
            k = yeni;
    }
    d.zincirAnahtari = k;
    co_return kaynak();
}

QByteArray QevDepoAnahtari::anahtar()
{
    const QByteArray dagitim = QevDeployment::yerelDepoAnahtari();
    if (!dagitim.isEmpty())
        return dagitim;
    const Durum &d = durum();
    if (!d.zincirAnahtari.isEmpty())
        return d.zincirAnahtari;
    // May create the key file, so even a first read can write to disk.
    return dosyadan(true);
}

QevDepoAnahtari::Kaynak QevDepoAnahtari::kaynak()
{
    if (!QevDeployment::yerelDepoAnahtari().isEmpty())
        return Kaynak::Dagitim;
    if (!durum().zincirAnahtari.isEmpty())
        return Kaynak::AnahtarZinciri;
    // Asks anahtar() for the file key, so this query can create the file as well. The order of the
    // tests must match that in anahtar().
    return anahtar().isEmpty() ? Kaynak::Yok : Kaynak::AnahtarDosyasi;
}

// Clears the memory only; the key file and the secret service's entry stay.
void QevDepoAnahtari::unut() { durum() = Durum{}; }
