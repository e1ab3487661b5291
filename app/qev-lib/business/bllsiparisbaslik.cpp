/*
 * Sends stored document headers with their lines to the server as one JSON list and writes back
 * what became of each. The sending remembers the GUID each PK_ID went with, waits for the reply,
 * checks its three id lists and then sets the states in a single transaction, so a reply that
 * cannot be read leaves the states alone. Failure texts are logged after that commit. The
 * remaining methods read a reply for one document, count headers by state and delete a document
 * with its lines.
 */
#include "bllsiparisbaslik.h"

#include "bllrestlog.h"
#include "classes/qevalan.h"
#include "classes/qevsqlite.h"
#include "models/m_order_fiche.h"
#include "models/m_rest_log.h"

#include <QDebug>
#include <algorithm>
#include <cmath>
#include <map>
#include <sqlite3.h>

const char *const BllSiparisBaslik::eklenenKayitlar = "EklenenKayitlar";
// The two escaped bytes are the UTF-8 form of the dotless ı and must match the reply's key byte
// for byte. The letter t after them is no hex digit, so the escape ends where it should.
const char *const BllSiparisBaslik::varOlanKayitlar = "VarOlanKay\xc4\xb1tlar";
const char *const BllSiparisBaslik::eklenemeyenKayitlar = "EklenemeyenKayitlar";

BllSiparisBaslik::BllSiparisBaslik() : BaseRepository("M_ORDER_FICHE") {}

namespace {

// Stock slips wait in M_ORDER_FICHE until their own upload has booked them.
constexpr qint64 kStokFisiModulu = 98;

// A REPORTNET that JSON cannot carry (an infinite real, or a text that is no number)
// goes as 0.0; a missing or empty one stays as it is.
void raporTutariniDuzelt(Json &baslik)
{
    auto it = baslik.find("REPORTNET");
    if (it == baslik.end() || it->is_null())
        return;
    if (it->is_number_integer() || it->is_number_unsigned())
        return;
    if (it->is_number_float() && std::isfinite(it->get<double>()))
        return;
    *it = 0.0;
}

// The ids of one reply list; nullopt when the list is missing or holds anything but
// integers.
std::optional<std::vector<qint64>> kimlikListesi(const Json &sonuc2, const char *anahtar)
{
    if (!sonuc2.is_object())
        return std::nullopt;
    auto it = sonuc2.find(anahtar);
    if (it == sonuc2.end() || !it->is_array())
        return std::nullopt;
    std::vector<qint64> out;
    for (const Json &v : *it) {
        // One odd entry voids the whole list: with a part of the ids the caller would mark some
        // documents and silently miss others.
        if (!v.is_number_integer())
            return std::nullopt;
        out.push_back(v.get<qint64>());
    }
    return out;
}

// The highest number of bound values a statement may carry on this database.
int degiskenSiniri()
{
    // The argument -1 asks SQLite for the limit without changing it.
    const int n = sqlite3_limit(QevSqlite::handle(), SQLITE_LIMIT_VARIABLE_NUMBER, -1);
    return n > 0 ? n : 999;
}

} // namespace

// The ERP's failure texts: for the order, invoice and dispatch-note bookings in this
// order, the first result of each section, when it is not a success and has a message.
// A reply that cannot be read this way ends the walk where it fails.
void BllSiparisBaslik::hataKayitlariniYaz(const Json &sonucEx)
{
    static const char *const bolumler[] = {"SiparisIslemleri", "FaturaIslemleri", "IrsaliyeIslemleri"};
    if (!sonucEx.is_object())
        return;
    const BllRestLog restLog;
    for (const char *ad : bolumler) {
        auto bolum = sonucEx.find(ad);
        // A missing section ends the walk, so the sections after it are not looked at; a section
        // that merely has no results is passed over below.
        if (bolum == sonucEx.end() || !bolum->is_object())
            return;
        auto sonuclar = bolum->find("RestSonuc");
        if (sonuclar == bolum->end() || sonuclar->is_null())
            continue;
        if (!sonuclar->is_array())
            return;
        if (sonuclar->empty())
            continue;
        const Json &ilk = sonuclar->front();
        if (!ilk.is_object())
            return;
        auto kod = ilk.find("Sonuc");
        // Compared as a real, so 1 and 1.0 both count as success, while a text "1" does not.
        const bool basarili = kod != ilk.end() && kod->is_number() && kod->get<double>() == 1.0;
        auto mesaj = ilk.find("SonucMesaji");
        if (basarili || mesaj == ilk.end() || mesaj->is_null())
            continue;
        auto yazildi = restLog.insertOrUpdate(M_REST_LOG::hataKaydi(*mesaj).toJson());
        if (!yazildi)
            qWarning().noquote() << "Aktarım hatası kaydedilemedi:" << yazildi.error();
    }
}

