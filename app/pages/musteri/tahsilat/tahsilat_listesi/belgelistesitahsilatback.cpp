/*
 * Serves a list of collections and payments from two sources: the local SQLite view and the
 * server's day-end report. A filter map, started by ilkFiltre, is turned by kosul into SQL text
 * with bound values, which tahsilatlariGetir runs on a pool thread. onlineTahsilatOdemeGetir posts
 * its own form to the server, and onlineSatir renames one of the received rows to the local column
 * names. An edit goes through tahsilatGuncelle, which reads the view's row but writes through the
 * record's own repository.
 */
#include "belgelistesitahsilatback.h"

#include "business/blltahsilatodeme.h"
#include "business/view/bllviewtahsilat.h"
#include "classes/qevalan.h"
#include "classes/qevhttp.h"
#include "classes/qevlisteistegi.h"
#include "classes/qevsatirdeposu.h"
#include "classes/qevsqliteisci.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcorofuture.h>

namespace {

// Gives the day as yyyy-MM-dd, the shape strftime produces in kosul, so comparing the two as text
// also orders them by date.
QString gun(const Json &filtre, const char *anahtar)
{
    return QevAlan::gunYoksaBugun(filtre, anahtar).toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

BelgeListesiTahsilatBack::BelgeListesiTahsilatBack()
    : m_view(std::make_unique<BllViewTahsilat>()), m_tahsilat(std::make_unique<BllTahsilatOdeme>()),
      m_http(std::make_shared<QevHttp>()), m_deyim(std::make_shared<QevSqliteIsci::SakliDeyim>()),
      m_sinir(BaseRepository::listAmountSetting())
{
}

// Defined here because the unique_ptr members need the complete types, which the includes above
// supply, to delete what they own.
BelgeListesiTahsilatBack::~BelgeListesiTahsilatBack() = default;

Json BelgeListesiTahsilatBack::ilkFiltre(const QevDateTime &simdi)
{
    Json f = Json::object();
    // For IS_SYNC and M_TYPE, -1 means no restriction: kosul then adds no condition.
    f["IS_SYNC"] = -1;
    f["TARIH"] = simdi.toIso();
    f["TARIH2"] = simdi.toIso();
    f["M_TYPE"] = -1;
    f["ARANAN"] = "";
    return f;
}

// The text already ends in ORDER BY, so a caller can append only a LIMIT. Values must be pushed in
// the order of the question marks: the initial filter gives five, three "%%" patterns and two
// dates.
std::pair<std::string, DbParams> BelgeListesiTahsilatBack::kosul(const Json &filtre)
{
    const QString aranan = QevAlan::duzMetin(filtre, "ARANAN");
    // The title's Turkish capitals folded by hand; the text is lower-cased by the plain
    // rules, so "IŞIK" typed in capitals looks for "işik" and does not find "ışık".
    std::string baslik = "CARI";
    // SQLite's LIKE ignores case for ASCII letters only, so the others are folded here: "ALİ"
    // becomes "ALi", which "%ali%" matches.
    for (const auto &[buyuk, kucuk] : {std::pair{"İ", "i"}, std::pair{"Ö", "ö"}, std::pair{"Ç", "ç"}, std::pair{"I", "ı"},
                                       std::pair{"Ğ", "ğ"}, std::pair{"Ü", "ü"}, std::pair{"Ş", "ş"}})
        baslik = "REPLACE(" + baslik + ", '" + buyuk + "', '" + kucuk + "')";
    std::string sql = "(" + baslik + " LIKE ? OR FICHE_NO LIKE ? OR CARI_KODU LIKE ?)";
    DbParams p{Json(toStd(QLatin1Char('%') + aranan.toLower() + QLatin1Char('%'))),
               Json(toStd(QLatin1Char('%') + aranan + QLatin1Char('%'))),
               Json(toStd(QLatin1Char('%') + aranan + QLatin1Char('%')))};
    // Dropping the time makes both end days count in full: a row created at 23:59 on the TARIH2
    // day is still found.
    sql += " AND strftime('%Y-%m-%d', CREATED_DATE) >= ? AND strftime('%Y-%m-%d', CREATED_DATE) <= ?";
    p.push_back(Json(toStd(gun(filtre, "TARIH"))));
    p.push_back(Json(toStd(gun(filtre, "TARIH2"))));
    for (const char *alan : {"IS_SYNC", "M_TYPE"}) {
        // A missing value counts as -1, while 0 is a real choice and adds its condition.
        const qint64 deger = QevAlan::tamSayiMetinDahil(filtre, alan).value_or(-1);
        if (deger == -1)
            continue;
        sql += std::string(" AND ") + alan + " = ?";
        p.push_back(Json(deger));
    }
    sql += " ORDER BY CREATED_DATE DESC";
    return {sql, p};
}

QCoro::Task<DbResult<std::shared_ptr<const QevSatirDeposu>>>
BelgeListesiTahsilatBack::tahsilatlariGetir(Json filtre) const
{
    using R = DbResult<std::shared_ptr<const QevSatirDeposu>>;
    auto [kosulMetni, p] = kosul(filtre);
    std::string sql = "select * from " + QevSqlite::quoteName(m_view->tableName()) + " where " + kosulMetni + " LIMIT "
                      + std::to_string(m_sinir);
    // The statement is kept for the next reading (a search typed again, the same
    // filter after a change): SQLite does not prepare the view's search anew each time.
    QFuture<R> is = QtConcurrent::run([deyim = m_deyim, sql = std::move(sql), p = std::move(p), sinir = m_sinir]() -> R {
        // Clamped because a negative limit would become a huge number as size_t.
        auto depo = deyim->deposu(sql, p, size_t(std::max(sinir, 0)));
        if (!depo)
            return R::failure(depo.error());
        return R(std::move(*depo));
    });
    co_return co_await is;
}

DbStatus BelgeListesiTahsilatBack::tahsilatGuncelle(const Json &row) const
{
    const Json pk = QevAlan::deger(row, "PK_ID");
    auto kayitlar = m_tahsilat->getAll({.entity = Json{{"PK_ID", pk}}});
    if (!kayitlar)
        return DbStatus::failure(kayitlar.error());
    // Stops before front(), which needs at least one record.
    if (kayitlar->empty())
        return DbStatus::failure(QStringLiteral("Güncellenecek kayıt bulunamadı"));
    // The stored record is the base, so fields other than the three set below keep their values.
    Json kayit = kayitlar->front();
    kayit["TOTAL"] = QevAlan::deger(row, "TOTAL");
    kayit["FICHE_NO"] = QevAlan::deger(row, "FICHE_NO");
    kayit["IS_SYNC"] = 0;
    auto yazildi = m_tahsilat->insertOrUpdate(kayit);
    if (!yazildi)
        return DbStatus::failure(yazildi.error());
    return DbStatus();
}

Json BelgeListesiTahsilatBack::onlineSatir(const QevSatirDeposu &girisler, size_t satir)
{
    const auto alan = [&](const char *ad) { return girisler.deger(satir, girisler.sutun(ad)); };
    Json r = Json::object();
    r["FICHE_NO"] = alan("TRANNO");
    r["CLCARD_ID"] = alan("CLIENTREF");
    r["ISLEM_TUR_ADI"] = alan("ISLEM_ADI");
    r["TOTAL"] = alan("AMOUNT");
    r["EXPIRY_DATE"] = alan("DATE_");
    r["CREATED_DATE"] = alan("DATE_");
    r["M_TYPE"] = alan("MODULENR");
    r["CP_TYPE"] = -1;
    r["BANKACC_REF"] = -1;
    r["IS_SYNC"] = 1;
    r["CARI"] = alan("CL_DEFINITION");
    for (const char *bos : {"CARI_KODU", "BANK_ACC", "CEK_SENET_BILGISI_JSON", "EK_BILGI_JSON"})
        r[bos] = "";
    r["DEBIT"] = alan("DEBIT");
    r["CREDIT"] = alan("CREDIT");
    return r;
}

// A failed request gives a null pointer instead of an empty store, so test the result before
// reading it.
QCoro::Task<std::shared_ptr<const QevSatirDeposu>>
BelgeListesiTahsilatBack::onlineTahsilatOdemeGetir(QString aranan, QevDateTime tarih, QString satisElemanID,
                                                   QString moduleNrList, std::optional<QevDateTime> tarih2)
{
    // This local copy keeps the HTTP client alive while the coroutine is suspended.
    const std::shared_ptr<QevHttp> http = m_http;
    Json form = Json::object();
    form["aranan"] = toStd(aranan);
    form["tarih"] = tarih.toSqlText();
    form["tarih2"] = (tarih2 && tarih2->isValid() ? *tarih2 : QevDateTime::now()).toSqlText();
    form["satisElemanID"] = toStd(satisElemanID);
    form["moduleNrList"] = toStd(moduleNrList);
    auto istek = QevListeIstegi::iste(http, QStringLiteral("/Raporlar/GunSonu"), std::move(form));
    QevListeIstegi::Cevap sonuc = co_await std::move(istek);
    // A list with an element that is no map was refused whole: no rows.
    if (!sonuc.zarf.basarili())
        co_return std::shared_ptr<const QevSatirDeposu>();
    co_return std::move(sonuc.satirlar);
}
