/*
 * Asks the server about a single document and turns an ERP order into a working copy that can be
 * edited on this device. siparisGuncelleIslemleri() hands the lines to BelgeKopyasi with two
 * callbacks: calismaSatiri() converts each line, and eskiSurumuReddet() follows the save by
 * rejecting the old order, releasing the new version and starting the upload, in that order. The
 * price, discount and print helpers work on the raw JSON lines and keep no state. The request
 * methods share one m_http.
 */
#include "belgedetayonlineback.h"

#include "business/blldepo.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "classes/sync.h"
#include "models/m_order_line.h"
#include "pages/belge_islemleri/belgekopyasi.h"
#include "pages/onaylama/siparisonaylamaback.h"
#include "ui/qwdialogs.h"

#include <QDebug>
#include <QLabel>
#include <cmath>

namespace {

// A missing or unreadable field counts as 0.0.
double satirSayisi(const Json &m, const char *ad) { return QevAlan::ondalikMetinDahil(m, ad).value_or(0.0); }

// Two decimals at most, as the detail rounds amounts before it compares them.
double ikiHane(const Json &deger) { return Ortak::inputFormatMoney(deger, QStringLiteral("##0.##")); }

// The first of the fields that holds a value, else null.
Json ilkDolu(const Json &satir, std::initializer_list<const char *> alanlar)
{
    // The order of the names is their priority. Only null or missing fields are passed over: a 0
    // or an empty text counts as a value and ends the search.
    for (const char *a : alanlar)
        if (const Json &d = QevAlan::deger(satir, a); !d.is_null())
            return d;
    return Json();
}

// The old order gives way to its saved new version, which is held back from every
// upload from the moment it is stored: the old order is rejected with a reason, and only
// once the server took that is the new version let go and sent. Otherwise the ERP would
// hold both: the new version stays on this device under "check your ERP" until the user
// sends it again from its detail.
QCoro::Task<void> eskiSurumuReddet(Json kayit, std::optional<qint64> yeniSurum)
{
    SiparisOnaylamaBack onay;
    QObject *baglam = QwDialogs::dContext();
    auto red = onay.belgeKaydetPratik(SiparisOnaylamaBack::kReddet, std::move(kayit), baglam, true);
    const bool reddedildi = co_await std::move(red);
    // Leaving here skips both the release and the upload, so the new version keeps its held state.
    if (!reddedildi) {
        const std::shared_ptr<QevDialogService> dialogs = QevDialogService::olustur();
        auto uyari = dialogs->showAlert(nullptr, Static::getLangData("uyari"),
                                        Static::getLangData("revize_siparis_gonderilmedi"), false);
        co_await std::move(uyari);
        co_return;
    }
    if (yeniSurum) {
        // The condition on IS_SYNC releases only a version that is still held; a row that has
        // moved on to another state is not set back to waiting.
        const DbStatus birakildi =
            QevSqlite::exec("UPDATE M_ORDER_FICHE SET IS_SYNC = 0 WHERE PK_ID = ? AND IS_SYNC = 3", {*yeniSurum});
        if (!birakildi)
            qWarning().noquote() << "Siparişin yeni sürümü gönderime bırakılamadı:" << birakildi.error();
    }
    Sync sync;
    SyncSunucuyaGonderArgs gonder;
    gonder.context = QwDialogs::dContext();
    gonder.showLoading = true;
    auto yukle = sync.sunucuyaGonder(gonder);
    co_await std::move(yukle);
}

} // namespace

BelgeDetayOnlineBack::BelgeDetayOnlineBack() : m_http(std::make_shared<QevHttp>()) {}

BelgeDetayOnlineBack::~BelgeDetayOnlineBack() = default;