std::optional<int> BllSiparisBaslik::gonderimDurumu(const IslemSonucu &cevap, qint64 pkId)
{
    if (!cevap.Sonuc || *cevap.Sonuc != 1)
        return std::nullopt;
    const std::pair<const char *, int> listeler[] = {{eklenenKayitlar, 1}, {varOlanKayitlar, 2}, {eklenemeyenKayitlar, 3}};
    std::optional<int> durum;
    for (const auto &[anahtar, kod] : listeler) {
        const auto kimlikler = kimlikListesi(cevap.SonucJSON2, anahtar);
        // Each list is read even after the id was found, because an answer counts only when all
        // three lists are sound. An id named in two lists keeps the state of the first.
        if (!kimlikler)
            return std::nullopt;
        if (!durum && std::find(kimlikler->begin(), kimlikler->end(), pkId) != kimlikler->end())
            durum = kod;
    }
    return durum;
}

QString BllSiparisBaslik::retMesaji(const IslemSonucu &cevap)
{
    const QString mesaj = cevap.SonucMesaji.value_or(QString()).trimmed();
    if (!mesaj.isEmpty())
        return mesaj;
    if (!cevap.SonucEx.is_object())
        return {};
    for (const auto &[ad, bolum] : cevap.SonucEx.items()) {
        for (const Json &sonuc : QevAlan::deger(bolum, "RestSonuc")) {
            // A result whose code cannot be read counts as 0, so its message is still considered.
            if (QevAlan::tamSayiMetinDahil(sonuc, "Sonuc").value_or(0) == 1)
                continue;
            const QString m = QevAlan::duzMetin(sonuc, "SonucMesaji").trimmed();
            if (!m.isEmpty())
                return m;
        }
    }
    return {};
}

