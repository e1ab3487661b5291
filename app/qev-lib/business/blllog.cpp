/*
 * Uploads action log rows in one request and fetches the server's log back. The upload notes the
 * keys of the stored rows before it waits for the server, and afterwards deletes by those keys
 * alone, so a row added during the wait is not lost. Both server calls go through the member
 * client.
 */
#include "blllog.h"

#include "classes/qevdatetime.h"
#include "classes/qevsqlite.h"

#include <sqlite3.h>

BllLog::BllLog() : BaseRepository("M_LOG") {}

namespace {

// LOG_TURU of a completed route.
constexpr int kTamamlananRota = 2;

QString gunBasi(QDate gun) { return QString::fromStdString(QevDateTime(gun, 0).toSqlText()); }

} // namespace

QCoro::Task<bool> BllLog::logGonder(const Json &satirlar)
{
    // The replace handler turns invalid UTF-8 into the replacement character; the default handler
    // would throw, and one damaged row would stop the whole upload.
    const Json form{{"log", satirlar.dump(-1, ' ', false, Json::error_handler_t::replace)}};
    const IslemSonucu cevap = co_await m_http.httpPost(QStringLiteral("/belge/logKaydet"), form);
    co_return cevap.basarili();
}

QCoro::Task<DbStatus> BllLog::logKayitlariniGonder(std::optional<Json> logs)
{
    // Remembered now because `logs` may be moved from below, and only rows read from the table may
    // be deleted later.
    const bool tablodan = !logs.has_value();
    Json satirlar;
    if (tablodan) {
        auto okunan = getAll();
        if (!okunan)
            co_return DbStatus::failure(okunan.error());
        satirlar = Json(*okunan);
    } else {
        if (!logs->is_array())
            co_return DbStatus::failure(QStringLiteral("gönderilecek işlem kayıtları bir liste değil"));
        satirlar = std::move(*logs);
    }

    std::vector<qint64> gonderilen;
    if (tablodan)
        for (const Json &satir : satirlar) {
            // A row without an integer `PK_ID` is still uploaded, but it cannot be named in the
            // delete and stays stored.
            auto pk = satir.find("PK_ID");
            if (pk != satir.end() && pk->is_number_integer())
                gonderilen.push_back(pk->get<qint64>());
        }

    const bool gitti = co_await logGonder(satirlar);
    if (!gitti || gonderilen.empty())
        co_return DbStatus();

    // Only what went is deleted, in statements no longer than the database allows.
    const int sinir = sqlite3_limit(QevSqlite::handle(), SQLITE_LIMIT_VARIABLE_NUMBER, -1);
    const size_t parca = size_t(sinir > 0 ? sinir : 999);
    QevSqlite::Transaction tx;
    if (!tx.ok())
        co_return DbStatus::failure(tx.error());
    // With a limit of 999 and 2000 keys this runs three deletes, of 999, 999 and 2 keys. A failing
    // one returns before the commit.
    for (size_t bas = 0; bas < gonderilen.size(); bas += parca) {
        std::string sql = "DELETE FROM M_LOG WHERE PK_ID IN (";
        DbParams params;
        for (size_t i = bas; i < std::min(gonderilen.size(), bas + parca); ++i) {
            sql += params.empty() ? "?" : ",?";
            params.push_back(gonderilen[i]);
        }
        sql += ")";
        auto silindi = QevSqlite::exec(sql, params);
        if (!silindi)
            co_return silindi;
    }
    co_return tx.commit();
}

QCoro::Task<std::optional<Json>> BllLog::getLogs(QDate tarih)
{
    Json kullanici = m_localStorage.storagePersonelGetirMapped().value_or(Json());
    // Without a readable integer `ID` the request goes out with personnel -1.
    qint64 personel = -1;
    if (kullanici.is_object() && kullanici.contains("ID") && kullanici.at("ID").is_number_integer())
        personel = kullanici.at("ID").get<qint64>();
    const Json form{{"tarih1", toStd(gunBasi(tarih.addDays(-28)))},
                    {"tarih2", toStd(gunBasi(tarih))},
                    {"personelID", std::to_string(personel)},
                    {"aranan", ""},
                    {"tur", std::to_string(kTamamlananRota)}};
    const IslemSonucu cevap = co_await m_http.httpPost(QStringLiteral("/belge/LogKayitGetir"), form);
    if (!cevap.Sonuc || *cevap.Sonuc == 99)
        co_return std::nullopt;
    co_return cevap.SonucJSON;
}