QCoro::Task<std::optional<std::vector<Json>>> BelgeDetayOnlineBack::logoStokFisHareketGetir(qint64 ref, bool siparis)
{
    // The coroutine keeps its own share of the HTTP object, so the request does not depend on this
    // object still existing when the answer comes.
    const std::shared_ptr<QevHttp> http = m_http;
    Json form = Json::object();
    // The same reference goes out under both names; the path alone decides whether order lines or
    // stock movements are read.
    form["stok_fis_id"] = std::to_string(ref);
    form["orfiche_ref"] = std::to_string(ref);
    const QString yol = siparis ? QStringLiteral("/Belge/LogoSiparisDetaylari") : QStringLiteral("/Belge/LogoStokFisHareketleri");
    auto istek = http->httpPost(yol, std::move(form));
    const IslemSonucu sonuc = co_await std::move(istek);
    // An answer without an array is a failure and gives no value, whereas an empty array gives an
    // empty list, so callers can tell the two apart.
    if (!sonuc.SonucJSON.is_array())
        co_return std::nullopt;
    std::vector<Json> satirlar;
    for (const Json &s : sonuc.SonucJSON)
        if (s.is_object())
            satirlar.push_back(s);
    co_return satirlar;
}

QCoro::Task<std::optional<Json>> BelgeDetayOnlineBack::logoStokFisGetirID(qint64 ref)
{
    const std::shared_ptr<QevHttp> http = m_http;
    Json form = Json::object();
    form["stok_fis_id"] = std::to_string(ref);
    auto istek = http->httpPost(QStringLiteral("/Belge/LogoStokFisGetirID"), std::move(form));
    const IslemSonucu sonuc = co_await std::move(istek);
    // Success alone is not enough: the result must also be an object, as callers read fields from
    // it.
    if (!sonuc.basarili() || !sonuc.SonucJSON.is_object())
        co_return std::nullopt;
    co_return sonuc.SonucJSON;
}

QCoro::Task<qint64> BelgeDetayOnlineBack::depoTransferFisiOnayla(qint64 ref)
{
    const std::shared_ptr<QevHttp> http = m_http;
    Json form = Json::object();
    form["stficheRef"] = std::to_string(ref);
    auto istek = http->httpPost(QStringLiteral("/Belge/DepoTransferFisiOnayla"), std::move(form));
    const IslemSonucu sonuc = co_await std::move(istek);
    // 99 stands in when the answer carries no result number.
    co_return sonuc.Sonuc.value_or(99);
}

std::vector<Json> BelgeDetayOnlineBack::depoListesi() const
{
    auto rows = BllDepo().getAll();
    // A failed read is logged and looks to the caller like having no warehouses.
    if (!rows) {
        qWarning().noquote() << "Depolar okunamadı:" << rows.error();
        return {};
    }
    return *rows;
}

// A line without LINETYPE is shown, since an empty optional differs from 2.
bool BelgeDetayOnlineBack::gosterilir(const Json &satir) { return QevAlan::tamSayiMetinDahil(satir, "LINETYPE") != 2; }

double BelgeDetayOnlineBack::birimFiyat(const Json &satir)
{
    return ikiHane(ilkDolu(satir, {"KDV_HARIC_PRICE", "PRICE"}));
}

// Gives the discount as a whole percentage, cut and not rounded: 3 pieces at 10 make 30 gross, a
// LINENET of 25 leaves 16.67 percent, and the text is "16%". A gross amount of 0 gives "0%", which
// avoids dividing by zero.
QString BelgeDetayOnlineBack::indirimMetni(const Json &satir)
{
    const double brut = ikiHane(Json(satirSayisi(satir, "AMOUNT") * birimFiyat(satir)));
    const double net = ikiHane(QevAlan::deger(satir, "LINENET"));
    const double oran = brut > 0 ? (brut - net) * 100.0 / brut : 0.0;
    return QString::number(qint64(std::trunc(oran))) + QLatin1Char('%');
}

// The discounts may come as an array or as text holding one; whatever else arrives gives an empty
// array, so callers can loop without checking.
Json BelgeDetayOnlineBack::indirimSatirlari(const Json &satir)
{
    const Json &d = QevAlan::deger(satir, "INDIRIM_SATIRLARI_JSON");
    if (d.is_array())
        return d;
    if (!d.is_string())
        return Json::array();
    // With exceptions turned off, broken text yields a discarded value, which is no array and so
    // ends as an empty one.
    Json l = Json::parse(d.get<std::string>(), nullptr, false);
    return l.is_array() ? l : Json::array();
}