QCoro::Task<DbStatus> BllSiparisBaslik::siparisGonder(bool kontrol)
{
    // Lines stored without an ERP reference go (and stay) with 0.
    auto bos = QevSqlite::exec("UPDATE M_ORDER_LINE SET LOGICALREF = 0 WHERE LOGICALREF IS NULL OR LOGICALREF = ''");
    if (!bos)
        co_return bos;

    // The null test on `M_TYPE` is needed because in SQL `NULL <> 98` is not true, and a header
    // without a type would be left out.
    auto basliklar = getAllWithSpecificQuery(
        // Sent in the order they were stored, whichever index the state lookup uses.
        std::string(kontrol ? "IS_SYNC <> ?" : "IS_SYNC = ?") + " AND (M_TYPE IS NULL OR M_TYPE <> ?) ORDER BY PK_ID",
        {0, kStokFisiModulu}, false);
    if (!basliklar)
        co_return DbStatus::failure(basliklar.error());

    // What went, by PK_ID: the GUID it went with.
    std::map<qint64, Json> gonderilen;
    Json liste = Json::array();
    for (const Json &satir : *basliklar) {
        Json baslik = satir;
        raporTutariniDuzelt(baslik);
        const Json pk = baslik.value("PK_ID", Json());
        auto detaylar = m_siparisDetay.getAll({.entity = Json{{"ORDFICHEREF", pk}}, .take = {}, .takeDahil = false});
        if (!detaylar)
            co_return DbStatus::failure(detaylar.error());
        // The reply names documents by integer ids, so only headers with such a key can be found
        // again.
        if (pk.is_number_integer())
            gonderilen.emplace(pk.get<qint64>(), baslik.value("GUID", Json()));
        // `baslik` is moved away here, which is why its key and GUID are read before.
        liste.push_back(M_ORDER_FICHE::gonderimBelgesi(std::move(baslik), Json(*detaylar)));
    }

    // Bytes that are not valid UTF-8 are replaced; the default handler would throw, and one bad
    // name would stop the whole upload.
    const Json form{{"eklenecek_siparisler", liste.dump(-1, ' ', false, Json::error_handler_t::replace)},
                    {"kontrol", kontrol ? "true" : "false"}};
    // No transaction is open during this wait. Headers can change meanwhile, which the GUID
    // comparison in the update below takes care of.
    const IslemSonucu cevap = co_await m_http.httpPost(QStringLiteral("/Belge/SiparisKaydet"), form);
    if (!cevap.Sonuc || *cevap.Sonuc == 99)
        co_return DbStatus();

    struct Durum
    {
        const char *liste;
        int durum;
        std::vector<qint64> kimlikler;
    };
    std::vector<Durum> durumlar = {{eklenenKayitlar, 1, {}}, {varOlanKayitlar, 2, {}}, {eklenemeyenKayitlar, 3, {}}};
    // The three lists are read before the transaction starts, so a reply lacking one of them
    // changes no header.
    for (Durum &d : durumlar) {
        auto kimlikler = kimlikListesi(cevap.SonucJSON2, d.liste);
        if (!kimlikler)
            co_return DbStatus::failure(QStringLiteral("/Belge/SiparisKaydet yanıtında %1 listesi yok")
                                            .arg(QString::fromUtf8(d.liste)));
        d.kimlikler = std::move(*kimlikler);
    }

    {
        QevSqlite::Transaction tx;
        if (!tx.ok())
            co_return DbStatus::failure(tx.error());
        // Each header binds two values and the state one more: with a limit of 999 a statement
        // takes (999 - 1) / 2 = 499 headers. At least 1, or the loop below would not move on.
        const size_t parca = size_t(std::max(1, (degiskenSiniri() - 1) / 2));
        for (const Durum &d : durumlar) {
            std::vector<std::pair<qint64, Json>> hedef;
            for (qint64 id : d.kimlikler) {
                // Ids that this request did not carry are dropped.
                auto it = gonderilen.find(id);
                if (it != gonderilen.end())
                    hedef.emplace_back(id, it->second);
            }
            for (size_t bas = 0; bas < hedef.size(); bas += parca) {
                std::string sql = "UPDATE M_ORDER_FICHE SET IS_SYNC = ? WHERE ";
                DbParams params{d.durum};
                for (size_t i = bas; i < std::min(hedef.size(), bas + parca); ++i) {
                    if (i > bas)
                        sql += " OR ";
                    // `IS` also matches when both sides are null; with `=` a header sent without a
                    // GUID would never change its state.
                    sql += "(PK_ID = ? AND GUID IS ?)";
                    params.push_back(hedef[i].first);
                    params.push_back(hedef[i].second);
                }
                auto yapildi = QevSqlite::exec(sql, params);
                if (!yapildi)
                    co_return yapildi;
            }
        }
        auto bitti = tx.commit();
        if (!bitti)
            co_return bitti;
    }

    // Logged after the commit, so that a failure to store a text cannot undo the send states.
    hataKayitlariniYaz(cevap.SonucEx);
    co_return DbStatus();
}

DbResult<std::vector<std::pair<Json, int>>> BllSiparisBaslik::gonderilmeyenSayilari() const
{
    using R = DbResult<std::vector<std::pair<Json, int>>>;
    // Headers without a type form a group of their own, whose key stays null.
    auto rows = QevSqlite::query("SELECT M_TYPE, count(*) AS N FROM M_ORDER_FICHE WHERE IS_SYNC = ? GROUP BY M_TYPE",
                                 {0});
    if (!rows)
        return R::failure(rows.error());
    std::vector<std::pair<Json, int>> sayilar;
    for (const Json &r : *rows)
        sayilar.emplace_back(r.value("M_TYPE", Json()), r.value("N", 0));
    return sayilar;
}

DbResult<int> BllSiparisBaslik::hataliSayisi() const
{
    // A null state needs its own test, as `NULL NOT IN (0, 1)` is not true in SQL.
    auto rows =
        QevSqlite::query("SELECT count(*) AS N FROM M_ORDER_FICHE WHERE IS_SYNC IS NULL OR IS_SYNC NOT IN (0, 1)");
    if (!rows)
        return DbResult<int>::failure(rows.error());
    return rows->empty() ? 0 : rows->front().value("N", 0);
}

DbStatus BllSiparisBaslik::siparisVeDetaylariSil(qint64 pkId)
{
    // Both deletions belong to one transaction; each early return below leaves before the commit,
    // so a header is not removed without its lines.
    QevSqlite::Transaction tx;
    if (!tx.ok())
        return DbStatus::failure(tx.error());
    auto baslik = delete_(Json{{"PK_ID", pkId}});
    if (!baslik)
        return baslik;
    auto satirlar = m_siparisDetay.delete_(Json{{"ORDFICHEREF", pkId}});
    if (!satirlar)
        return satirlar;
    return tx.commit();
}
