#include "bllkullanici.h"

#include "classes/qevalansifreleyici.h"
#include "classes/qevdeployment.h"
#include "classes/static.h"

#include <QDebug>

BllKullanici::BllKullanici() : BaseRepository("M_USER") {}

QCoro::Task<bool> BllKullanici::kullanicilarinSifresiniCoz()
{
    // Every user: one beyond the row limit must be able to sign in off line too.
    auto rows = getAll({.takeDahil = false});
    if (!rows) {
        qWarning().noquote() << "Kullanıcılar okunamadı:" << rows.error();
        co_return false;
    }
    const QevAlanSifreleyici cihaz = QevAlanSifreleyici::cihazSifreleyici();
    Json liste = Json::array();
    for (Json row : *rows) {
        for (const char *alan : {"DEFINITION_", "CLIENT_NAME", "SLSMAN_USERNAME", "SLSMAN_PASSWORD"}) {
            auto it = row.find(alan);
            const QString sifreli =
                it != row.end() && it->is_string() ? toQString(it->get<std::string>()) : QString();
            row[alan] = toStd(cihaz.sifrecoz(sifreli));
        }
        liste.push_back(std::move(row));
    }
    Static::sifresiCozulmusKullaniciListesi() = std::move(liste);
    co_return true;
}
