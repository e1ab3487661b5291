/*
 * Downloads the dynamic pages into their table and turns the stored rows into menu entries. The
 * two halves meet only in the table: the menu is read from what was last stored, without a call to
 * the server. Download problems are returned to the caller, while a failed read is logged.
 */
#include "blldinamiksayfa.h"

#include "classes/qevhttp.h"
#include "tabloindirme.h"

#include <QDebug>

BllDinamikSayfa::BllDinamikSayfa() : BaseRepository("M_DYN_PAGE"), m_http(std::make_unique<QevHttp>()) {}
BllDinamikSayfa::~BllDinamikSayfa() = default;
BllDinamikSayfa::BllDinamikSayfa(BllDinamikSayfa &&) noexcept = default;
BllDinamikSayfa &BllDinamikSayfa::operator=(BllDinamikSayfa &&) noexcept = default;

QCoro::Task<DbStatus> BllDinamikSayfa::dinamikSayfalarSync()
{
    const std::string tablo = tableName();
    auto istek = m_http->httpGet(QStringLiteral("/DinamikSayfa/DinamikSayfalar"));
    const IslemSonucu yanit = co_await std::move(istek);
    // A reply that is no list of pages is a failed step, as for every download: the run
    // stops and says so, the table stays as it was.
    if (!yanit.Sonuc || *yanit.Sonuc == 99)
        co_return TabloIndirme::saklanmayanYanit(yanit, QStringLiteral("dinamik sayfalar"));
    QString hata;
    auto satirlar = TabloIndirme::liste(yanit.SonucJSON, &hata);
    if (!satirlar)
        co_return DbStatus::failure(QStringLiteral("dinamik sayfalar: %1").arg(hata));
    if (DbStatus s = TabloIndirme::tabloyuYenile(tablo, *satirlar); !s)
        co_return DbStatus::failure(QStringLiteral("dinamik sayfalar kaydedilemedi: %1").arg(s.error()));
    co_return DbStatus();
}

Rows BllDinamikSayfa::dinamikSayfalariGetir() const
{
    auto rows = getAll();
    if (!rows) {
        qWarning().noquote() << "dinamik sayfalar okunamadı:" << rows.error();
        return {};
    }
    Rows menu;
    for (const Json &row : *rows) {
        Json giris = Json::object();
        // A row without an ID or name still gives an entry, with null in that place.
        giris["PAGE_ID"] = row.contains("ID") ? row.at("ID") : Json();
        giris["PAGE_ION_ICON"] = nullptr;
        giris["PAGE_FA_ICON"] = nullptr;
        giris["PAGE_NAME"] = row.contains("PAGE_NAME") ? row.at("PAGE_NAME") : Json();
        giris["PAGE_COMPONENT"] = "DYNAMIC_PAGE";
        menu.push_back(std::move(giris));
    }
    return menu;
}
