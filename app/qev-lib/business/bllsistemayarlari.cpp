#include "bllsistemayarlari.h"

#include "classes/static.h"
#include "models/m_settings_sistem.h"
#include "tabloindirme.h"

#include <QDebug>

BllSistemAyarlari::BllSistemAyarlari() : BaseRepository("M_SETTINGS_SISTEM") {}

QCoro::Task<IslemSonucu> BllSistemAyarlari::sistemAyarlariKaydet()
{
    Json form = Json::object();
    form["ayar_json"] = Static::ayarlarJsonSistem().dump();
    const QString yol = QStringLiteral("/Sistem/SistemAyarKaydet");
    co_return co_await m_http.httpPost(yol, form);
}

QCoro::Task<int> BllSistemAyarlari::syncSistemAyarlari()
{
    const std::string tablo = tableName();
    auto istek = m_http.httpGet(QStringLiteral("/Sistem/SistemAyarGetir"));
    const IslemSonucu yanit = co_await std::move(istek);
    if (!TabloIndirme::saklanir(yanit, TabloIndirme::Kosul::Kod99Degil))
        co_return 99;
    if (!yanit.SonucJSON.is_string()) {
        qWarning().noquote() << "sistem ayarları: yanıtın verisi bir JSON metni değil";
        co_return 99;
    }
    M_SETTINGS_SISTEM kayit;
    kayit.set("JSON_VALUE", yanit.SonucJSON);
    if (DbStatus s = TabloIndirme::kaydiYenile(tablo, kayit.toJson()); !s) {
        qWarning().noquote() << "sistem ayarları kaydedilemedi:" << s.error();
        co_return 99;
    }
    co_return 1;
}
