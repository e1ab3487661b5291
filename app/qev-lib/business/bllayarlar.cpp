#include "bllayarlar.h"

#include "classes/ortak.h"
#include "classes/qevyerelsifre.h"
#include "classes/static.h"
#include "models/m_settings.h"
#include "tabloindirme.h"

#include <QDebug>
#include <QFile>

namespace {

// The decoded JSON_VALUE of the table's first row: nullopt when it is no JSON, null when
// there is no row or the value is empty.
std::optional<Json> ilkSatirJson(const BaseRepository &repo, QString *error)
{
    auto rows = repo.getAll();
    if (!rows) {
        *error = rows.error();
        return std::nullopt;
    }
    if (rows->empty())
        return Json();
    const Json &row = rows->front();
    auto it = row.find("JSON_VALUE");
    if (it == row.end() || it->is_null())
        return Json();
    if (!it->is_string()) {
        *error = QStringLiteral("%1.JSON_VALUE metin değil").arg(toQString(repo.tableName()));
        return std::nullopt;
    }
    Json decoded = Json::parse(it->get<std::string>(), nullptr, false);
    if (decoded.is_discarded()) {
        *error = QStringLiteral("%1.JSON_VALUE geçerli bir JSON değil").arg(toQString(repo.tableName()));
        return std::nullopt;
    }
    return decoded;
}

} // namespace

BllAyarlar::BllAyarlar() : BaseRepository("M_SETTINGS") {}

QCoro::Task<bool> BllAyarlar::ayarlariHazirla()
{
    // Both texts are decoded before either map is touched, so a bad text leaves both as
    // they were.
    QString error;
    auto sistem = ilkSatirJson(m_sistemAyarlari, &error);
    if (!sistem) {
        qWarning().noquote() << "Sistem ayarları yüklenemedi:" << error;
        co_return false;
    }
    auto cihaz = ilkSatirJson(*this, &error);
    if (!cihaz) {
        qWarning().noquote() << "Cihaz ayarları yüklenemedi:" << error;
        co_return false;
    }

    if (!sistem->is_null()) {
        // Passwords are kept enciphered in the stored row; the map holds them clear.
        if (!QevYerelSifre::alanlariCoz(*sistem, QevYerelSifre::sistemAyarlariSifreAlanlari()))
            qWarning().noquote() << "Sistem ayarlarındaki bir parola çözülemedi; boş bırakıldı.";
        Json &harita = Static::ayarlarJsonSistem();
        Ortak::propertyAta(harita, *sistem);
        auto katalog = harita.find("KATALOG_TASARIM");
        if (katalog != harita.end() && katalog->is_string() && katalog->get_ref<const std::string &>().empty()) {
            QFile asset(katalogSablonuYolu());
            if (asset.open(QIODevice::ReadOnly))
                *katalog = asset.readAll().toStdString();
            else
                qWarning().noquote() << "Katalog şablonu okunamadı:" << asset.fileName();
        }
    }
    if (!cihaz->is_null())
        Ortak::propertyAta(Static::ayarlarJson(), *cihaz);
    co_return true;
}

QCoro::Task<DbStatus> BllAyarlar::ayarKaydet()
{
    // Emptied and written in one transaction: a failed write keeps the row stored before,
    // so the next start never runs on the defaults alone.
    M_SETTINGS kayit;
    kayit.set("JSON_VALUE", Static::ayarlarJson().dump());
    co_return TabloIndirme::kaydiYenile(tableName(), kayit.toJson());
}
