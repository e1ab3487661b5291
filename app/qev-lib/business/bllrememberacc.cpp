/*
 * Keeps one remembered login in the local database and reads it back for the login form. The
 * password is enciphered on the way in and deciphered on the way out, and a failure of either step
 * leaves an empty password while the user name survives.
 */
#include "bllrememberacc.h"

#include "classes/qevalan.h"
#include "classes/qevdeployment.h"
#include "classes/qevsqlite.h"
#include "classes/qevyerelsifre.h"

#include <QDebug>

BllRememberAcc::BllRememberAcc() : BaseRepository("M_REMEMBER_ACC") {}

DbStatus BllRememberAcc::beniHatirlaKullaniciEkle(const Json &kullanici) const
{
    const std::string sifre = QevAlan::metin(kullanici, "SLSMAN_PASSWORD").value_or("");
    // Enciphering comes before the transaction opens, so a missing key is settled before the old
    // login is deleted.
    std::optional<std::string> sifreli = QevYerelSifre::sifrele(sifre);
    if (!sifreli) {
        qWarning().noquote() << QevDeployment::eksikMesaji(QevDeployment::YEREL_DEPO_ANAHTARI)
                             << "- hatırlanan girişin şifresi saklanmadı.";
        sifreli = std::string();
    }
    QevSqlite::Transaction tx;
    if (!tx.ok())
        return DbStatus::failure(tx.error());
    // Delete and insert share the transaction; an early return from either one skips the commit.
    if (DbStatus s = deleteAll(); !s)
        return s;
    const std::string ad = QevAlan::metin(kullanici, "SLSMAN_USERNAME").value_or("");
    auto eklenen = insertOrUpdate(Json{{"USER_NAME", ad}, {"PASSWORD", *sifreli}}, {.insert = true});
    if (!eklenen)
        return DbStatus::failure(eklenen.error());
    return tx.commit();
}

std::optional<Json> BllRememberAcc::hatirlananKullanici() const
{
    // A read error is logged and then looks to the caller like no remembered login.
    auto rows = getAll({.take = 1});
    if (!rows) {
        qWarning().noquote() << "Hatırlanan giriş okunamadı:" << rows.error();
        return std::nullopt;
    }
    if (rows->empty())
        return std::nullopt;
    const Json &row = rows->front();
    return Json{{"USER_NAME", QevAlan::metin(row, "USER_NAME").value_or("")},
                {"PASSWORD", QevYerelSifre::coz(QevAlan::metin(row, "PASSWORD").value_or("")).value_or(std::string())}};
}
