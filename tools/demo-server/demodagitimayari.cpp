#include "demodagitimayari.h"

#include "classes/qevjson.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
        auto it = mevcut->find(ANAHTAR);
        if (it != mevcut->end() && it->is_string() && !it->get_ref<const std::string &>().empty())
            return bildir(Sonuc::Korundu, QStringLiteral("%1 zaten bir demo sunucusu adresi içeriyor.").arg(dosya));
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
    yeni[ANAHTAR] = toStd(adres);
    if (!yaz(dosya, yeni))
        return bildir(Sonuc::Hata, QStringLiteral("%1 yazılamadı.").arg(dosya));
    return bildir(Sonuc::Olusturuldu, QStringLiteral("%1 örnek yapılandırmadan oluşturuldu.").arg(dosya));
}
