#include "bllsistemayarlari.h"

#include "classes/static.h"

BllSistemAyarlari::BllSistemAyarlari() : BaseRepository("M_SETTINGS_SISTEM") {}

QCoro::Task<IslemSonucu> BllSistemAyarlari::sistemAyarlariKaydet()
{
    Json form = Json::object();
    form["ayar_json"] = Static::ayarlarJsonSistem().dump();
    const QString yol = QStringLiteral("/Sistem/SistemAyarKaydet");
    co_return co_await m_http.httpPost(yol, form);
}
