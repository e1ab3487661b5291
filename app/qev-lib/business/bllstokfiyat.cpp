/*
 * Finds the price of an item for a customer, unit, quantity and payment plan. `stokFiyatGetir` may
 * first ask the server for the last sale price, then narrows the local price rows by date,
 * condition, customer tier and unit, and lets the payment plan choose among those left. When the
 * tier has no row in the wanted unit, the chosen price can be converted through the unit factors
 * of the item view. In that path a failed read or request is logged and the search goes on with
 * what it has, while the group query hands database errors back.
 */
#include "bllstokfiyat.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevifade.h"
#include "classes/qevsayibicimi.h"
#include "classes/static.h"

#include <QDate>
#include <QDebug>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The currency put on a zero price, so that a result without a matching row still carries one.
constexpr qint64 kYerelParaBirimi = 160;

// A row read as a record; a row the reader refuses gives what of it fits.
M_ITEM_PRICE_LIST kayitOlarak(const Json &satir)
{
    if (auto okunan = M_ITEM_PRICE_LIST::fromJson(satir))
        return *okunan;
    else
        qWarning().noquote() << "Fiyat satırı kayıt olarak okunamadı:" << okunan.error();
    // The guard lives only inside the lambda: this one record starts without defaults, so a field
    // the row lacks is not mistaken for one that was read.
    M_ITEM_PRICE_LIST r = [] {
        Record::SkipDefaultsForRead bos;
        return M_ITEM_PRICE_LIST();
    }();
    if (satir.is_object())
        for (auto it = satir.begin(); it != satir.end(); ++it)
            r.set(it.key(), it.value());
    return r;
}

// The calendar day of a row's date text; the default day when it is missing, nullopt
// when it is there but cannot be read.
std::optional<QDate> gun(const Json &satir, const char *ad, const char *varsayilan)
{
    const Json &v = QevAlan::deger(satir, ad);
    QString t = QString::fromLatin1(varsayilan);
    if (!v.is_null()) {
        const auto metin = QevAlan::metin(v);
        // A value that is present but is not text counts as unreadable, not as missing, so the
        // default day does not replace it.
        if (!metin)
            return std::nullopt;
        t = toQString(*metin);
    }
    const auto d = Ortak::shortDate(t);
    if (!d)
        return std::nullopt;
    return d->date();
}

// Shows the alert and keeps its dialog service until the alert is closed; nobody waits.
QCoro::Task<void> uyariGoster(QString mesaj)
{
    // The service and the by-value text live in the coroutine's frame, so they outlast the caller,
    // which drops the task at once.
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    const QString baslik = QStringLiteral("Uyarı");
    co_await dialogs->showAlert(nullptr, baslik, mesaj, false);
}

void uyariBaslat(const QString &mesaj)
{
    QCoro::Task<void> gorev = uyariGoster(mesaj);
    Q_UNUSED(gorev); // dropped: the alert goes on by itself
}

// True when the row's condition holds for the quantity; a condition that cannot be
// evaluated to a boolean is reported and counts as false.
bool kosulSaglanir(const Json &satir, const std::string &kosul, double miktar)
{
    const QString ifade = BllStokFiyat::kosulMetni(toQString(kosul), miktar);
    const QevIfade::Sonuc s = QevIfade::hesapla(ifade);
    if (s.mantiksalMi())
        return s.mantiksal;
    qWarning().noquote() << "Fiyat koşulu değerlendirilemedi:" << ifade
                         << (s.ok() ? QStringLiteral("sonuç mantıksal değil") : s.hata);
    // The alert is started without being awaited, so the price search goes on with the next row
    // while it is open.
    uyariBaslat(BllStokFiyat::hataliKosulMesaji(satir));
    return false;
}

std::vector<Json> birimSatirlari(const std::vector<Json> &satirlar, qint64 birimRef)
{
    // Copies keep their order, so the priority sort done earlier still holds in the result. A row
    // without a `UOMREF` never matches.
    std::vector<Json> r;
    for (const Json &s : satirlar)
        if (QevAlan::tamSayi(s, "UOMREF") == birimRef)
            r.push_back(s);
    return r;
}

