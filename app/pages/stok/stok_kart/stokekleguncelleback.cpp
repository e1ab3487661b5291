/*
 * Exchanges stock cards with the server and prepares the rows a card consists of. The three
 * coroutines do the network calls; the two that read check the shape of the reply before handing
 * it on. stokBirimleriAyarla() joins unit rows with the local unit-set lines, and the static
 * methods fill in default rows, match barcodes to units and format a price for display. A
 * LOGICALREF of -1 marks a row not stored yet; until a unit is stored, its UNITLINEREF is what
 * ties barcodes to it.
 */
#include "stokekleguncelleback.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevhttp.h"
#include "pages/stok/stokfiyatsatiri.h"

#include <QDebug>

namespace {

// stokGetir() guarantees these lists and yeniKart() creates them, so a card from either has an
// array under each name.
constexpr const char *kListeler[] = {"STOK_KARTI_BIRIMLERI", "STOK_KARTI_BARKOD_LISTESI", "STOK_KARTI_FIYATLARI"};

// A date of a price row as the tab shows it; a missing one reads as 1 January 1010.
QString fiyatTarihi(const Json &fiyat, const char *kolon)
{
    const Json &v = QevAlan::deger(fiyat, kolon);
    // Null or a number counts as missing as well, and is shown as 01.01.1010.
    const std::string metin = v.is_string() ? v.get<std::string>() : std::string("1010-01-01");
    if (const auto t = QevDateTime::fromIso(metin))
        return Ortak::formatDatetime(t->toQDateTime(), QStringLiteral("dd.MM.yyyy"));
    // A text the parser does not read is shown as it came.
    return toQString(metin);
}

} // namespace

StokEkleGuncelleBack::StokEkleGuncelleBack() : m_http(std::make_shared<QevHttp>()) {}

StokEkleGuncelleBack::~StokEkleGuncelleBack() = default;

QCoro::Task<std::optional<Json>> StokEkleGuncelleBack::birimSetleriGetir()
{
    // The copy keeps the HTTP object alive if this object goes away during the request; after the
    // co_await no member is used. The two calls below do the same.
    auto http = m_http;
    auto istek = http->httpGet(QStringLiteral("/Malzeme/BirimSetleri"));
    const IslemSonucu cevap = co_await std::move(istek);
    // Only the type decides: an empty array is still returned as an answer.
    if (!cevap.SonucJSON.is_array())
        co_return std::nullopt;
    co_return cevap.SonucJSON;
}

QCoro::Task<std::optional<Json>> StokEkleGuncelleBack::stokGetir(qint64 stokRef)
{
    auto http = m_http;
    Json form = Json::object();
    form["stok_id"] = std::to_string(stokRef);
    auto istek = http->httpPost(QStringLiteral("/Malzeme/StokGetirByID"), std::move(form));
    const IslemSonucu cevap = co_await std::move(istek);
    // A copy, because the reply is const and the gaps in the card are filled below.
    Json kart = cevap.SonucJSON;
    if (!cevap.basarili() || !kart.is_object() || !QevAlan::deger(kart, "STOK_KARTI").is_object()) {
        qWarning().noquote() << "Stok kartı okunamadı:" << stokRef << cevap.SonucMesaji.value_or(QString());
        co_return std::nullopt;
    }
    // Whatever is not an array is replaced, so callers can loop over the three lists without
    // testing them.
    for (const char *liste : kListeler)
        if (!QevAlan::deger(kart, liste).is_array())
            kart[liste] = Json::array();
    // An object that lacks ITEM_DESCR is left as it is; only a missing or non-object value is
    // replaced.
    if (!QevAlan::deger(kart, "EK_BILGI").is_object())
        kart["EK_BILGI"] = Json{{"ITEM_DESCR", ""}};
    co_return kart;
}

QCoro::Task<qint64> StokEkleGuncelleBack::stokEkleGuncelle(Json kart)
{
    auto http = m_http;
    Json form = Json::object();
    // The endpoint takes a list of cards as text, so the single card is sent in the form [{...}].
    form["stokliste"] = Json::array({std::move(kart)}).dump();
    auto istek = http->httpPost(QStringLiteral("/Malzeme/StokEkleGuncelle"), std::move(form));
    const IslemSonucu cevap = co_await std::move(istek);
    co_return cevap.Sonuc.value_or(99);
}