std::vector<Json> BelgeDetayOnlineBack::yazdirmaSatirlari(const std::vector<Json> &satirlar)
{
    std::vector<Json> l;
    // Each line is copied on purpose: the changes for print must not reach the caller's list.
    for (Json s : satirlar) {
        s["DISCOUNT1"] = 0;
        s["DISCOUNT2"] = 0;
        s["DISCOUNT3"] = 0;
        s["STOCK_NAME"] = toStd(QevAlan::duzMetin(ilkDolu(s, {"IS_DEFINITION", "LINEEXP"})));
        s["STOCK_CODE"] = toStd(QevAlan::duzMetin(s, "CODE"));
        s["UNITLINE_NAME"] = toStd(QevAlan::duzMetin(s, "UNIT_NAME"));
        // The rates overwrite the zeros set above in list order: rates 10 and 5 give DISCOUNT1 =
        // 10 and DISCOUNT2 = 5, while DISCOUNT3 stays 0.
        int k = 1;
        for (const Json &indirim : indirimSatirlari(s))
            s["DISCOUNT" + std::to_string(k++)] = Ortak::inputFormatMoney(QevAlan::deger(indirim, "INDIRIM_ORANI"));
        l.push_back(std::move(s));
    }
    return l;
}

std::optional<Json> BelgeDetayOnlineBack::calismaSatiri(const Json &satir, QString *hata)
{
    // What the working line gets anew is not read from the ERP's line at all.
    Json map = satir;
    for (const char *a : {"PK_ID", "GUID", "DATE_", "DUEDATE", "ORGDUEDATE", "RESERVEDATE"})
        map.erase(a);
    // The first six discount rates; a rate that is no number counts 0, as in print.
    const Json indirimler = indirimSatirlari(satir);
    // With two entries in the list, DISCOUNT1 and DISCOUNT2 come from it, and 3 to 6 are erased so
    // that the ERP line's own values do not slip in; they become 0.0 further down. Entries after
    // the sixth are not taken over.
    for (size_t k = 1; k <= 6; ++k) {
        if (k <= indirimler.size())
            map["DISCOUNT" + std::to_string(k)] =
                QevAlan::ondalikMetinDahil(indirimler[k - 1], "INDIRIM_ORANI").value_or(0.0);
        else
            map.erase("DISCOUNT" + std::to_string(k));
    }
    RecordRead<M_ORDER_LINE> okunan = M_ORDER_LINE::fromJson(map);
    if (!okunan) {
        if (hata)
            *hata = okunan.error();
        return std::nullopt;
    }
    M_ORDER_LINE l = std::move(*okunan);
    QString e;
    // From here each set() runs only while ok is true, so e keeps the message of the first
    // failure.
    bool ok = l.set("TPRICE", QevAlan::deger(satir, "PRICE"), &e);
    // A line of type 4 may come without a stock card; it gets reference 0 in place of null.
    if (QevAlan::tamSayiMetinDahil(satir, "LINETYPE") == 4 && l.isNull("STOCKREF"))
        ok = ok && l.set("STOCKREF", 0, &e);
    for (int k = 1; k <= 6; ++k)
        if (const std::string a = "DISCOUNT" + std::to_string(k); l.isNull(a))
            ok = ok && l.set(a, 0.0, &e);
    // -1 is the pseudo header under which working lines are kept until the document is saved.
    ok = ok && l.set("ORDFICHEREF", -1, &e);
    ok = ok && l.set("STOCK_NAME", toStd(QevAlan::duzMetin(satir, "IS_DEFINITION")), &e);
    ok = ok && l.set("UNITLINE_NAME", QevAlan::deger(satir, "BIRIM_ADI"), &e);
    ok = ok && l.set("STOCK_CODE", QevAlan::deger(satir, "CODE"), &e);
    ok = ok && l.set("STOCK_GROUP_CODE", QevAlan::deger(satir, "ITEM_GRPCODE"), &e);
    ok = ok && l.set("STOCK_SPECODE", QevAlan::deger(satir, "ITEM_SPECODE"), &e);
    for (int k = 2; k <= 5; ++k)
        ok = ok && l.set("STOCK_SPECODE" + std::to_string(k), QevAlan::deger(satir, "ITEM_SPECODE" + std::to_string(k)), &e);
    ok = ok && l.set("GUID", toStd(Ortak::createGuid()), &e);
    // Taken once, so that all four dates of the line are identical.
    const QevDateTime simdi = QevDateTime::now();
    for (const char *a : {"DATE_", "DUEDATE", "ORGDUEDATE", "RESERVEDATE"})
        l.setDateTime(a, simdi);
    for (const char *a : {"VARIANT_ACIKLAMA", "SPEC_FIELD1", "SERI_LOT_NO", "TUP_BARKOD", "EK_BARKOD", "SON_DURUM_MUSTERI",
                          "TUP_SAHIBI", "SERI_NO_URETICI", "TH_KISA_KOD", "TH_FA_ICON", "TH_CSS_CLASS"})
        ok = ok && l.set(a, "", &e);
    for (const char *a : {"ARA_SATIS_ID", "SERI_LOT_ID", "SERILOT_GIREN_STLINE_ID", "SERILOT_GIREN_LINE_ID", "TKK_ID",
                          "TUP_HAREKET_TUR_ID", "TUP_SAYIM_DURUM", "TUP_SAYIM_YAPILAN_ISLEM", "TUP_SAYIM_YENI_DEPO",
                          "TUP_SAYIM_YENI_CARI"})
        ok = ok && l.set(a, -1, &e);
    ok = ok && l.set("SERILOT_GIREN_MIKTAR", 0.0, &e);
    ok = ok && l.set("TRACK_TYPE", 0, &e);
    if (!ok) {
        if (hata)
            *hata = e;
        return std::nullopt;
    }
    return l.toJson();
}