// One unit of the item converted into main-unit quantities (CONVFACT2 / CONVFACT1);
// nullopt when a factor is missing or not above 0.
std::optional<double> oran(const Json &birim)
{
    const auto f1 = QevAlan::ondalik(birim, "ITEMUNIT_CONVFACT1");
    const auto f2 = QevAlan::ondalik(birim, "ITEMUNIT_CONVFACT2");
    // Written as `!(x > 0)` so that NaN is refused along with zero and negatives; infinity needs
    // its own test.
    if (!f1 || !f2 || !(*f1 > 0) || !(*f2 > 0) || !std::isfinite(*f1) || !std::isfinite(*f2))
        return std::nullopt;
    // With `CONVFACT1` 1 and `CONVFACT2` 12, one such unit is 12 main units.
    return *f2 / *f1;
}

// Smallest priority first; a row without one after every row that has one.
bool oncelikliMi(const Json &a, const Json &b)
{
    const auto pa = QevAlan::tamSayi(a, "PRIORITY");
    const auto pb = QevAlan::tamSayi(b, "PRIORITY");
    // Two rows that both lack a priority compare as equal, which the sort needs for a consistent
    // order.
    if (!pa || !pb)
        return pa.has_value() && !pb.has_value();
    return *pa < *pb;
}

// Unit rows of the item view, every one that fits the filter.
Rows birimleriOku(const BllViewStokKarti &view, const Json &filtre)
{
    RepositoryGetAllArgs args;
    args.entity = filtre;
    args.takeDahil = false;
    DbResult<Rows> r = view.getAll(args);
    if (!r) {
        qWarning().noquote() << "Ürün birimleri okunamadı:" << r.error();
        // To the conversion a failed read is the same as no unit rows: it tries the main unit for
        // the reference, or ends with the zero price.
        return {};
    }
    return std::move(*r);
}

} // namespace

BllStokFiyat::BllStokFiyat() : BaseRepository("M_ITEM_PRICE_LIST") {}

M_ITEM_PRICE_LIST BllStokFiyat::bosFiyat()
{
    M_ITEM_PRICE_LIST r;
    r.set("PRICE", 0.0);
    r.set("CURRENCY", kYerelParaBirimi);
    r.set("INCVAT", 0);
    return r;
}

QString BllStokFiyat::kosulMetni(const QString &kosul, double miktar)
{
    QString t = kosul;
    // Plain, case-sensitive text replacement. `P2>1,5 AND P2<10` becomes `P2>1.5&&P2<10` with the
    // quantity in place of each `P2`. The comma step comes after the quantity is put in, so a
    // decimal comma there would become a point too.
    t.replace(QStringLiteral("P2"), QevSayiBicimi::ondalik(miktar));
    t.replace(QStringLiteral("AND"), QStringLiteral("&&"));
    t.replace(QStringLiteral("OR"), QStringLiteral("||"));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    t.remove(QLatin1Char(' '));
    return t;
}

QString BllStokFiyat::hataliKosulMesaji(const Json &satir)
{
    const QString kod = toQString(QevAlan::metin(satir, "CLIENTCODE").value_or(std::string()));
    const QString kosul = toQString(QevAlan::metin(satir, "CONDITION").value_or(std::string()));
    return kod + QStringLiteral(" kod'lu carinin;\r\n") + kosul
           + QStringLiteral(" hatalı fiyat (koşulu) algılandı. Lütfen yöneticinize bildiriniz.");
}