Json StokEkleGuncelleBack::stokBirimleriAyarla(const Json &stokKarti, const Json &birimler, bool degistir) const
{
    // True when the rows are to come from the unit set: on request, or when the card has no units
    // to keep.
    const bool setten = degistir || !birimler.is_array() || birimler.empty();
    // The column that names the unit-set line. A row read from the set is that line itself, while
    // a unit of the card points to it through UNITLINEREF.
    const char *anahtar = setten ? "LOGICALREF" : "UNITLINEREF";
    Json liste = birimler.is_array() ? birimler : Json::array();
    if (setten) {
        RepositoryGetAllArgs a;
        a.entity = Json{{"UNITSETREF", QevAlan::tamSayiMetinDahil(stokKarti, "UNITSETREF")
                                           ? Json(*QevAlan::tamSayiMetinDahil(stokKarti, "UNITSETREF"))
                                           : Json()}};
        auto satirlar = m_birimDetay.getAll(a);
        liste = Json::array();
        if (satirlar)
            for (Json &s : *satirlar)
                liste.push_back(std::move(s));
    }

    // The unit-set lines of the listed units, one bound value per reference and without
    // the row limit, so that no unit of the card is lost to it.
    DbParams refler;
    // Rows without a readable reference are skipped and duplicates bound once: 23, 24, 23 gives
    // "LOGICALREF IN (?, ?)" with two values. The number of question marks must equal the size of
    // refler.
    for (const Json &b : liste)
        if (auto r = QevAlan::tamSayiMetinDahil(b, anahtar))
            if (std::find(refler.begin(), refler.end(), Json(*r)) == refler.end())
                refler.push_back(Json(*r));
    Rows satirlar;
    // Without references the query is skipped, so an IN list with nothing in it is never built.
    if (!refler.empty()) {
        std::string kosul = "LOGICALREF IN (";
        for (size_t i = 0; i < refler.size(); ++i)
            kosul += i ? ", ?" : "?";
        kosul += ")";
        auto okunan = m_birimDetay.getAllWithSpecificQuery(kosul, refler, false);
        if (okunan)
            satirlar = std::move(*okunan);
    }

    Json sonuc = Json::array();
    qint64 sira = 0;
    for (const Json &b : liste) {
        // Counted before the lookup, so a unit that is not found still uses up its number. Of
        // three units with the second not found, the first gets LINENR 1 and the third gets 3.
        ++sira;
        const auto ref = QevAlan::tamSayiMetinDahil(b, anahtar);
        const Json *satir = nullptr;
        // ref is tested first because two empty optionals compare equal: a unit without a
        // reference would otherwise match a line without one.
        for (const Json &s : satirlar)
            if (ref && QevAlan::tamSayiMetinDahil(s, "LOGICALREF") == ref) {
                satir = &s;
                break;
            }
        // A row from the unit set is dropped here, a unit of the card is kept unchanged.
        if (!satir) {
            if (!setten)
                sonuc.push_back(b);
            continue;
        }
        // Starts from a copy, so columns not set below survive. In a rebuild the line's reference
        // moves over: a line with LOGICALREF 30 becomes a unit with LOGICALREF -1 and UNITLINEREF
        // 30.
        Json yeni = b;
        yeni["LOGICALREF"] = setten ? Json(-1) : QevAlan::deger(b, "LOGICALREF");
        yeni["MIKTAR_BIRIM_DETAY_ADI"] = QevAlan::deger(*satir, "NAME");
        yeni["UNITLINEREF"] = QevAlan::deger(*satir, "LOGICALREF");
        yeni["LINENR"] = setten ? Json(-1) : Json(sira);
        sonuc.push_back(std::move(yeni));
    }
    return sonuc;
}

Json StokEkleGuncelleBack::yeniKart()
{
    Json stok = Json::object();
    stok["LOGICALREF"] = -1;
    for (const char *k : {"NAME", "NAME2", "NAME3", "CODE", "STGRPCODE", "SPECODE", "SPECODE2", "SPECODE3", "SPECODE4",
                          "SPECODE5"})
        stok[k] = "";
    for (const char *k : {"VAT", "SELLVAT", "RETURNVAT", "SELLPRVAT", "RETURNPRVAT"})
        stok[k] = 20;
    stok["B2BCODE"] = 0;
    stok["KEYWORD5"] = "";
    // Since the unit list starts empty, stokBirimleriAyarla() reads the lines of this set for a
    // new card.
    stok["UNITSETREF"] = 5;
    stok["ACTIVE"] = 0;
    stok["CYPHCODE"] = "";

    Json kart = Json::object();
    kart["STOK_KARTI"] = std::move(stok);
    for (const char *liste : kListeler)
        kart[liste] = Json::array();
    kart["KAYNAK_REF"] = -1;
    kart["EK_BILGI"] = Json{{"ITEM_DESCR", ""}};
    return kart;
}

