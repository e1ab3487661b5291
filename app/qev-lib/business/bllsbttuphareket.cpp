/*
 * Downloads the cylinder movement types through the member client and lets the shared storing code
 * replace the table, but only for replies of code 1.
 */
#include "bllsbttuphareket.h"

#include "tabloindirme.h"

BllSbtTupHareket::BllSbtTupHareket() : BaseRepository("M_SBT_TUP_HAREKET") {}

QCoro::Task<DbStatus> BllSbtTupHareket::syncTupHareketleri()
{
    const std::string tablo = tableName();
    auto istek = m_http.httpGet(QStringLiteral("/TupKimlikKarti/SbtTupHareketleri"));
    const IslemSonucu yanit = co_await std::move(istek);
    co_return TabloIndirme::listeyiSakla(yanit, TabloIndirme::Kosul::Kod1, tablo, QStringLiteral("tüp hareketleri"));
}
