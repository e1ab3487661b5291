#include "blldovizcins.h"

#include "classes/qevalan.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "models/m_currency_type.h"
#include "models/m_firma.h"

#include <QDebug>
#include <cmath>

namespace {

const Json *ilkTip(const Rows &rows, qint64 tip)
{
    for (const Json &r : rows) {
        auto it = r.find("DovizTipi");
        if (it != r.end() && it->is_number_integer() && it->get<qint64>() == tip)
            return &r;
    }
    return nullptr;
}

// A field of a list entry; `yedek` when there is no entry, null when the entry lacks it.
Json alanVeya(const Json *kaynak, const char *alan, const char *yedek)
{
    return kaynak ? QevAlan::deger(*kaynak, alan) : Json(yedek);
}

// A text field of a list entry; `yedek` when there is no entry or the field is no text.
std::string metinVeya(const Json *kaynak, const char *alan, const char *yedek)
{
    return kaynak ? QevAlan::metin(*kaynak, alan).value_or(yedek) : std::string(yedek);
}

// A list entry as a currency record; an entry the reader refuses gives what of it fits.
M_CURRENCY_TYPE kayitOlarak(const Json &harita)
{
    if (auto okunan = M_CURRENCY_TYPE::fromJson(harita))
        return *okunan;
    M_CURRENCY_TYPE r;
    for (auto it = harita.begin(); it != harita.end(); ++it)
        r.set(it.key(), it.value());
    return r;
}

// The rate of an entry: its `EfektifSatis`, 1 when missing, not a number, or 0 or below.
double kur(const Json &giris)
{
    const double k = QevAlan::ondalik(giris, "EfektifSatis").value_or(1.0);
    return std::isfinite(k) && k > 0 ? k : 1.0;
}

// `Aktif` / `VarsayilanDovizTipi` of a server map as 1 or 0 (1 when missing or null);
// nullopt for a value of another kind.
std::optional<int> bayrak(const Json &harita, const char *alan)
{
    const Json &v = QevAlan::deger(harita, alan);
    if (v.is_null())
        return 1;
    const auto b = QevAlan::bayrakSayiDahil(v);
    return b ? std::optional<int>(*b ? 1 : 0) : std::nullopt;
}

// One currency map of the server, normalised for the table; nullopt when it cannot be.
std::optional<Json> normalize(const Json &harita, QString *hata)
{
    if (!harita.is_object()) {
        *hata = QStringLiteral("döviz kaydı bir nesne değil");
        return std::nullopt;
    }
    Json r = harita;
    for (const char *alan : {"Aktif", "VarsayilanDovizTipi"}) {
        const auto b = bayrak(harita, alan);
        if (!b) {
            *hata = QStringLiteral("%1 bir mantıksal değer değil").arg(QLatin1String(alan));
            return std::nullopt;
        }
        r[alan] = *b;
    }
    for (const char *alan : {"DovizAlisForex", "DovizSatisForex", "EfektifAlis", "EfektifSatis"}) {
        auto it = harita.find(alan);
        if (it == harita.end() || it->is_null()) {
            r[alan] = 1.0;
            continue;
        }
        if (!it->is_number()) {
            *hata = QStringLiteral("%1 bir sayı değil").arg(QLatin1String(alan));
            return std::nullopt;
        }
        const double k = it->get<double>();
        // A rate of 0 or below cannot convert anything: it counts as missing.
        r[alan] = std::isfinite(k) && k > 0 ? k : 1.0;
    }
    return r;
}

std::vector<const Json *> tipGirisleri(qint64 tip)
{
    std::vector<const Json *> bulunan;
    const Json &liste = Static::dovizListesi();
    if (!liste.is_array())
        return bulunan;
    for (const Json &g : liste) {
        if (!g.is_object())
            continue;
        auto it = g.find("DovizTipi");
        if (it != g.end() && it->is_number_integer() && it->get<qint64>() == tip)
            bulunan.push_back(&g);
    }
    return bulunan;
}

} // namespace

BllDovizCins::BllDovizCins() : BaseRepository("M_CURRENCY_TYPE") {}