Json StokEkleGuncelleBack::yeniBarkod(const Json &birim, const Json &stokKarti, const QString &barkod)
{
    Json b = Json::object();
    // New rows all have LOGICALREF -1, so the fresh GUID is what tells two of them apart.
    b["ID"] = toStd(Ortak::createGuid());
    b["LOGICALREF"] = -1;
    // Both references are written because ITMUNITAREF is -1 while the unit itself is new;
    // birimBarkodlari() then goes by UNITLINEREF.
    b["UNITLINEREF"] = QevAlan::deger(birim, "UNITLINEREF");
    b["ITMUNITAREF"] = QevAlan::deger(birim, "LOGICALREF");
    b["ITEMREF"] = QevAlan::deger(stokKarti, "LOGICALREF");
    b["VARIANTREF"] = 0;
    b["LINENR"] = -1;
    b["BARCODE"] = toStd(barkod);
    b["SITEID"] = 0;
    b["RECSTATUS"] = 1;
    b["ORGLOGICREF"] = 0;
    b["TYP"] = 0;
    b["WBARCODESHIFT"] = 0;
    b["GLOBALID"] = "";
    return b;
}

std::vector<size_t> StokEkleGuncelleBack::birimBarkodlari(const Json &barkodlar, const Json &birim)
{
    std::vector<size_t> sonuc;
    if (!barkodlar.is_array())
        return sonuc;
    const auto ref = QevAlan::tamSayiMetinDahil(birim, "LOGICALREF");
    const auto satir = QevAlan::tamSayiMetinDahil(birim, "UNITLINEREF");
    for (size_t i = 0; i < barkodlar.size(); ++i) {
        const Json &b = barkodlar[i];
        const auto birimRef = QevAlan::tamSayiMetinDahil(b, "ITMUNITAREF");
        // A unit with LOGICALREF 12 takes the rows whose ITMUNITAREF is 12. A unit with -1 and
        // UNITLINEREF 30 takes the rows with UNITLINEREF 30 whose ITMUNITAREF is negative or
        // missing; 0 already counts as stored. Testing satir keeps two missing line references
        // from matching each other.
        const bool eslesir = ref && *ref >= 0 ? birimRef == ref
                                              : birimRef.value_or(-1) < 0 && satir &&
                                                    QevAlan::tamSayiMetinDahil(b, "UNITLINEREF") == satir;
        if (eslesir)
            sonuc.push_back(i);
    }
    return sonuc;
}

Json StokEkleGuncelleBack::yeniFiyat(const QDateTime &simdi)
{
    Json f = Json::object();
    f["LOGICALREF"] = -1;
    f["ID"] = toStd(Ortak::createGuid());
    f["DEFINITION_"] = "";
    f["ACTIVE"] = 0;
    f["PTYPE"] = 2;
    f["CLIENTCODE"] = "";
    f["CLSPECODE"] = "";
    f["PRICE"] = 0;
    f["INCVAT"] = 0;
    f["UNITCONVERT"] = 0;
    f["CURRENCY"] = 160;
    f["PRIORITY"] = 0;
    f["CYPHCODE"] = "";
    f["CONDITION"] = "";
    // Offsets are in seconds, 86400 to a day, so 63072000 makes 730 days. Starting a day back
    // makes the price valid at the moment it is created.
    f["BEGDATE"] = QevDateTime::fromQDateTime(simdi.addSecs(-86400)).toSqlText();
    f["ENDDATE"] = QevDateTime::fromQDateTime(simdi.addSecs(63072000)).toSqlText();
    f["PAYPLANREF"] = 0;
    // No unit yet; the price page fills it in when it is given one.
    f["UOMREF"] = -1;
    return f;
}

StokEkleGuncelleBack::FiyatOzeti StokEkleGuncelleBack::fiyatOzeti(const Json &fiyat)
{
    FiyatOzeti o;
    // A price that cannot be formatted is shown as zero.
    o.tutar = StokFiyatSatiri::sembol(fiyat) + QStringLiteral(" ") +
              Ortak::formatMoney(QevAlan::deger(fiyat, "PRICE")).value_or(Ortak::formatMoney(0.0));
    o.notlar = StokFiyatSatiri::notlar(fiyat);
    // A row fresh from yeniFiyat() has no LAST_MODIFIED_DATE, so its last part reads 01.01.1010.
    o.tarihler = fiyatTarihi(fiyat, "BEGDATE") + QStringLiteral(" - ") + fiyatTarihi(fiyat, "ENDDATE") +
                 QStringLiteral("  FDT : ") + fiyatTarihi(fiyat, "LAST_MODIFIED_DATE");
    o.kodlar = QStringLiteral("CK : ") + QevAlan::duzMetin(fiyat, "CLIENTCODE") + QStringLiteral("  ÖK : ") +
               QevAlan::duzMetin(fiyat, "CLSPECODE") + QStringLiteral("  ÖDP : ") +
               QevAlan::duzMetin(fiyat, "PAYPLANREF") + QStringLiteral("  AÇK : ") +
               QevAlan::duzMetin(fiyat, "DEFINITION_");
    return o;
}
