/*
 * Talks to the server about recipes, production and costing. The methods follow one path: they
 * build a JSON object whose values are texts, post it through m_http and turn the reply into a
 * list, a bool or the raw IslemSonucu. For lists, listeVerisi() keeps a failure (empty optional)
 * apart from no results (empty vector), and callers must test for the first before reading.
 * Coroutine parameters are taken by value, since references could dangle once the call is
 * suspended.
 */
#include "uretimback.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "classes/yetki.h"

#include <algorithm>

namespace {

const Json &uretimAyari(const char *anahtar)
{
    return QevAlan::deger(QevAlan::deger(Static::ayarlarJsonSistem(), "URETIM_AYAR"), anahtar);
}

// A warehouse number: the one given, else the production setting, else 0.
QString depo(const std::optional<qint64> &verilen, const char *ayar)
{
    // A given 0 counts as given and wins over the setting. With 3 given the result is "3"; with
    // nothing given and a setting of 5 it is "5".
    if (verilen)
        return QString::number(*verilen);
    return QString::number(UretimBack::uretimDeposu(ayar));
}

// The product ids of a category's `URUNLER` (a JSON text of a list, or the list itself).
std::vector<qint64> urunler(const Json &kategori)
{
    std::vector<qint64> ids;
    const Json *u = QevAlan::bul(kategori, "URUNLER");
    if (!u)
        return ids;
    // Parsing runs with exceptions off, so broken text yields a discarded value that fails the
    // is_array() test and ends as an empty list.
    const Json liste = u->is_string() ? Json::parse(u->get<std::string>(), nullptr, false) : *u;
    if (!liste.is_array())
        return ids;
    for (const Json &id : liste)
        if (auto v = QevAlan::tamSayiMetinDahil(id))
            ids.push_back(*v);
    return ids;
}

} // namespace

UretimBack::UretimBack() : m_http(std::make_unique<QevHttp>()) {}
UretimBack::~UretimBack() = default;

// A row without a LINETYPE compares as an empty optional and gives false.
bool UretimBack::anaUrunSatiri(const Json &satir) { return QevAlan::tamSayiMetinDahil(satir, "LINETYPE") == 4; }

qint64 UretimBack::uretimDeposu(const char *ayar) { return QevAlan::tamSayiMetinDahil(uretimAyari(ayar)).value_or(0); }

QString UretimBack::tarihMetni(const QDateTime &tarih) { return QevLocalStorage::tarihMetni(tarih); }

// A missing Sonuc, a Sonuc of 99 or data that is neither null nor an array counts as failure. Null
// data with another Sonuc is a valid reply with no rows.
UretimBack::Liste UretimBack::listeVerisi(const IslemSonucu &cevap)
{
    if (!cevap.Sonuc || *cevap.Sonuc == 99)
        return std::nullopt;
    if (cevap.SonucJSON.is_null())
        return std::vector<Json>{};
    if (!cevap.SonucJSON.is_array())
        return std::nullopt;
    return std::vector<Json>(cevap.SonucJSON.begin(), cevap.SonucJSON.end());
}

// Keeps the recipes whose BOMASTER.ITEMREF is in either category. With 1 and 2 in the upper
// category and 5 in the lower, product 5 stays and 7 goes, as does a recipe without an ITEMREF. If
// the upper category has no URUNLER, nothing is filtered, whatever the lower one holds; the text
// "[]" does not count as missing, so the filter then runs.
std::vector<Json> UretimBack::kategoriyeGore(std::vector<Json> receteler, const Json &altKategori,
                                             const Json &ustKategori)
{
    const Json *ust = QevAlan::bul(ustKategori, "URUNLER");
    if (!ust || ust->is_null() || (ust->is_string() && ust->get<std::string>().empty()))
        return receteler;
    std::vector<qint64> ids = urunler(ustKategori);
    const std::vector<qint64> altlar = urunler(altKategori);
    ids.insert(ids.end(), altlar.begin(), altlar.end());
    std::vector<Json> kalan;
    for (Json &r : receteler) {
        const auto urun = QevAlan::tamSayiMetinDahil(QevAlan::deger(r, "BOMASTER"), "ITEMREF");
        if (urun && std::find(ids.begin(), ids.end(), *urun) != ids.end())
            kalan.push_back(std::move(r));
    }
    return kalan;
}

// The categories are not sent but applied to the reply. LIST_AMOUNT, or 100 without it, therefore
// limits the rows before filtering: if 30 of 100 match, 30 come back.
QCoro::Task<UretimBack::Liste> UretimBack::getReceteler(qint64 urunId, QString aranan, Json altKategori,
                                                        Json ustKategori)
{
    const Json yetki = Yetki::kayitliBolum("URETIM_YETKI");
    Json alanlar = Json::object();
    alanlar["urun_id"] = std::to_string(urunId);
    alanlar["aranan"] = toStd(aranan);
    alanlar["receteYetkiKodu"] = toStd(QevAlan::duzMetin(yetki, "RECETE_YETKI_KODU"));
    alanlar["take"] = std::to_string(QevAlan::tamSayiMetinDahil(Static::ayarlarJson(), "LIST_AMOUNT").value_or(100));
    alanlar["receteID"] = "-1";
    const IslemSonucu cevap = co_await m_http->httpPost(QStringLiteral("/Malzeme/ReceteListesiUrunBazli"), alanlar);
    Liste liste = listeVerisi(cevap);
    if (!liste)
        co_return std::nullopt;
    co_return kategoriyeGore(std::move(*liste), altKategori, ustKategori);
}

