/*
 * Turns each request of the screens into one form post and reduces the reply to what the caller
 * needs. Every request method fills a JSON form, passes it to gonder() with its path, and sends
 * the reply through liste() or sonucKodu(), checks for a map, or returns it whole. Numbers travel
 * as text, and nested lists or maps are dumped to JSON text inside a single form field. The object
 * keeps no state besides the optional client.
 */
#include "tupkimlikkartiback.h"

#include "classes/qevlocalstorage.h"
#include "tupkartyardimci.h"

using TupKartYardimci::sayiMetni;

QString TupKimlikKartiBack::tarihMetni(const QDateTime &t) { return QevLocalStorage::tarihMetni(t); }

// The 99 stands in for a missing code, so callers can compare a plain integer without testing for
// an empty value.
int TupKimlikKartiBack::sonucKodu(const IslemSonucu &s) { return s.Sonuc ? int(*s.Sonuc) : 99; }

// An empty list is still a list and is returned as such; only a reply without an array gives no
// value.
std::optional<Json> TupKimlikKartiBack::liste(const IslemSonucu &s)
{
    if (!s.SonucJSON.is_array())
        return std::nullopt;
    return s.SonucJSON;
}

QCoro::Task<IslemSonucu> TupKimlikKartiBack::gonder(QString yol, Json form, bool yukleniyor)
{
    // Uses the client the screen has set, or a new one for this request alone. The local shared
    // pointer keeps either alive until the reply arrives, even if the member is reset meanwhile.
    const std::shared_ptr<QevHttp> istemci = http ? http : std::make_shared<QevHttp>();
    QevHttp::PostSecenekleri s;
    s.showLoading = yukleniyor;
    auto istek = istemci->httpPost(yol, std::move(form), s);
    co_return co_await std::move(istek);
}

QCoro::Task<std::optional<Json>> TupKimlikKartiBack::mtpListesiGetir(QString aranan)
{
    Json f = Json::object();
    f["aranan"] = toStd(aranan);
    f["aktif"] = "1";
    f["bagliManifoldID"] = "-1";
    auto istek = gonder(QStringLiteral("/TupKimlikKarti/MtpListesi"), std::move(f));
    co_return liste(co_await std::move(istek));
}

QCoro::Task<std::optional<Json>> TupKimlikKartiBack::tupGazKullanimGetir(qint64 tupStokId)
{
    Json f = Json::object();
    f["tup_stok_id"] = sayiMetni(tupStokId);
    auto istek = gonder(QStringLiteral("/TupKimlikKarti/TupGazKullanimGetirTupStokID"), std::move(f));
    co_return liste(co_await std::move(istek));
}

QCoro::Task<int> TupKimlikKartiBack::tupGazKullanimEkleGuncelle(Json l)
{
    Json f = Json::object();
    // The whole list goes as JSON text in one field, so several rows are saved with a single
    // request.
    f["tgk_list"] = l.dump();
    auto istek = gonder(QStringLiteral("/TupKimlikKarti/TupGazKullanimEkleGuncelle"), std::move(f));
    co_return sonucKodu(co_await std::move(istek));
}

QCoro::Task<int> TupKimlikKartiBack::tupGazKullanimSil(Json satir)
{
    Json f = Json::object();
    f["tgk"] = satir.dump();
    auto istek = gonder(QStringLiteral("/TupKimlikKarti/TupGazKullanimSil"), std::move(f));
    co_return sonucKodu(co_await std::move(istek));
}

QCoro::Task<std::optional<Json>> TupKimlikKartiBack::tupGazAdrBilgileriGetir(qint64 stokId)
{
    Json f = Json::object();
    f["stok_id"] = sayiMetni(stokId);
    auto istek = gonder(QStringLiteral("/TupKimlikKarti/AdrBilgileri"), std::move(f));
    const IslemSonucu s = co_await std::move(istek);
    // The data here is one map and not a list, so liste() would reject it; an array or null gives
    // no value.
    if (!s.SonucJSON.is_object())
        co_return std::nullopt;
    co_return s.SonucJSON;
}

QCoro::Task<int> TupKimlikKartiBack::tupGazAdrBilgiEkleGuncelle(Json adr, qint64 stokId)
{
    Json f = Json::object();
    // The map is wrapped under one key before it is dumped, so the field carries {"GAZ_EK_BILGI":
    // {...}} as text.
    f["items_content_json"] = Json{{"GAZ_EK_BILGI", std::move(adr)}}.dump();
    f["stok_id"] = sayiMetni(stokId);
    auto istek = gonder(QStringLiteral("/TupKimlikKarti/AdrEkleGuncelle"), std::move(f));
    co_return sonucKodu(co_await std::move(istek));
}

QCoro::Task<int> TupKimlikKartiBack::tupDonusumDegisimIslemi(Json kartlar, qint64 referans, QString sonek)
{
    Json f = Json::object();
    f["tkk_listesi"] = kartlar.dump();
    f["tup_stok_id"] = sayiMetni(referans);
    f["tupSahibiId"] = sayiMetni(referans);
    // The suffix is joined as it stands and must bring its own slash: "/TupSahibiDegistir" gives
    // "/TupKimlikKarti/TupSahibiDegistir".
    auto istek = gonder(QStringLiteral("/TupKimlikKarti") + sonek, std::move(f));
    co_return sonucKodu(co_await std::move(istek));
}

QCoro::Task<std::optional<Json>> TupKimlikKartiBack::tupKiralariGetir(QDateTime baslangic, QDateTime bitis)
{
    Json f = Json::object();
    f["aranan"] = "";
    f["tum_liste"] = "0";
    f["tarih1"] = toStd(tarihMetni(baslangic));
    f["tarih2"] = toStd(tarihMetni(bitis));
    f["detayli"] = "0";
    f["odenenDahil"] = "1";
    f["cariKod"] = "";
    f["cariID"] = "-1";
    f["listelemeTuru"] = "2";
    // The last argument turns on the loading overlay, which gonder() leaves off by default.
    auto istek = gonder(QStringLiteral("/TupKimlikKarti/TupKiraListesiSeriBazli"), std::move(f), true);
    co_return liste(co_await std::move(istek));
}

// Returns the whole reply instead of a code, so the caller can also read the other parts of the
// envelope.
QCoro::Task<IslemSonucu> TupKimlikKartiBack::tupKimlikKartiEkleGuncelle(Json kart)
{
    Json f = Json::object();
    f["tkk"] = kart.dump();
    auto istek = gonder(QStringLiteral("/TupKimlikKarti/TupKimlikKartiEkleGuncelle"), std::move(f));
    co_return co_await std::move(istek);
}

QCoro::Task<std::optional<Json>> TupKimlikKartiBack::tupMuayeneDegerleriGetir(qint64 tydId)
{
    Json f = Json::object();
    f["tydId"] = sayiMetni(tydId);
    // This request goes to the report path, unlike the others, which post under /TupKimlikKarti.
    auto istek = gonder(QStringLiteral("/TupGazRaporlar/TupMuayeneTYDBazli"), std::move(f));
    co_return liste(co_await std::move(istek));
}