QCoro::Task<bool> BllDovizCins::dovizListesiDoldurStatic()
{
    RepositoryGetAllArgs args;
    args.takeDahil = false;
    auto rows = getAll(args);
    if (!rows) {
        qWarning().noquote() << "Döviz listesi okunamadı:" << rows.error();
        co_return false;
    }

    const M_FIRMA &firma = Static::firma();
    const qint64 yerelTip = firma.getInt("LOCALCTYP").value_or(160);
    const qint64 raporTip = firma.getInt("FIRMREPCURR").value_or(1);
    const Json *yerelKaynak = ilkTip(*rows, yerelTip);
    const Json *raporKaynak = ilkTip(*rows, raporTip);

    M_CURRENCY_TYPE yerel;
    yerel.set("DovizAdi", "Yerel Para Birimi");
    yerel.set("Aktif", 1);
    yerel.set("DovizTipi", 0);
    yerel.set("EfektifSatis", 1.0);
    yerel.set("DovizKisaltma", alanVeya(yerelKaynak, "DovizKisaltma", "TL"));
    yerel.set("DovizKodu", alanVeya(yerelKaynak, "DovizKodu", "TRY"));
    // The lira's symbol is the lira's whatever its stored row holds (a short name, an
    // icon class), as the lira's own row in the list shows it.
    yerel.set("DovizSimge", yerelTip == 160 ? Json("₺") : alanVeya(yerelKaynak, "DovizSimge", "₺"));

    M_CURRENCY_TYPE rapor;
    rapor.set("DovizAdi", "Raporlama Dövizi");
    rapor.set("Aktif", 1);
    rapor.set("DovizTipi", -1);
    rapor.set("EfektifSatis", 1.0);
    rapor.set("DovizKisaltma", "RDP(" + metinVeya(raporKaynak, "DovizKisaltma", "TL") + ")");
    rapor.set("DovizKodu", "RDP(" + metinVeya(raporKaynak, "DovizKodu", "TL") + ")");
    rapor.set("DovizSimge", alanVeya(raporKaynak, "DovizSimge", "TL"));

    Json liste = Json::array();
    liste.push_back(yerel.toJson());
    bool tlIsaretlendi = false;
    for (const Json &row : *rows) {
        Json harita = row;
        if (auto okunan = M_CURRENCY_TYPE::fromJson(row))
            harita = okunan->toJson();
        else
            qWarning().noquote() << "Döviz satırı kayıt olarak okunamadı, olduğu gibi alındı:" << okunan.error();
        auto tip = harita.find("DovizTipi");
        if (!tlIsaretlendi && tip != harita.end() && tip->is_number_integer() && tip->get<qint64>() == 160) {
            // The Turkish lira row stays in the list but no longer counts as active there.
            harita["DovizSimge"] = "₺";
            harita["Aktif"] = 0;
            tlIsaretlendi = true;
        }
        liste.push_back(std::move(harita));
    }
    liste.push_back(rapor.toJson());

    Static::dovizListesi() = std::move(liste);
    Static::yerelParaBirimiDovizObje() = std::move(yerel);
    co_return true;
}

QCoro::Task<bool> BllDovizCins::syncDovizCinsi(bool showLoading)
{
    // Options as a named value: GCC 12 mishandles an aggregate built inside co_await.
    QevHttp::GetSecenekleri secenekler;
    secenekler.showLoading = showLoading;
    const IslemSonucu sonuc = co_await m_http.httpGet(QStringLiteral("/tanimlamalar/DovizCinsleri"), secenekler);
    if (sonuc.Sonuc == 99) {
        qWarning().noquote() << "Döviz cinsleri alınamadı:" << sonuc.SonucMesaji.value_or(QString());
        co_return false;
    }
    if (!sonuc.SonucJSON.is_array()) {
        qWarning().noquote() << "Döviz cinsleri yanıtında liste yok";
        co_return false;
    }
    std::vector<Json> satirlar;
    satirlar.reserve(sonuc.SonucJSON.size());
    for (const Json &harita : sonuc.SonucJSON) {
        QString hata;
        auto n = normalize(harita, &hata);
        if (!n) {
            qWarning().noquote() << "Döviz cinsleri saklanmadı:" << hata;
            co_return false;
        }
        satirlar.push_back(std::move(*n));
    }

    // Emptied and filled together: a failure in between keeps the old currencies.
    QevSqlite::Transaction islem;
    DbStatus durum = islem.ok() ? deleteAll() : DbStatus::failure(islem.error());
    if (durum)
        durum = bulkInsert(satirlar);
    if (durum)
        durum = islem.commit();
    if (!durum) {
        qWarning().noquote() << "Döviz cinsleri saklanamadı:" << durum.error();
        co_return false;
    }
    co_await dovizListesiDoldurStatic();
    co_return true;
}

DovizIslem BllDovizCins::dovizHesapla(qint64 tip, double tutar, bool yon, std::optional<double> dovizKuru)
{
    DovizIslem sonuc;
    sonuc.tutar = tutar;
    sonuc.kurTipi = 0;
    if (tip == -1) {
        sonuc.kurTipi = 1;
        tip = Static::firma().getInt("FIRMREPCURR").value_or(1);
    }
    const auto girisler = tipGirisleri(tip);
    if (girisler.empty()) {
        sonuc.doviz = Static::yerelParaBirimiDovizObje();
        return sonuc;
    }
    Json giris = *girisler.front(); // a copy: the process-wide list is never changed here
    if (dovizKuru && *dovizKuru > 0)
        giris["EfektifSatis"] = *dovizKuru;
    if (tip == 0) {
        sonuc.doviz = Static::yerelParaBirimiDovizObje();
        return sonuc;
    }
    const double oran = kur(giris);
    sonuc.tutar = yon ? tutar / oran : tutar * oran;
    if (sonuc.kurTipi != 1)
        sonuc.kurTipi = 2;
    sonuc.doviz = kayitOlarak(giris);
    return sonuc;
}

M_CURRENCY_TYPE BllDovizCins::dovizBilgiGetirDovizCins(qint64 tip)
{
    const auto girisler = tipGirisleri(tip);
    if (girisler.empty())
        return Static::yerelParaBirimiDovizObje();
    return kayitOlarak(*girisler.front());
}

QString BllDovizCins::dovizFiyatHesaplaStr(const Json &doviz, double tutar)
{
    qint64 tip = 0;
    if (doviz.is_object()) {
        auto it = doviz.find("DovizTipi");
        if (it != doviz.end() && it->is_number_integer())
            tip = it->get<qint64>();
    }
    const DovizIslem islem = dovizHesapla(tip, tutar, true);
    if (!(islem.tutar > 0))
        return QString();
    QString simge = QStringLiteral("₺");
    if (doviz.is_object()) {
        for (const char *alan : {"DovizSimge", "DovizKodu"}) {
            auto it = doviz.find(alan);
            if (it != doviz.end() && it->is_string()) {
                simge = toQString(it->get<std::string>());
                break;
            }
        }
    }
    return QStringLiteral(" / ") + simge + Ortak::formatMoney(islem.tutar);
}
