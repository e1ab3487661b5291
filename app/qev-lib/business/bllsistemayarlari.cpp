#include "bllsistemayarlari.h"

#include "classes/qevyerelsifre.h"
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
    // Only a settings map replaces the stored row: anything else would leave a row that
    // no later merge can read, device settings included.
    if (!yanit.SonucJSON.is_string()
        || !Json::parse(yanit.SonucJSON.get_ref<const std::string &>(), nullptr, false).is_object()) {
        qWarning().noquote() << "sistem ayarları: yanıtın verisi bir ayar haritası metni değil";
        co_return 99;
    }
    // The passwords inside are kept enciphered at rest, as every stored secret, and read
    // back unchanged by the settings' loader. A text that is no JSON object is kept as
    // it came (the loader reports it).
    Json metin = yanit.SonucJSON;
    Json ayarlar = Json::parse(yanit.SonucJSON.get<std::string>(), nullptr, false);
    if (ayarlar.is_object()) {
        if (!QevYerelSifre::alanlariSifrele(ayarlar, QevYerelSifre::sistemAyarlariSifreAlanlari()))
            qWarning().noquote() << "sistem ayarları: parolalar şifrelenemedi; bu oturum için saklanmadı.";
        metin = ayarlar.dump();
    }
    M_SETTINGS_SISTEM kayit;
    kayit.set("JSON_VALUE", metin);
    if (DbStatus s = TabloIndirme::kaydiYenile(tablo, kayit.toJson()); !s) {
        qWarning().noquote() << "sistem ayarları kaydedilemedi:" << s.error();
        co_return 99;
    }
    co_return 1;
}