// `sonuc` is the answer whenever a later step finds nothing. Without `miktar`, rows that carry a
// condition are left out; `yedekListe` counts only when no row is in date.
QCoro::Task<M_ITEM_PRICE_LIST> BllStokFiyat::stokFiyatGetir(M_CLCARD cari, qint64 stokRef, qint64 fiyatTipi,
                                                            qint64 birimRef, std::optional<double> miktar,
                                                            std::optional<std::vector<M_ITEM_PRICE_LIST>> yedekListe,
                                                            std::optional<qint64> odemePlani)
{
    M_ITEM_PRICE_LIST sonuc;
    const std::optional<std::string> cariKodu = cari.getText("CODE");

    const Json &ayarlar = Static::ayarlarJson();
    if (QevAlan::bayrak(ayarlar, "SON_SATIS_FIYATI_GETIR").value_or(false)) {
        const QString kod = toQString(cariKodu.value_or(std::string()));
        M_ITEM_PRICE_LIST sonFiyat = co_await stokSonSatisFiyatiGetir(stokRef, birimRef, kod);
        sonuc = std::move(sonFiyat);
    }
    // A last sale price above 0 beats every list row. With the setting off, or after a failed
    // request, the search goes on below.
    if (const auto fiyat = sonuc.getReal("PRICE"); fiyat && *fiyat > 0)
        co_return sonuc;

    sonuc.set("PRICE", 0.0);
    sonuc.set("CURRENCY", kYerelParaBirimi);
    sonuc.set("INCVAT", 0);
    // With no plan given, -1 is looked for; unless a row carries -1 itself, the choice falls to a
    // row of plan 0, then to the first row.
    const qint64 plan = odemePlani.value_or(-1);

    // The candidate rows, every one of them: a price list is never cut at the row limit.
    RepositoryGetAllArgs args;
    // Here `ACTIVE` 0, not 1, marks the rows that take part.
    args.entity = Json{{"CARDREF", stokRef}, {"PTYPE", fiyatTipi}, {"ACTIVE", 0}};
    args.takeDahil = false;
    const DbResult<Rows> okunan = getAll(args);
    if (!okunan)
        qWarning().noquote() << "Fiyat listesi okunamadı:" << okunan.error();

    // In date, by the day: a row that starts or ends today stays.
    const QDate bugun = QDate::currentDate();
    std::vector<Json> satirlar;
    if (okunan) {
        for (const Json &s : *okunan) {
            const auto bas = gun(s, "BEGDATE", "1970-01-01");
            const auto bit = gun(s, "ENDDATE", "2100-01-01");
            if (!bas || !bit) {
                qWarning().noquote() << "Tarihi okunamayan fiyat satırı atlandı:" << toQString(s.dump());
                continue;
            }
            if (*bas > bugun || *bit < bugun)
                continue;
            satirlar.push_back(s);
        }
    }
    // Stable, so rows of equal priority keep the order they were read in. The filters below keep
    // this order too, which is why the first match or `front()` is the row with the best priority.
    std::stable_sort(satirlar.begin(), satirlar.end(), oncelikliMi);

    // Also reached when the table could not be read. The first entry of the price type is taken,
    // and since no row is left it is returned as it stands, without checks of date, customer or
    // unit.
    if (satirlar.empty() && yedekListe) {
        for (const M_ITEM_PRICE_LIST &y : *yedekListe) {
            if (y.getInt("PTYPE") == std::optional<qint64>(fiyatTipi)) {
                sonuc = y;
                break;
            }
        }
    }

    std::vector<Json> kullanilir;
    for (const Json &s : satirlar) {
        // A row without a condition passes in whatever unit it has, as it may be converted later;
        // a row with one must already be in the wanted unit.
        const auto kosul = QevAlan::metin(s, "CONDITION");
        if (!kosul || kosul->empty()) {
            kullanilir.push_back(s);
            continue;
        }
        if (!miktar)
            continue;
        // The condition is evaluated before the unit is compared, so a faulty one is reported even
        // on a row of another unit.
        if (kosulSaglanir(s, *kosul, *miktar) && QevAlan::tamSayi(s, "UOMREF") == birimRef)
            kullanilir.push_back(s);
    }
    if (kullanilir.empty())
        co_return sonuc;

    if (kullanilir.size() == 1) {
        const Json &tek = kullanilir.front();
        const auto kod = QevAlan::metin(tek, "CLIENTCODE");
        // A single row open to every customer code, in the wanted unit and without conversion, is
        // taken directly; the tiers and the payment plan are not consulted.
        if (QevAlan::tamSayi(tek, "UNITCONVERT") == 0 && QevAlan::tamSayi(tek, "UOMREF") == birimRef
            && (!kod || QString::fromStdString(*kod).trimmed().isEmpty()))
            co_return kayitOlarak(tek);
    }

    // The customer's tier: own code, code pattern, special code, everyone.
    const std::string kod = cariKodu.value_or(std::string());
    const std::optional<std::string> ozelKod = cari.getText("SPECODE");
    std::vector<Json> grup;
    // Both sides are optional texts, so a customer without a code matches rows without one. Each
    // later tier is tried only while the group is still empty.
    for (const Json &s : kullanilir)
        if (QevAlan::metin(s, "CLIENTCODE") == cariKodu)
            grup.push_back(s);
    if (grup.empty()) {
        for (const Json &s : kullanilir) {
            const auto k = QevAlan::metin(s, "CLIENTCODE");
            if (!k || k->find('*') == std::string::npos)
                continue;
            std::string onek = *k;
            // The stars are dropped and the rest is used as a prefix: `120.*` fits the code
            // `120.01`, and a lone `*` leaves an empty prefix that fits every customer.
            std::erase(onek, '*');
            if (kod.starts_with(onek))
                grup.push_back(s);
        }
    }
    if (grup.empty() && ozelKod && !ozelKod->empty()) {
        for (const Json &s : kullanilir)
            if (QevAlan::metin(s, "CLSPECODE") == ozelKod)
                grup.push_back(s);
    }
    if (grup.empty()) {
        for (const Json &s : kullanilir) {
            const auto oz = QevAlan::metin(s, "CLSPECODE");
            const auto k = QevAlan::metin(s, "CLIENTCODE");
            // Both codes must be present and empty; a row where either is missing does not enter
            // this tier.
            if (oz && oz->empty() && k && k->empty())
                grup.push_back(s);
        }
    }
    if (grup.empty())
        co_return sonuc;

    // Rows in the wanted unit win over conversion, even when a row of another unit has a better
    // priority.
    const std::vector<Json> birimdekiler = birimSatirlari(grup, birimRef);
    if (!birimdekiler.empty())
        co_return odemePlanParametreliFiyatGetir(plan, birimdekiler);
    // The first row's flag decides for the whole group, though the payment plan may then choose
    // another row of it to convert.
    if (QevAlan::tamSayi(grup.front(), "UNITCONVERT") == 1) {
        const Json secilen = odemePlanParametreliFiyatGetir(plan, grup).toJson();
        M_ITEM_PRICE_LIST donusen = co_await stokFiyatGetirDonusumAktifHesaplanan(stokRef, birimRef, secilen);
        co_return donusen;
    }
    co_return sonuc;
}

