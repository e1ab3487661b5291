#include "demodagitimayari.h"

#include "classes/qevjson.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <optional>

namespace {
std::optional<Json> oku(const QString &dosya)
{
    QFile f(dosya);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray metin = f.readAll();
    Json j = Json::parse(metin.constBegin(), metin.constEnd(), nullptr, false);
    if (!j.is_object())
        return std::nullopt;
    return j;
}

bool yaz(const QString &dosya, const Json &deger)
{
    QDir().mkpath(QFileInfo(dosya).absolutePath());
    QSaveFile f(dosya);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(QByteArray::fromStdString(deger.dump(2)));
    f.write("\n");
    return f.commit();
}
// Whether `metin` is the address `koken` itself or an address under it.
bool altinda(const QString &metin, const QString &koken)
{
    if (koken.isEmpty() || !metin.startsWith(koken))
        return false;
    return metin.size() == koken.size() || metin.at(koken.size()) == QLatin1Char('/')
           || metin.at(koken.size()) == QLatin1Char('?');
}

// Every text value that names the server at `eski` (the address itself or one under it)
// is made to name `yeni` instead; the rest of each value stays.
void adresleriTasi(Json &ayar, const QString &eski, const QString &yeni)
{
    QString eskiKok = eski, yeniKok = yeni;
    while (eskiKok.endsWith(QLatin1Char('/')))
        eskiKok.chop(1);
    while (yeniKok.endsWith(QLatin1Char('/')))
        yeniKok.chop(1);
    for (auto it = ayar.begin(); it != ayar.end(); ++it) {
        if (!it->is_string())
            continue;
        const QString metin = toQString(it->get<std::string>());
        if (altinda(metin, eskiKok))
            *it = toStd(yeniKok + metin.mid(eskiKok.size()));
    }
}

// An address of a demo server on this machine ("http://127.0.0.1:<port>").
bool yerelDemoAdresi(const QString &adres)
{
    static const QRegularExpression desen(QStringLiteral("^http://127\\.0\\.0\\.1:[0-9]{1,5}/?$"));
    return desen.match(adres).hasMatch();
}

QString metinDegeri(const Json &ayar, const char *anahtar)
{
    auto it = ayar.find(anahtar);
    return it != ayar.end() && it->is_string() ? toQString(it->get<std::string>()) : QString();
}
} // namespace

DemoDagitimAyari::Sonuc DemoDagitimAyari::hazirla(const QString &dosya, const QString &ornekDosya, const QString &adres,
                                                  QString *mesaj)
{
    auto bildir = [&](Sonuc s, const QString &m) {
        if (mesaj)
            *mesaj = m;
        return s;
    };
    if (QFileInfo::exists(dosya)) {
        auto mevcut = oku(dosya);
        if (!mevcut)
            return bildir(Sonuc::Hata, QStringLiteral("%1 bir JSON nesnesi değil; değiştirilmedi.").arg(dosya));
        const QString eski = metinDegeri(*mevcut, ANAHTAR);
        if (!eski.isEmpty()) {
            // A demo server of this machine on another port: every address that named it
            // follows to the new port. Any other demo server stays as it is.
            if (eski == adres || !yerelDemoAdresi(eski))
                return bildir(Sonuc::Korundu, QStringLiteral("%1 zaten bir demo sunucusu adresi içeriyor.").arg(dosya));
            adresleriTasi(*mevcut, eski, adres);
            if (!yaz(dosya, *mevcut))
                return bildir(Sonuc::Hata, QStringLiteral("%1 yazılamadı.").arg(dosya));
            return bildir(Sonuc::Guncellendi,
                          QStringLiteral("%1 dosyasındaki demo sunucusu adresleri %2 oldu.").arg(dosya, adres));
        }
        (*mevcut)[ANAHTAR] = toStd(adres);
        if (!yaz(dosya, *mevcut))
            return bildir(Sonuc::Hata, QStringLiteral("%1 yazılamadı.").arg(dosya));
        return bildir(Sonuc::Eklendi, QStringLiteral("%1 dosyasına demo sunucusu adresi eklendi.").arg(dosya));
    }
    Json yeni = Json::object();
    if (!ornekDosya.isEmpty()) {
        auto ornek = oku(ornekDosya);
        if (!ornek)
            return bildir(Sonuc::Hata, QStringLiteral("Örnek yapılandırma %1 okunamadı.").arg(ornekDosya));
        yeni = std::move(*ornek);
    }
    // The sample names the demo server in several addresses (the central service, the
    // design data fields): all of them follow the port the server runs on.
    if (const QString ornekAdres = metinDegeri(yeni, ANAHTAR); !ornekAdres.isEmpty())
        adresleriTasi(yeni, ornekAdres, adres);
    yeni[ANAHTAR] = toStd(adres);
    if (!yaz(dosya, yeni))
        return bildir(Sonuc::Hata, QStringLiteral("%1 yazılamadı.").arg(dosya));
    return bildir(Sonuc::Olusturuldu, QStringLiteral("%1 örnek yapılandırmadan oluşturuldu.").arg(dosya));
}
