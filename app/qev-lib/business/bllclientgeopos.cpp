/*
 * Records positions as rows waiting for upload and sends them in batches. A device reading is
 * stored directly, while a document or collection borrows the newest stored row, so a reading must
 * exist before it can be stamped. Both write IS_SYNC 0, the mark the upload selects by, and rows
 * the server accepts are then set to 1.
 */
#include "bllclientgeopos.h"

#include "classes/qevsqlite.h"
#include "models/m_client_geopos.h"

#include <set>

BllClientGeoPos::BllClientGeoPos() : BaseRepository("M_CLIENT_GEOPOS") {}

namespace {


} // namespace

int BllClientGeoPos::belgeKonumturuGetir(int trCode, int turVeyaMType, int cpType)
{
    // The two lookups take their arguments in different orders: type before code for a document,
    // cpType before type for a collection.
    if (cpType == -1)
        return M_CLIENT_GEOPOS::belgeKonumTuru(turVeyaMType, trCode);
    return M_CLIENT_GEOPOS::tahsilatKonumTuru(cpType, turVeyaMType);
}

DbStatus BllClientGeoPos::konumEkle(const CihazKonumu &konum)
{
    M_CLIENT_GEOPOS stamp;
    // Without a signed-in user the stamp is stored under -1.
    stamp.set("KULLANICI_ID", Json(m_localStorage.girisYapanId().value_or(-1)));
    stamp.set("KONUM_TURU", M_CLIENT_GEOPOS::cihazKonumTuru);
    stamp.set("ENLEM", konum.enlem);
    stamp.set("BOYLAM", konum.boylam);
    stamp.set("RAKIM", konum.rakim);
    stamp.set("HIZ", konum.hiz);
    stamp.set("DOGRULUK", konum.dogruluk);
    if (konum.zaman.isValid())
        stamp.setDateTime("ISLEM_TARIHI", konum.zaman);
    stamp.set("IS_SYNC", 0);
    const QevDateTime simdi = QevDateTime::now();
    stamp.setDateTime("CREATED_DATE", simdi);
    stamp.setDateTime("LAST_MODIFIED_DATE", simdi);
    return DbStatus::of(insertOrUpdate(stamp.toJson()));
}

DbStatus BllClientGeoPos::konumEkleBelgeIslemi(qint64 cariRef, const QString &belgeNo,
                                               std::optional<qint64> belgePkId, int trCode, int cpType,
                                               int turVeyaMType)
{
    auto son = execRawQuerySelect("select * from M_CLIENT_GEOPOS order by PK_ID desc limit 1");
    if (!son)
        return DbStatus::failure(son.error());
    if (son->empty())
        return {};
    // The copy keeps the coordinates and the user of the newest row; dropping PK_ID makes it a new
    // row instead of a change to that one.
    Json stamp = son->front();
    stamp.erase("PK_ID");
    stamp["KONUM_TURU"] = belgeKonumturuGetir(trCode, turVeyaMType, cpType);
    stamp["ISLEM_TARIHI"] = QevDateTime::now().toSqlText();
    stamp["IS_SYNC"] = 0;
    stamp["KAYNAK_REF"] = belgePkId ? Json(*belgePkId) : Json();
    stamp["CARI_ID"] = cariRef;
    stamp["BELGE_NO"] = toStd(belgeNo);
    return DbStatus::of(insertOrUpdate(stamp));
}

QCoro::Task<DbStatus> BllClientGeoPos::sunucuyaGonder()
{
    auto satirlar = getAll({.entity = Json{{"IS_SYNC", 0}}, .take = gonderimAdedi, .takeDahil = true});
    if (!satirlar)
        co_return DbStatus::failure(satirlar.error());
    if (satirlar->empty())
        co_return DbStatus();

    std::set<qint64> gonderilen;
    for (const Json &satir : *satirlar) {
        auto pk = satir.find("PK_ID");
        if (pk != satir.end() && pk->is_number_integer())
            gonderilen.insert(pk->get<qint64>());
    }
    const Json form{{"konum_json", Json(*satirlar).dump(-1, ' ', false, Json::error_handler_t::replace)}};
    const IslemSonucu cevap = co_await m_http.httpPost(QStringLiteral("/DigerIslemler/KonumKayit"), form);
    // A failed call is not an error here: the rows keep IS_SYNC 0, so a later upload can pick them
    // again.
    if (!cevap.basarili())
        co_return DbStatus();

    if (!cevap.SonucJSON.is_array())
        co_return DbStatus::failure(QStringLiteral("/DigerIslemler/KonumKayit yanıtında kabul edilen konum listesi yok"));
    std::vector<qint64> kabul;
    // The list is checked to its end before the update, so one bad value leaves the rows unsent.
    // With 4, 5 and 6 sent and [5,9] returned, 9 is skipped and 5 alone is marked.
    for (const Json &v : cevap.SonucJSON) {
        if (!v.is_number_integer())
            co_return DbStatus::failure(
                QStringLiteral("/DigerIslemler/KonumKayit yanıtındaki kabul listesinde kimlik olmayan bir değer var"));
        if (gonderilen.count(v.get<qint64>()))
            kabul.push_back(v.get<qint64>());
    }
    if (kabul.empty())
        co_return DbStatus();
    std::string sql = "UPDATE M_CLIENT_GEOPOS SET IS_SYNC = 1 WHERE PK_ID IN (";
    DbParams params;
    for (qint64 id : kabul) {
        sql += params.empty() ? "?" : ",?";
        params.push_back(id);
    }
    sql += ")";
    co_return QevSqlite::exec(sql, params);
}
