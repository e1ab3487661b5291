/*
 * Keeps the record of one unfinished upload in the local store and asks the server whether it
 * already holds a document. `yaz`, `kayit` and `sil` work on the same key, `m_anahtar`, and hold
 * no copy in memory, so each read sees the stored text. `sunucudaVarMi` is static and leaves the
 * record alone; acting on its answer is up to the caller.
 */
#include "bllbekleyengonderim.h"

#include "classes/qevalan.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"

#include <QDebug>

BllBekleyenGonderim::BllBekleyenGonderim(QString anahtar) : m_anahtar(std::move(anahtar)) {}

std::optional<Json> BllBekleyenGonderim::kayit() const
{
    const QString metin = QevLocalStorage().getLocalStorage(m_anahtar);
    if (metin.isEmpty())
        return std::nullopt;
    Json k = Json::parse(metin.toStdString(), nullptr, false);
    // A record without a GUID could not be checked on the server, so it counts as none.
    if (!k.is_object() || QevAlan::duzMetin(k, "GUID").isEmpty()) {
        qWarning().noquote() << "Bekleyen gönderim kaydı okunamadı:" << m_anahtar;
        return std::nullopt;
    }
    return k;
}

std::optional<QString> BllBekleyenGonderim::guid() const
{
    const std::optional<Json> k = kayit();
    if (!k)
        return std::nullopt;
    return QevAlan::duzMetin(*k, "GUID");
}

QCoro::Task<bool> BllBekleyenGonderim::yaz(Json kayit)
{
    // By default `dump` throws on invalid UTF-8; `replace` writes a substitute character instead,
    // so the record can still be stored.
    const QString metin = toQString(kayit.dump(-1, ' ', false, Json::error_handler_t::replace));
    auto yazma = QevLocalStorage().setLocalStorageString(m_anahtar, metin);
    co_return co_await std::move(yazma);
}

QCoro::Task<bool> BllBekleyenGonderim::sil()
{
    const std::optional<QString> yok;
    auto yazma = QevLocalStorage().setLocalStorageString(m_anahtar, yok);
    co_return co_await std::move(yazma);
}

Json BllBekleyenGonderim::kontrolFormu(int type, int mType, const QStringList &guidler)
{
    Json liste = Json::array();
    for (const QString &g : guidler)
        liste.push_back(g.toStdString());
    // Every form value is text: type 1, mType 8 and one GUID "a" give "1", "8" and `["a"]`.
    Json form = Json::object();
    form["type"] = std::to_string(type);
    form["mType"] = std::to_string(mType);
    form["guidArray"] = liste.dump();
    return form;
}

// `guid` is a copy because it is compared after the wait, when a caller's string might be gone.
QCoro::Task<std::optional<bool>> BllBekleyenGonderim::sunucudaVarMi(QevHttp &http, int type, int mType, QString guid,
                                                                     bool showLoading)
{
    QevHttp::PostSecenekleri secenekler;
    secenekler.showLoading = showLoading;
    const Json form = kontrolFormu(type, mType, QStringList{guid});
    auto istek = http.httpPost(QStringLiteral("/Belge/BelgeKontrol"), form, secenekler);
    const IslemSonucu cevap = co_await std::move(istek);
    // Only the check's list tells; anything else leaves the question open.
    if (!cevap.Sonuc || *cevap.Sonuc == 99 || !cevap.SonucJSON.is_array())
        co_return std::nullopt;
    // An empty list gives false, not none: the server did answer.
    for (const Json &e : cevap.SonucJSON)
        if (QevAlan::duzMetin(e, "GUID") == guid)
            co_return true;
    co_return false;
}
