/*
 * Keeps a local table of shipping addresses in step with the server and reads it for the screens.
 * Saving a record does not write the table itself: the record goes to the server, and on code 1
 * the whole list is downloaded again. Searches ask the local table alone.
 */
#include "bllsevkadresleri.h"

#include "classes/qevhttp.h"
#include "tabloindirme.h"

#include <QDebug>

BllSevkAdresleri::BllSevkAdresleri() : BaseRepository("M_SHIPINFO"), m_http(std::make_unique<QevHttp>()) {}
// Defined here and not in the header, because `QevHttp` is only declared there and `unique_ptr`
// needs the whole type to delete it.
BllSevkAdresleri::~BllSevkAdresleri() = default;
BllSevkAdresleri::BllSevkAdresleri(BllSevkAdresleri &&) noexcept = default;
BllSevkAdresleri &BllSevkAdresleri::operator=(BllSevkAdresleri &&) noexcept = default;

QCoro::Task<DbStatus> BllSevkAdresleri::sevkAdresleriSync(bool showLoading)
{
    const std::string tablo = tableName();
    QevHttp::GetSecenekleri secenekler;
    secenekler.showLoading = showLoading;
    auto istek = m_http->httpGet(QStringLiteral("/DigerIslemler/SevkAdresleri"), secenekler);
    const IslemSonucu yanit = co_await std::move(istek);
    co_return TabloIndirme::listeyiSakla(yanit, TabloIndirme::Kosul::Kod1, tablo, QStringLiteral("sevk adresleri"));
}

QCoro::Task<int> BllSevkAdresleri::sevkAdresiEkleGuncelle(M_SHIPINFO adres)
{
    Json form = Json::object();
    form["adresJson"] = adres.toJson().dump();
    QevHttp::PostSecenekleri secenekler;
    secenekler.showLoading = true;
    auto istek = m_http->httpPost(QStringLiteral("/Musteri/SevkadresiEkleGuncelle"), form, secenekler);
    const IslemSonucu yanit = co_await std::move(istek);
    // 99 takes the place of a missing code, so the caller never mistakes silence for code 1.
    const int kod = yanit.Sonuc ? int(*yanit.Sonuc) : 99;
    if (kod == 1) {
        // A class of its own: this one may be gone by now.
        BllSevkAdresleri yenile;
        // A failed download is only logged: the server has already accepted the record, and the
        // caller is told so by `kod`.
        DbStatus s = co_await yenile.sevkAdresleriSync();
        if (!s)
            qWarning().noquote() << s.error();
    }
    co_return kod;
}

Rows BllSevkAdresleri::getSevkAdresleri(qint64 clientRef, const QString &aranan) const
{
    auto rows = sevkAdresleriOku(clientRef, aranan);
    if (!rows) {
        qWarning().noquote() << "sevk adresleri okunamadı:" << rows.error();
        return {};
    }
    return std::move(*rows);
}

DbResult<Rows> BllSevkAdresleri::sevkAdresleriOku(qint64 clientRef, const QString &aranan) const
{
    std::string kosul = "ACTIVE = ? and CLIENTREF = ?";
    DbParams params{Json(0), Json(clientRef)};
    if (!aranan.isEmpty()) {
        // Example: `aranan` "depo" is bound as "%depo%" and finds the text anywhere in the name.
        kosul += " and NAME LIKE ?";
        params.push_back(toStd(QStringLiteral("%") + aranan + QStringLiteral("%")));
    }
    return getAllWithSpecificQuery(kosul, params);
}