// Tries the exact plan, then plan 0, then the first row. For plan 5, rows of plans 3 and 0 give
// the 0 row, while rows of plans 3 and 7 give the 3 row.
M_ITEM_PRICE_LIST BllStokFiyat::odemePlanParametreliFiyatGetir(qint64 odemePlani, const std::vector<Json> &satirlar) const
{
    for (const Json &s : satirlar)
        if (QevAlan::tamSayi(s, "PAYPLANREF") == odemePlani)
            return kayitOlarak(s);
    for (const Json &s : satirlar)
        if (QevAlan::tamSayi(s, "PAYPLANREF") == 0)
            return kayitOlarak(s);
    if (satirlar.empty())
        return bosFiyat();
    return kayitOlarak(satirlar.front());
}

// Converts the row's price by the ratio of two units of the same item. The zero price comes back
// when the row has no price above 0, or when a unit or its factors cannot be used.
QCoro::Task<M_ITEM_PRICE_LIST> BllStokFiyat::stokFiyatGetirDonusumAktifHesaplanan(qint64 stokRef, qint64 birimRef,
                                                                                  Json satir)
{
    M_ITEM_PRICE_LIST sonuc = bosFiyat();
    const auto fiyat = QevAlan::ondalik(satir, "PRICE");
    if (!fiyat || !(*fiyat > 0))
        co_return sonuc;

    const std::optional<qint64> satirBirimi = QevAlan::tamSayi(satir, "UOMREF");
    Rows referans;
    if (satirBirimi)
        referans = birimleriOku(m_viewStokKarti, Json{{"UNITLINEREF", *satirBirimi}, {"LOGICALREF", stokRef}});
    const Rows istenen = birimleriOku(m_viewStokKarti, Json{{"UNITLINEREF", birimRef}, {"LOGICALREF", stokRef}});
    // When the row's own unit is not found, its price is taken as the price of the main unit.
    if (referans.empty())
        referans = birimleriOku(m_viewStokKarti, Json{{"LOGICALREF", stokRef}, {"MAINUNIT", 1}});
    if (referans.empty() || istenen.empty())
        co_return sonuc;

    const auto istenenOran = oran(istenen.front());
    const auto referansOran = oran(referans.front());
    if (!istenenOran || !referansOran) {
        qWarning().noquote() << "Birim çevrim katsayısı eksik ya da sıfır; fiyat çevrilemedi:" << stokRef << birimRef;
        co_return sonuc;
    }
    // A price of 10 for a unit of ratio 1, wanted in a unit of ratio 12, gives 10 * (12 / 1) =
    // 120; the other way, 120 * (1 / 12) = 10.
    sonuc.set("PRICE", *fiyat * (*istenenOran / *referansOran));
    sonuc.set("INCVAT", QevAlan::deger(satir, "INCVAT"));
    sonuc.set("CURRENCY", QevAlan::deger(satir, "CURRENCY"));
    co_return sonuc;
}