QCoro::Task<IslemSonucu> UretimBack::receteEkleGuncelle(Json govde)
{
    co_return co_await m_http->httpPost(QStringLiteral("/Malzeme/ReceteEkleGuncelle"), std::move(govde));
}

QCoro::Task<bool> UretimBack::receteSil(qint64 receteId)
{
    const Json alanlar{{"recete_id", std::to_string(receteId)}};
    const IslemSonucu cevap = co_await m_http->httpPost(QStringLiteral("/Malzeme/ReceteSil"), alanlar);
    co_return cevap.basarili();
}

QCoro::Task<UretimBack::Liste> UretimBack::getSatisReceteleri(QString aranan, QDateTime tarih)
{
    // One text serves as both ends of the range, so the request covers the single date given.
    const std::string gun = toStd(tarihMetni(tarih));
    const Json alanlar{{"aranan", toStd(aranan)}, {"tarih1", gun}, {"tarih2", gun}, {"depoNr", "-1"}};
    const IslemSonucu cevap = co_await m_http->httpPost(QStringLiteral("/Malzeme/SatisReceteGetir"), alanlar);
    co_return listeVerisi(cevap);
}

QCoro::Task<UretimBack::Liste> UretimBack::getUretimRaporlari(QString aranan, QDateTime tarih)
{
    const std::string gun = toStd(tarihMetni(tarih));
    const Json alanlar{{"aranan", toStd(aranan)}, {"tarih1", gun}, {"tarih2", gun}, {"kategori", ""}};
    const IslemSonucu cevap = co_await m_http->httpPost(QStringLiteral("/Raporlar/Uretim_Raporlari"), alanlar);
    co_return listeVerisi(cevap);
}

Json UretimBack::uretimAlanlari(double miktar, const QDateTime &tarih, qint64 receteId, const QString &belgeNo,
                                const UretimArgs &args)
{
    Ortak::ParaBicimi sekiz;
    sekiz.prmOndalik = QStringLiteral("00000000");
    Json f = Json::object();
    f["miktar"] = toStd(Ortak::formatMoney(miktar, sekiz));
    f["tarih"] = toStd(tarihMetni(tarih));
    f["master_ref"] = std::to_string(receteId);
    // An empty number is replaced by a new GUID on each call, so two runs without a number do not
    // share one.
    f["belge_no"] = toStd(belgeNo.isEmpty() ? Ortak::createGuid() : belgeNo);
    f["tersIslem"] = args.takimBoz ? "1" : "0";
    f["kaynakDepo"] = toStd(depo(args.kaynakDepo, "HAMMADDE_DEPOSU"));
    f["hedefDepo"] = toStd(depo(args.hedefDepo, "URETIMDEN_GIRIS_DEPOSU"));
    // This flag goes out as "true" or "false", while tersIslem above uses "1" or "0"; the two
    // forms are not interchangeable in this request.
    f["altUretim"] = args.altUretim ? "true" : "false";
    // The details travel as JSON text inside the field. Without any, the key is left out entirely
    // and not sent as an empty list.
    if (args.detaylar.is_array() && !args.detaylar.empty())
        f["manuel_uretim_detaylari"] = args.detaylar.dump();
    return f;
}

QCoro::Task<bool> UretimBack::uret(double miktar, QDateTime tarih, qint64 receteId, QString belgeNo, UretimArgs args)
{
    const Json alanlar = uretimAlanlari(miktar, tarih, receteId, belgeNo, args);
    QevHttp::PostSecenekleri s;
    s.showLoading = true;
    const IslemSonucu cevap = co_await m_http->httpPost(QStringLiteral("/Belge/UretimFisiOlustur"), alanlar, s);
    co_return cevap.basarili();
}

// The range and the fixed filters are texts as well, including the list in trCodeArray. The
// request asks for up to 1000 slips from the start.
Json UretimBack::maliyetlendirmeAlanlari(const QDateTime &tarih1, const QDateTime &tarih2)
{
    Json f = Json::object();
    f["tarih1"] = toStd(tarihMetni(tarih1));
    f["tarih2"] = toStd(tarihMetni(tarih2));
    f["aranan"] = "";
    f["slsman_ref"] = "-1";
    f["belge_turu"] = "0";
    f["specode"] = "";
    f["cari_id"] = "-1";
    f["skip"] = "0";
    f["take"] = "1000";
    f["trCodeArray"] = "[13]";
    f["maliyetlendirmeFisleri"] = "1";
    return f;
}

QCoro::Task<UretimBack::Liste> UretimBack::maliyetlendirmeFisleri(QDateTime tarih1, QDateTime tarih2)
{
    const Json alanlar = maliyetlendirmeAlanlari(tarih1, tarih2);
    QevHttp::PostSecenekleri s;
    s.showLoading = true;
    const IslemSonucu cevap = co_await m_http->httpPost(QStringLiteral("/Belge/LogoStokFisListesi"), alanlar, s);
    co_return listeVerisi(cevap);
}

QCoro::Task<IslemSonucu> UretimBack::fisBazliMaliyetlendirme(std::vector<qint64> fisler)
{
    // The ids are sent as one JSON text: 101 and 102 become "[101,102]", and an empty vector
    // becomes "[]".
    const Json alanlar{{"stokFisIdList", Json(fisler).dump()}};
    QevHttp::PostSecenekleri s;
    s.showLoading = true;
    co_return co_await m_http->httpPost(QStringLiteral("/Belge/FisBazliUretimMaliyetlendirme"), alanlar, s);
}