QCoro::Task<bool> BelgeDetayOnlineBack::siparisGuncelleIslemleri(std::vector<Json> satirlar, Json kayit)
{
    BelgeKopyasi::Args a;
    a.cariRef = QevAlan::tamSayiMetinDahil(kayit, "CLIENTREF");
    a.satirlar = std::move(satirlar);
    // Calls the static converter and captures nothing, so it does not depend on this object. The
    // customer is set afterwards from the argument and replaces the one in the ERP's line.
    a.calismaSatiri = [](const Json &satir, qint64 cari) -> std::optional<Json> {
        QString hata;
        std::optional<Json> l = calismaSatiri(satir, &hata);
        if (!l) {
            qWarning().noquote() << "Sipariş satırı çalışma satırına çevrilemedi:" << hata;
            return std::nullopt;
        }
        (*l)["CLIENTREF"] = cari;
        return l;
    };
    a.belgeTuru = 1;
    a.yon = int(QevAlan::tamSayiMetinDahil(kayit, "TRCODE").value_or(1));
    a.erpRef = QevAlan::tamSayiMetinDahil(kayit, "LOGICALREF");
    // The record is captured by value because this runs only after the save and must not refer
    // back to a parameter.
    a.kaydedilince = [kayit](std::optional<qint64> belge) { return eskiSurumuReddet(kayit, belge); };
    a.bekletilsin = true;
    auto duzenleme = BelgeKopyasi::editordeDuzenle(std::move(a));
    const BelgeKopyasi::Sonuc sonuc = co_await std::move(duzenleme);
    if (sonuc == BelgeKopyasi::Sonuc::CariYok) {
        const std::shared_ptr<QevDialogService> dialogs = QevDialogService::olustur();
        auto uyari = dialogs->showAlert(nullptr, QStringLiteral("Uyarı"),
                                        QStringLiteral("Cari bilgisi lokal veritabanında bulunamadı."), false);
        co_await std::move(uyari);
    }
    // True only when the copy was saved; every other outcome, a missing customer included, gives
    // false.
    co_return sonuc == BelgeKopyasi::Sonuc::Kaydedildi;
}

// The label has no parent; it belongs to the caller until a layout or widget takes it over.
QLabel *BelgeDetayOnlineBack::colonGetir(const QString &metin)
{
    auto *l = new QLabel(metin);
    l->setObjectName(QStringLiteral("kolonBasligi"));
    l->setStyleSheet(QStringLiteral("color:#512DA8;font-size:12pt;font-weight:bold;"));
    return l;
}