QCoro::Task<M_ITEM_PRICE_LIST> BllStokFiyat::stokSonSatisFiyatiGetir(qint64 stokRef, qint64 birimRef, QString cariKodu)
{
    Json form = Json::object();
    form["urunID"] = std::to_string(stokRef);
    form["uomref"] = std::to_string(birimRef);
    form["cariKodu"] = toStd(cariKodu);
    const QString yol = QStringLiteral("/Malzeme/UrunFiyatGetirSonSatis");
    const IslemSonucu yanit = co_await m_http.httpPost(yol, std::move(form));
    if (yanit.Sonuc == std::optional<qint64>(99) || !yanit.SonucJSON.is_object()) {
        qWarning().noquote() << "Son satış fiyatı alınamadı:" << yanit.SonucMesaji.value_or(QString());
        // An empty record is what `stokFiyatGetir` starts from, so a failed request leaves it as
        // if none had been made.
        co_return M_ITEM_PRICE_LIST();
    }
    auto okunan = M_ITEM_PRICE_LIST::fromJson(yanit.SonucJSON);
    if (!okunan) {
        qWarning().noquote() << "Son satış fiyatı okunamadı:" << okunan.error();
        co_return M_ITEM_PRICE_LIST();
    }
    co_return *okunan;
}

// Passes the reply's data on unchanged; code 99 gives a null value, which the caller must expect.
QCoro::Task<Json> BllStokFiyat::onlineSatisAlisFiyatlariGetir(qint64 cariRef, qint64 stokRef, qint64 saticiRef)
{
    Json form = Json::object();
    form["stok_id"] = std::to_string(stokRef);
    form["cari_id"] = std::to_string(cariRef);
    form["satici_id"] = std::to_string(saticiRef);
    const QString yol = QStringLiteral("/Malzeme/StokSonAlisSatisFiyatGetir");
    const IslemSonucu yanit = co_await m_http.httpPost(yol, std::move(form));
    if (yanit.Sonuc == std::optional<qint64>(99)) {
        qWarning().noquote() << "Son alış/satış fiyatları alınamadı:" << yanit.SonucMesaji.value_or(QString());
        co_return Json();
    }
    co_return yanit.SonucJSON;
}

DbResult<Rows> BllStokFiyat::grupFiyatlariGetir(const std::string &grupKodu, const std::vector<qint64> &stokRefler) const
{
    Rows sonuc;
    const std::string tablo = QevSqlite::quoteName(tableName());
    // The items are asked for in chunks to bound the placeholders of one statement. With 5 items
    // and a chunk of 2, the ranges are 0-2, 2-4 and 4-5. An empty list runs no query, and an item
    // repeated in two chunks gives its rows twice.
    for (size_t bas = 0; bas < stokRefler.size(); bas += parcaBoyu) {
        const size_t son = std::min(stokRefler.size(), bas + parcaBoyu);
        std::string sql = "SELECT CARDREF, UOMREF, PRICE, CURRENCY FROM " + tablo + " WHERE GRPCODE = ? AND CARDREF IN (";
        DbParams params;
        // One more than the chunk, for the group code that is bound first.
        params.reserve(son - bas + 1);
        params.push_back(grupKodu);
        for (size_t i = bas; i < son; ++i) {
            sql += i == bas ? "?" : ",?";
            params.push_back(stokRefler[i]);
        }
        sql += ")";
        DbResult<Rows> parca = execRawQuerySelect(sql, params);
        // One failed chunk fails the whole call; rows already gathered are dropped, so a partial
        // list is not taken for a full one.
        if (!parca)
            return parca;
        for (Json &satir : *parca)
            sonuc.push_back(std::move(satir));
    }
    return sonuc;
}
