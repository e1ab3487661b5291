/*
 * Answers the distribution module's routes: vehicles, routes and their neighbourhoods,
 * distribution orders and the dispatch notes they carry. Each kind of record is one list in the
 * database, and the lambdas in kur give the handlers a shared way to read, search, save and delete
 * rows by key. Reading any list through them first fills in missing samples. Rows refer to each
 * other by number only, so the handlers check or clean up some of these links themselves. Dispatch
 * notes are a fixed table in the code, joined with customer and order data when details are
 * listed.
 */
#include "demodagitim.h"

#include "demosunucu.h"
#include "demoyanit.h"

#include <QDate>
#include <algorithm>

namespace {

using Demo::basarili;
using Demo::hata;
using Demo::metin;

// A sample vehicle card with every key of the ERP's card.
Json arac(qint64 ref, const char *kod, const char *ad, const char *plaka, const char *surucu1, const char *surucu2,
          double en, double boy, double yukseklik, double agirlik)
{
    Json a = Json::object();
    a["LOGICALREF"] = ref;
    a["CODE"] = kod;
    a["DEFINITION"] = ad;
    a["SPECODE"] = "";
    a["CYPHCODE"] = "";
    a["PLAQUE"] = plaka;
    a["WIDTH"] = en;
    a["LENGTH"] = boy;
    a["HEIGHT"] = yukseklik;
    // Area and volume follow from the three measures, so they can't disagree with them: 2.0 by 4.2
    // by 2.1 gives an area of 8.4 and a volume of 17.64.
    a["AREA"] = en * boy;
    a["VOLUME_"] = en * boy * yukseklik;
    a["WEIGHT"] = agirlik;
    a["WIDTHREF"] = 1;
    a["LENGTHREF"] = 1;
    a["HEIGHTREF"] = 1;
    a["AREAREF"] = 7;
    a["VOLUMEREF"] = 12;
    a["WEIGHTREF"] = 18;
    a["SCORE"] = 0.0;
    a["USER1"] = surucu1;
    a["USER2"] = surucu2;
    a["ACTIVE"] = 0;
    a["SITEID"] = 0;
    a["RECSTATUS"] = 2;
    return a;
}

// The references 1 to 3 are used as ARAC_ID by the sample routes and orders, so renumbering a
// vehicle means changing those too.
Json ornekAraclar()
{
    return Json::array({arac(1, "ARC-01", "Kamyonet Ford Transit", "35 ABC 123", "Hasan Demir", "Ali Kurt", 2.0, 4.2, 2.1, 1500.0),
                        arac(2, "ARC-02", "Panelvan Fiat Doblo", "35 DEF 456", "Mehmet Aydın", "", 1.5, 1.8, 1.3, 750.0),
                        arac(3, "ARC-03", "Kamyon Isuzu NPR", "34 KLM 789", "Veli Şahin", "Hasan Demir", 2.2, 6.0, 2.4, 5000.0)});
}

// The last route has ARAC_ID 0, which matches no sample vehicle and so shows a route without one.
Json ornekRotalar()
{
    auto r = [](qint64 id, const char *kod, const char *aciklama, qint64 arac) {
        return Json{{"ID", id}, {"KODU", kod}, {"ACIKLAMA", aciklama}, {"ARAC_ID", arac}};
    };
    return Json::array({r(1, "R-KONAK", "Konak Merkez Hattı", 1), r(2, "R-KARSIYAKA", "Karşıyaka Sahil Hattı", 2),
                        r(3, "R-BORNOVA", "Bornova Sanayi Hattı", 0)});
}

// MAHALLE_ID is what the route details store as DAGITIM_KODU. The neighbourhoods 1003, 1202 and
// 3401 are on no sample route and are free for trying out an addition.
Json ornekAdresler()
{
    auto m = [](qint64 id, const char *kod, const char *ad, const char *ilce, const char *sehir, const char *plaka,
                const char *aciklama) {
        return Json{{"MAHALLE_ID", id}, {"MAHALLE_KODU", kod}, {"MAHALLE_ADI", ad}, {"ILCE", ilce},
                    {"SEHIR", sehir},   {"SEHIR_PLAKA_KODU", plaka}, {"ACIKLAMA", aciklama}};
    };
    return Json::array({m(1001, "KNK-01", "Alsancak", "Konak", "İzmir", "35", "Kordon boyu"),
                        m(1002, "KNK-02", "Kemeraltı", "Konak", "İzmir", "35", "Çarşı içi, dar sokaklar"),
                        m(1003, "KNK-03", "Güzelyalı", "Konak", "İzmir", "35", ""),
                        m(1101, "KSK-01", "Bostanlı", "Karşıyaka", "İzmir", "35", "Sahil şeridi"),
                        m(1102, "KSK-02", "Mavişehir", "Karşıyaka", "İzmir", "35", ""),
                        m(1201, "BRN-01", "Kazımdirik", "Bornova", "İzmir", "35", "Sanayi bölgesi"),
                        m(1202, "BRN-02", "Erzene", "Bornova", "İzmir", "35", "Üniversite çevresi"),
                        m(3401, "KDK-01", "Moda", "Kadıköy", "İstanbul", "34", "")});
}

// Links routes to neighbourhoods, one row per pair: route 1 has 1001 and 1002, route 2 has 1101
// and 1102, route 3 has 1201.
Json ornekRotaDetaylari()
{
    auto d = [](qint64 id, qint64 rota, qint64 mahalle) {
        return Json{{"ID", id}, {"ROTA_ID", rota}, {"DAGITIM_KODU", mahalle}};
    };
    return Json::array({d(1, 1, 1001), d(2, 1, 1002), d(3, 2, 1101), d(4, 2, 1102), d(5, 3, 1201)});
}

// Whether a text or number of the row holds the searched text (empty: every row).
bool eslesir(const Json &satir, const QString &aranan)
{
    if (aranan.isEmpty())
        return true;
    for (auto it = satir.begin(); it != satir.end(); ++it) {
        // Only values are searched, not key names. A number is searched as its JSON text, so "120"
        // finds the neighbourhood with ID 1201. Booleans, nulls and nested values turn into an
        // empty text, which can't hold a search text that isn't empty.
        const QString t = it->is_string() ? QString::fromStdString(it->get<std::string>())
                          : it->is_number() ? QString::fromStdString(it->dump())
                                            : QString();
        if (t.contains(aranan, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Returns copies of the matching rows in their stored order, so callers may change them freely.
Json suz(const Json &liste, const QString &aranan)
{
    Json l = Json::array();
    for (const Json &s : liste)
        if (eslesir(s, aranan))
            l.push_back(s);
    return l;
}

// One more than the highest key in use, or 1 for an empty list. The number of a deleted last row
// is therefore given out again, which is why deleting a route or an order also removes its detail
// rows.
qint64 yeniAnahtar(const Json &liste, const char *alan)
{
    qint64 enBuyuk = 0;
    for (const Json &s : liste)
        enBuyuk = std::max(enBuyuk, Demo::tamsayi(s, alan, 0));
    return enBuyuk + 1;
}

// Returns a copy of the first match; changing it doesn't change the list. A row without the key
// counts as -1.
std::optional<Json> anahtarla(const Json &liste, const char *alan, qint64 anahtar)
{
    for (const Json &s : liste)
        if (Demo::tamsayi(s, alan, -1) == anahtar)
            return s;
    return std::nullopt;
}

// The sample company's ERP dispatch notes (the ERP documents' own samples) that orders
// carry: reference, number, customer, salesman, days back.
struct DemoIrsaliye
{
    // The last digit also sets the quantities in irsaliyeSatirlari, so a new note's reference
    // affects its lines.
    qint64 ref;
    const char *no;
    // Key of the customer record from which detayGorunumu takes the name and address.
    qint64 cari;
    const char *satici;
    // Counted back from the day of the request, not from the day the demo file was made.
    int gun;
};
// These notes are not in the database and no route changes them. Order details point to them by
// reference; 82005 is on no sample order.
const DemoIrsaliye kIrsaliyeler[] = {{82001, "IRS-ERP-0001", 502, "Ahmet Yılmaz", 0},
                                     {82002, "IRS-ERP-0002", 503, "Demo Kullanıcı", 5},
                                     {82003, "IRS-ERP-0003", 501, "Ahmet Yılmaz", 0},
                                     {82004, "IRS-ERP-0004", 504, "Demo Kullanıcı", 0},
                                     {82005, "IRS-ERP-0005", 503, "Demo Kullanıcı", 0}};

// For sample orders this runs once, when they are stored, so their dates stay fixed in the file.
// For dispatch notes it runs on each listing, so their dates move along with today.
QString gunOnceMetni(int gun)
{
    return QDate::currentDate().addDays(-gun).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 10:30:00.000");
}

Json ornekEmirler()
{
    // The vehicle and route arguments are keys of the other sample lists. The third order has -1
    // as its SATICI_ID.
    auto e = [](qint64 id, const char *no, const char *kod, const char *aciklama, int gun, qint64 arac, qint64 rota,
                qint64 ambar, qint64 satici, qint64 durum) {
        return Json{{"ID", id},          {"FIS_NO", no},     {"TARIH", toStd(gunOnceMetni(gun))},
                    {"OZEL_KOD", kod},   {"ACIKLAMA", aciklama}, {"ARAC_ID", arac},
                    {"ROTA_ID", rota},   {"AMBAR", ambar},   {"SATICI_ID", satici},
                    {"DURUM", durum}};
    };
    return Json::array({e(1, "DE-0001", "SABAH", "Sabah dağıtımı", 0, 1, 1, 0, 702, 1),
                        e(2, "DE-0002", "", "Öğle dağıtımı", 1, 2, 2, 0, 703, 1),
                        e(3, "DE-0003", "ARŞİV", "", 6, 3, 3, 0, -1, 2)});
}

Json ornekEmirDetaylari()
{
    // The second argument is the order and the third the dispatch note. Order 1 carries 82003 and
    // 82001, order 2 carries 82004 and order 3 carries 82002.
    auto d = [](qint64 id, qint64 baslik, qint64 irsaliye, qint64 durum, const char *alan) {
        return Json{{"ID", id},         {"BASLIK_ID", baslik}, {"IRSALIYE_ID", irsaliye}, {"DURUM", durum},
                    {"TESLIM_ALAN", alan}, {"TESLIM_TARIHI", toStd(gunOnceMetni(0))}, {"ACIKLAMA", ""}};
    };
    return Json::array({d(1, 1, 82003, 1, ""), d(2, 1, 82001, 1, ""), d(3, 2, 82004, 1, ""), d(4, 3, 82002, 2, "Can Ege")});
}

// A detail with the display keys of its dispatch note, its customer and its order.
Json detayGorunumu(const DemoVeritabani &db, const Json &emirler, Json d)
{
    // The row arrives by value, so the keys added here go into the answer and not into the stored
    // list. The display keys are set even when the note, customer or order is unknown, because
    // MusteriDagilimiListesi reads several of them without checking.
    const qint64 ref = Demo::tamsayi(d, "IRSALIYE_ID", -1);
    const DemoIrsaliye *irs = nullptr;
    for (const DemoIrsaliye &i : kIrsaliyeler)
        if (i.ref == ref)
            irs = &i;
    // A reference outside the table gets a made-up number: 90001 becomes "IRS-90001". The
    // temporary string lives until the end of this statement, by which time the JSON value has
    // copied the text.
    d["IRSALIYE_NO"] = irs ? irs->no : ("IRS-" + std::to_string(ref)).c_str();
    d["FATURA_NO"] = "";
    d["IRSALIYE_TARIHI"] = toStd(gunOnceMetni(irs ? irs->gun : 0));
    d["SATIS_ELEMANI"] = irs ? irs->satici : "";
    // The customer is known only through the note, so without a note there is no lookup and the
    // customer texts below are empty.
    const std::optional<Json> cari = irs ? db.kayit("cari", irs->cari) : std::nullopt;
    // Null instead of a number, so that an unknown customer can't be taken for a real key.
    d["CARI_ID"] = irs ? Json(irs->cari) : Json(nullptr);
    // Two fallbacks in one line: the outer one for a customer that wasn't found, the inner one for
    // a record without this key.
    d["CARI_ADI"] = cari ? cari->value("DEFINITION_", Json("")) : Json("");
    d["CARI_ADRES1"] = cari ? cari->value("ADDR1", Json("")) : Json("");
    d["CARI_ADRES2"] = cari ? cari->value("ADDR2", Json("")) : Json("");
    d["CARI_IL"] = cari ? cari->value("CITY", Json("")) : Json("");
    d["CARI_ILCE"] = cari ? cari->value("TOWN", Json("")) : Json("");
    d["CARI_MAHALLE"] = cari ? cari->value("DISTRICT", Json("")) : Json("");
    d["CARI_TELEFON"] = cari ? cari->value("TELNRS1", Json("")) : Json("");
    d["DEPO_ADI"] = "Merkez";
    // The defaults differ on purpose: anahtarla treats an order without an ID as -1, so a detail
    // without BASLIK_ID looks for -2 and doesn't match it. The orders are passed in so that a
    // listing reads them once and not for each detail.
    const std::optional<Json> e = anahtarla(emirler, "ID", Demo::tamsayi(d, "BASLIK_ID", -2));
    d["BASLIK_ACIKLAMA"] = e ? e->value("ACIKLAMA", Json("")) : Json("");
    d["BASLIK_TARIH"] = e ? e->value("TARIH", Json(nullptr)) : Json(nullptr);
    d["BASLIK_FIS_NO"] = e ? e->value("FIS_NO", Json("")) : Json("");
    return d;
}

// The lines of a sample dispatch note: two items each, the quantity from the note.
Json irsaliyeSatirlari(const DemoIrsaliye &i)
{
    // For note 82003 the digit is 3, which gives 6 of the first item and 4 of the second.
    const double k = double(i.ref % 10);
    return Json::array({Json{{"URUN_KODU", "URN-001"}, {"URUN_ADI", "Rize Çayı 1000 gr"}, {"URUN_OZEL_KOD", "CAY"},
                             {"URUN_OZEL_KOD4", ""}, {"URUN_MIKTAR", 2.0 * k}, {"BIRIM_ADI", "ADET"}},
                        Json{{"URUN_KODU", "URN-002"}, {"URUN_ADI", "Türk Kahvesi 100 gr"}, {"URUN_OZEL_KOD", "KAHVE"},
                             {"URUN_OZEL_KOD4", ""}, {"URUN_MIKTAR", 1.0 + k}, {"BIRIM_ADI", "PAKET"}}});
}

} // namespace

void DemoDagitim::kur(DemoSunucu &s)
{
    DemoVeritabani &db = s.m_db;
    // A demo file that never held the module starts with the samples.
    auto liste = [&db](const char *ad) {
        if (!db.kayit("dagitim_arac", 1)) {
            // Tested on the vehicles alone but written as a group, because these four lists refer
            // to each other by key. A list emptied by deletions still exists as a record and isn't
            // filled again.
            db.tekDegerYaz("dagitim_arac", ornekAraclar());
            db.tekDegerYaz("dagitim_rota", ornekRotalar());
            db.tekDegerYaz("dagitim_rota_detay", ornekRotaDetaylari());
            db.tekDegerYaz("dagitim_adres", ornekAdresler());
        }
        // Orders have a test of their own, so a file that already holds vehicles but no orders
        // gets just these two lists.
        if (!db.kayit("dagitim_emir", 1)) {
            db.tekDegerYaz("dagitim_emir", ornekEmirler());
            db.tekDegerYaz("dagitim_emir_detay", ornekEmirDetaylari());
        }
        // The callers loop over the result and append to it, so a stored value of another type is
        // replaced by an empty list.
        Json l = db.kayit(ad, 1).value_or(Json::array());
        return l.is_array() ? l : Json::array();
    };
    // Replaces the whole stored list. A handler must therefore start from the full list and not
    // from a filtered one, or the other rows are lost.
    auto yaz = [&db](const char *ad, const Json &l) { db.tekDegerYaz(ad, l); };
    auto aranan = [](const DemoSunucu::Istek &i) { return i.alan(QStringLiteral("aranan")).trimmed(); };

    // A record sent as JSON text: added with a new key when its key is 0 (or missing),
    // else written over the stored one.
    auto kaydet = [liste, yaz](const DemoSunucu::Istek &i, const char *ad, const char *alan, const char *anahtar) {
        // Here alan names the form field that holds the JSON, and anahtar the key that identifies
        // a row in the list.
        const std::optional<Json> kayit = Demo::nesne(i.alan(QString::fromLatin1(alan)));
        if (!kayit)
            return hata(QStringLiteral("%1 bir JSON nesnesi olmalı.").arg(QString::fromLatin1(alan)));
        Json l = liste(ad);
        Json k = *kayit;
        const qint64 ref = Demo::tamsayi(k, anahtar, 0);
        if (ref <= 0) {
            // A negative key is treated like 0 and replaced, so the client can't choose the number
            // of a new row.
            k[anahtar] = yeniAnahtar(l, anahtar);
            l.push_back(k);
        } else {
            // An unknown positive key is refused and not added. A match is replaced as a whole, so
            // keys missing from the posted object disappear from the row.
            auto it = std::find_if(l.begin(), l.end(), [&](const Json &r) { return Demo::tamsayi(r, anahtar, -1) == ref; });
            if (it == l.end())
                return hata(QStringLiteral("Kayıt bulunamadı."));
            *it = k;
        }
        yaz(ad, l);
        // The saved row goes back with its key, which is how the client learns the number of a new
        // one.
        return basarili(k);
    };
    auto sil = [liste, yaz](const DemoSunucu::Istek &i, const char *ad, const char *anahtar) {
        const auto id = Demo::tamsayi(i.alan(QStringLiteral("id")));
        if (!id)
            return hata(QStringLiteral("id bir tamsayı olmalı."));
        Json l = liste(ad);
        // The size before the removal tells whether anything matched; if nothing did, the list
        // isn't written.
        const auto once = l.size();
        l.erase(std::remove_if(l.begin(), l.end(), [&](const Json &r) { return Demo::tamsayi(r, anahtar, -1) == *id; }),
                l.end());
        if (l.size() == once)
            return hata(QStringLiteral("Kayıt bulunamadı."));
        yaz(ad, l);
        return basarili(nullptr);
    };
    // Gives the row as it is stored, without the display keys that the detail listing adds.
    auto getir = [liste](const DemoSunucu::Istek &i, const char *ad, const char *anahtar) {
        const auto id = Demo::tamsayi(i.alan(QStringLiteral("id")));
        if (!id)
            return hata(QStringLiteral("id bir tamsayı olmalı."));
        const std::optional<Json> k = anahtarla(liste(ad), anahtar, *id);
        return k ? basarili(*k) : hata(QStringLiteral("Kayıt bulunamadı."));
    };

    // Vehicles.
    s.ekle("/Tanimlamalar/AracListesi", "POST", true,
           [liste, aranan](const DemoSunucu::Istek &i) { return basarili(suz(liste("dagitim_arac"), aranan(i))); });
    s.ekle("/Tanimlamalar/AracGetirID", "POST", true,
           [getir](const DemoSunucu::Istek &i) { return getir(i, "dagitim_arac", "LOGICALREF"); });
    s.ekle("/Tanimlamalar/AracEkleGuncelle", "POST", true,
           [kaydet](const DemoSunucu::Istek &i) { return kaydet(i, "dagitim_arac", "aracJSON", "LOGICALREF"); });
    // Only the vehicle's own row is removed; ARAC_ID in routes and orders is left as it is.
    s.ekle("/Tanimlamalar/AracSil", "POST", true,
           [sil](const DemoSunucu::Istek &i) { return sil(i, "dagitim_arac", "LOGICALREF"); });

    // Routes.
    s.ekle("/Tanimlamalar/RotaListesi", "POST", true,
           [liste, aranan](const DemoSunucu::Istek &i) { return basarili(suz(liste("dagitim_rota"), aranan(i))); });
    s.ekle("/Tanimlamalar/RotaGetirID", "POST", true,
           [getir](const DemoSunucu::Istek &i) { return getir(i, "dagitim_rota", "ID"); });
    s.ekle("/Tanimlamalar/RotaEkleGuncelle", "POST", true,
           [kaydet](const DemoSunucu::Istek &i) { return kaydet(i, "dagitim_rota", "rotaJSON", "ID"); });
    s.ekle("/Tanimlamalar/RotaSil", "POST", true, [sil, liste, yaz](const DemoSunucu::Istek &i) {
        // The reply of the route's own deletion is kept and returned at the end, whatever happens
        // to its details.
        RestReply r = sil(i, "dagitim_rota", "ID");
        // The neighbourhoods of a deleted route go with it.
        if (const auto id = Demo::tamsayi(i.alan(QStringLiteral("id")))) {
            // Runs for any readable id, even when the route itself wasn't found. Deleting sample
            // route 1 removes the detail rows 1 and 2.
            Json d = liste("dagitim_rota_detay");
            d.erase(std::remove_if(d.begin(), d.end(), [&](const Json &x) { return Demo::tamsayi(x, "ROTA_ID", -1) == *id; }),
                    d.end());
            yaz("dagitim_rota_detay", d);
        }
        return r;
    });

    // The neighbourhoods of a route, and one more added to it.
    s.ekle("/Tanimlamalar/RotaDetayListesi", "POST", true, [liste](const DemoSunucu::Istek &i) {
        const auto rota = Demo::tamsayi(i.alan(QStringLiteral("rotaID")));
        if (!rota)
            return hata(QStringLiteral("rotaID bir tamsayı olmalı."));
        // A route that has no neighbourhoods, or doesn't exist, gives an empty list and not an
        // error.
        Json l = Json::array();
        for (const Json &d : liste("dagitim_rota_detay"))
            if (Demo::tamsayi(d, "ROTA_ID", -1) == *rota)
                l.push_back(d);
        return basarili(std::move(l));
    });
    // Unlike kaydet this only adds: an ID in the posted object is ignored.
    s.ekle("/Tanimlamalar/RotaDetayEkleGuncelle", "POST", true, [liste, yaz](const DemoSunucu::Istek &i) {
        const std::optional<Json> k = Demo::nesne(i.alan(QStringLiteral("rotaDetayJSON")));
        if (!k)
            return hata(QStringLiteral("rotaDetayJSON bir JSON nesnesi olmalı."));
        const qint64 rota = Demo::tamsayi(*k, "ROTA_ID", -1), mahalle = Demo::tamsayi(*k, "DAGITIM_KODU", -1);
        // Both ends of the link must exist before it is stored. A missing number was read as -1
        // above and normally fails here.
        if (!anahtarla(liste("dagitim_rota"), "ID", rota))
            return hata(QStringLiteral("Rota bulunamadı."));
        if (!anahtarla(liste("dagitim_adres"), "MAHALLE_ID", mahalle))
            return hata(QStringLiteral("Mahalle bulunamadı."));
        Json l = liste("dagitim_rota_detay");
        // Built from the checked numbers alone, so other keys of the posted object aren't stored.
        Json d{{"ID", yeniAnahtar(l, "ID")}, {"ROTA_ID", rota}, {"DAGITIM_KODU", mahalle}};
        l.push_back(d);
        yaz("dagitim_rota_detay", l);
        return basarili(d);
    });

    // The neighbourhoods: those of the references, every one for "[]".
    s.ekle("/Tanimlamalar/AdresListesi", "POST", true, [liste, aranan](const DemoSunucu::Istek &i) {
        const std::optional<Json> idler = Demo::jsonAlan(i.alan(QStringLiteral("mahalleIdleri")));
        // A missing or unreadable list is refused, so asking for every neighbourhood takes an
        // explicit empty list.
        if (!idler || !idler->is_array())
            return hata(QStringLiteral("mahalleIdleri bir JSON listesi olmalı."));
        Json l = Json::array();
        // A row must pass the text search and the list of references. With [1001,1101] and the
        // text "sahil" only 1101 is left, by its description.
        for (const Json &a : suz(liste("dagitim_adres"), aranan(i))) {
            // An empty list sets this to true at once, and the loop below then has nothing to do.
            bool al = idler->empty();
            // The type is tested before the value is read, so an entry such as the text "1001"
            // matches nothing and raises no error.
            for (const Json &id : *idler)
                al = al || (id.is_number_integer() && id.get<qint64>() == Demo::tamsayi(a, "MAHALLE_ID", -1));
            if (al)
                l.push_back(a);
        }
        return basarili(std::move(l));
    });

    // Distribution orders and the dispatch notes they carry.
    s.ekle("/Belge/DagitimEmriListesi", "POST", true,
           [liste, aranan](const DemoSunucu::Istek &i) { return basarili(suz(liste("dagitim_emir"), aranan(i))); });
    s.ekle("/Belge/DagitimEmriEkleGuncelle", "POST", true,
           [kaydet](const DemoSunucu::Istek &i) { return kaydet(i, "dagitim_emir", "dataJSON", "ID"); });
    s.ekle("/Belge/DagitimEmriSil", "POST", true, [sil, liste, yaz](const DemoSunucu::Istek &i) {
        // Works as for routes: the order's reply is returned, and its details are removed for any
        // readable id.
        RestReply r = sil(i, "dagitim_emir", "ID");
        if (const auto id = Demo::tamsayi(i.alan(QStringLiteral("id")))) {
            // Without this, deleting order 3 would leave detail 4 behind, and the next new order,
            // again number 3, would take it over.
            Json d = liste("dagitim_emir_detay");
            d.erase(std::remove_if(d.begin(), d.end(), [&](const Json &x) { return Demo::tamsayi(x, "BASLIK_ID", -1) == *id; }),
                    d.end());
            yaz("dagitim_emir_detay", d);
        }
        return r;
    });
    s.ekle("/Belge/DagitimEmriDetayListesi", "POST", true, [&s, liste, aranan](const DemoSunucu::Istek &i) {
        // Both numbers must be sent; -1 means no limit. Order 1 with status 1 gives details 1 and
        // 2, while -1 with status 2 gives detail 4 alone.
        const auto emir = Demo::tamsayi(i.alan(QStringLiteral("dagitimEmriID")));
        const auto durum = Demo::tamsayi(i.alan(QStringLiteral("durum")));
        if (!emir || !durum)
            return hata(QStringLiteral("dagitimEmriID ve durum birer tamsayı olmalı."));
        const Json emirler = liste("dagitim_emir");
        Json l = Json::array();
        for (const Json &d : liste("dagitim_emir_detay"))
            if ((*emir == -1 || Demo::tamsayi(d, "BASLIK_ID", -2) == *emir)
                && (*durum == -1 || Demo::tamsayi(d, "DURUM", -2) == *durum))
                l.push_back(detayGorunumu(s.m_db, emirler, d));
        // The search comes after the join, so a customer name or a note number is found although
        // neither is stored in the detail.
        return basarili(suz(l, aranan(i)));
    });
    s.ekle("/Belge/DagitimEmriDetayGetirID", "POST", true,
           [getir](const DemoSunucu::Istek &i) { return getir(i, "dagitim_emir_detay", "ID"); });
    // Display keys that come back with a row are stored along with it. The listing doesn't rely on
    // them, as detayGorunumu sets them again.
    s.ekle("/Belge/DagitimEmriDetayEkleGuncelle", "POST", true,
           [kaydet](const DemoSunucu::Istek &i) { return kaydet(i, "dagitim_emir_detay", "dataJSON", "ID"); });
    s.ekle("/Belge/DagitimEmriDetaySil", "POST", true,
           [sil](const DemoSunucu::Istek &i) { return sil(i, "dagitim_emir_detay", "ID"); });

    // One row per dispatch-note line of the orders (of one order, or of all for -1).
    s.ekle("/Belge/MusteriDagilimiListesi", "POST", true, [&s, liste, aranan](const DemoSunucu::Istek &i) {
        const auto emir = Demo::tamsayi(i.alan(QStringLiteral("dagitimEmriID")));
        if (!emir)
            return hata(QStringLiteral("dagitimEmriID bir tamsayı olmalı."));
        const Json emirler = liste("dagitim_emir");
        // Sample order 1 carries two notes of two lines each and gives four rows; -1 gives eight
        // for the four sample details.
        Json l = Json::array();
        for (const Json &d : liste("dagitim_emir_detay")) {
            const qint64 baslik = Demo::tamsayi(d, "BASLIK_ID", -2);
            if (*emir != -1 && baslik != *emir)
                continue;
            // Constant, so reading a key with [] below can't add it: detayGorunumu has to set each
            // key that is read here.
            const Json g = detayGorunumu(s.m_db, emirler, d);
            // A detail whose reference isn't in the table adds no rows, though
            // DagitimEmriDetayListesi does show it. References are unique in the table, so a
            // detail matches one note at most.
            for (const DemoIrsaliye &irs : kIrsaliyeler)
                if (irs.ref == Demo::tamsayi(d, "IRSALIYE_ID", -1))
                    for (Json satir : irsaliyeSatirlari(irs)) {
                        satir["CARI_ADI"] = g["CARI_ADI"];
                        satir["IRSALIYE_TARIHI"] = g["IRSALIYE_TARIHI"];
                        satir["IRSALIYE_NO"] = g["IRSALIYE_NO"];
                        satir["SATIS_ELEMANI"] = g["SATIS_ELEMANI"];
                        satir["DEPO_ADI"] = "Merkez";
                        satir["BASLIK_ACIKLAMA"] = g["BASLIK_ACIKLAMA"];
                        l.push_back(std::move(satir));
                    }
        }
        // Searched once the rows are complete, so the text may be part of an item, a customer or
        // an order's description.
        return basarili(suz(l, aranan(i)));
    });
}
