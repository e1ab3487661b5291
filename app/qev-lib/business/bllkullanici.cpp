#include "bllkullanici.h"

#include "classes/qevalansifreleyici.h"
#include "classes/qevdeployment.h"
#include "classes/static.h"

#include <QDebug>

BllKullanici::BllKullanici() : BaseRepository("M_USER") {}

QCoro::Task<bool> BllKullanici::kullanicilarinSifresiniCoz()
{
    auto rows = getAll();
    if (!rows) {
        qWarning().noquote() << "Kullanıcılar okunamadı:" << rows.error();
        co_return false;
    }
    const QevAlanSifreleyici cihaz(QevDeployment::metinVeyaBos(QevDeployment::CIHAZ_SIFRELEME_ANAHTARI).toUtf8(),
                                   QByteArray(16, '\0'));
    if (!cihaz.hazir())
        qWarning().noquote() << "Kullanıcı alanları çözülemiyor:"
                             << QevDeployment::eksikMesaji(QevDeployment::CIHAZ_SIFRELEME_ANAHTARI);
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
