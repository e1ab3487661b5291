#include "bllrememberacc.h"

#include "classes/qevdeployment.h"
#include "classes/qevsqlite.h"
#include "classes/qevyerelsifre.h"

#include <QDebug>

namespace {
std::string metinAlan(const Json &map, const char *alan)
{
    if (!map.is_object())
        return {};
    auto it = map.find(alan);
    return it != map.end() && it->is_string() ? it->get<std::string>() : std::string();
}
} // namespace

BllRememberAcc::BllRememberAcc() : BaseRepository("M_REMEMBER_ACC") {}

DbStatus BllRememberAcc::beniHatirlaKullaniciEkle(const Json &kullanici) const
{
    const std::string sifre = metinAlan(kullanici, "SLSMAN_PASSWORD");
    std::optional<std::string> sifreli = QevYerelSifre::sifrele(sifre);
    if (!sifreli) {
        qWarning().noquote() << QevDeployment::eksikMesaji(QevDeployment::YEREL_DEPO_ANAHTARI)
                             << "- hatırlanan girişin şifresi saklanmadı.";
        sifreli = std::string();
    }
    QevSqlite::Transaction tx;
    if (!tx.ok())
        return DbStatus::failure(tx.error());
    if (DbStatus s = deleteAll(); !s)
        return s;
    auto eklenen = insertOrUpdate(Json{{"USER_NAME", metinAlan(kullanici, "SLSMAN_USERNAME")}, {"PASSWORD", *sifreli}},
                                  {.insert = true});
    if (!eklenen)
        return DbStatus::failure(eklenen.error());
    return tx.commit();
}

std::optional<Json> BllRememberAcc::hatirlananKullanici() const
{
    auto rows = getAll({.take = 1});
    if (!rows) {
        qWarning().noquote() << "Hatırlanan giriş okunamadı:" << rows.error();
        return std::nullopt;
    }
    if (rows->empty())
        return std::nullopt;
    const Json &row = rows->front();
    return Json{{"USER_NAME", metinAlan(row, "USER_NAME")},
                {"PASSWORD", QevYerelSifre::coz(metinAlan(row, "PASSWORD")).value_or(std::string())}};
}
