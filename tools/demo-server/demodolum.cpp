// The demo server's goods delivery slips: the cylinder dispatch notes it has taken in (the
// two documents of one visit share a DOCODE, so one slip per DOCODE) and the cylinder
// depot transfers, listed by day, with the cylinder lines and their gas as the slip
// screens read them.
#include "demosunucu.h"
#include "demoyanit.h"

#include <QDate>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <map>

namespace {

using Demo::basarili;
using Demo::metin;
using Demo::tamsayi;
using Demo::zarf;

// Tells the lines that belong to a slip from other goods: SPECODE is "TUP" for a cylinder and
// "GAZ" for its gas.
bool tupVeyaGaz(const Json &satir)
{
    const QString kod = metin(satir, "SPECODE");
    return kod == QLatin1String("TUP") || kod == QLatin1String("GAZ");
}

// The day of a document: DATE_, or the creation date when DATE_ is empty. Only the first ten
// characters are read, so "2024-05-03 08:15:00" gives 3 May 2024; anything else there gives an
// invalid date, which callers have to test for.
QDate gunu(const Json &baslik)
{
    QString t = metin(baslik, "DATE_");
    if (t.isEmpty())
        t = metin(baslik, "CAPIBLOCK_CREADEDDATE");
    return QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
}

// The highest key of an entity's rows (0 when it has none).
qint64 enBuyuk(const Json &kayitlar, const char *anahtar)
{
    // Callers add 1 to the result, so an entity without rows starts at key 1. A row that lacks the
    // key counts as 0 and does not disturb the maximum.
    qint64 m = 0;
    for (const Json &k : kayitlar)
        m = std::max(m, tamsayi(k, anahtar, 0));
    return m;
}

// A whole number written as decimal text (the tank fields of a warehouse), else none.
std::optional<qint64> ondalikMetin(const Json &satir, const char *ad)
{
    // An empty field and a text that is not a whole number both give none, which is how
    // GazTankListesi tells a tank from an ordinary warehouse.
    const QString t = metin(satir, ad);
    if (t.isEmpty())
        return std::nullopt;
    return tamsayi(t);
}

// The day this demo process started: the sample batch is dated that day, so that both
// filling reports (their ranges are read by day) show it at once.
QDate demoGunu()
{
    // The static is set on the first call and then stays, so the sample batch keeps one date for
    // as long as the process runs, even past midnight.
    static const QDate gun = QDate::currentDate();
    return gun;
}

// The day of a filling (its end).
QDate dolumGunu(const Json &dolum)
{
    // A filling whose end is missing or not written as yyyy-MM-dd gives an invalid date.
    return QDate::fromString(metin(dolum, "DOLUM_BITIS").left(10), QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// The sample batch: two oxygen cylinders filled on the sample ramp, the first analysed,
// dated the day the demo started. Made once (marked ORNEK), dated again on a later day.
void DemoSunucu::ornekDolumuHazirla()
{
    // Called at the start of the handlers that read or write fillings and analyses, so the sample
    // exists before they look. Repeated calls are harmless: the ORNEK mark is found and at most
    // the times are renewed.
    const QString gun = demoGunu().toString(QStringLiteral("yyyy-MM-dd"));
    for (const Json &d : m_db.kayitlar("dolum"))
        if (tamsayi(d, "ORNEK", 0) == 1) {
            // The stored batch may come from an earlier run of the demo. Just its two times are
            // passed to the update, so its ID stays and the analyses that point to it still belong
            // to it.
            if (dolumGunu(d) != demoGunu())
                m_db.kayitGuncelle("dolum", tamsayi(d, "ID", -1),
                                   Json{{"DOLUM_BASLANGIC", toStd(gun + QStringLiteral(" 08:30:00.000"))},
                                        {"DOLUM_BITIS", toStd(gun + QStringLiteral(" 09:10:00.000"))}});
            return;
        }
    // Kept in a variable because the analysis written below refers to the batch through
    // DOLUM_ISLEM_ID.
    const qint64 id = enBuyuk(m_db.kayitlar("dolum"), "ID") + 1;
    // ORNEK is what the loop above searches for; without it each call would add another sample
    // batch. The numbers in TKK_LIST are keys of cylinder cards, and the analysis below is for the
    // first of them, 20.
    m_db.kayitYaz("dolum", Json{{"ID", id},
                                {"PARTI_NO", "DLM-0001"},
                                {"SERI_NO", "R-01"},
                                {"RAMPA_ID", 1},
                                {"DEPO_NR", 0},
                                {"TKK_LIST", Json::array({20, 28})},
                                {"DOLUM_BASLANGIC", toStd(gun + QStringLiteral(" 08:30:00.000"))},
                                {"DOLUM_BITIS", toStd(gun + QStringLiteral(" 09:10:00.000"))},
                                {"URETILECEK_GAZLAR", Json::array()},
                                {"ORNEK", 1}});
    // TEST_SONUC_JSON is a text that itself holds JSON, not a nested object, and its measurements
    // are texts with a decimal comma.
    m_db.kayitYaz("dolum_analiz",
                  Json{{"ID", enBuyuk(m_db.kayitlar("dolum_analiz"), "ID") + 1},
                       {"GAZ_STOK_ID", 1911},
                       {"TEST_SONUC_JSON", R"({"guid":"ornek-0001","saflik":"99,5","dolumBasinci":"150","sicaklik":"21"})"},
                       {"DOLUM_ISLEM_ID", id},
                       {"TUP_KIMLIK_KART_ID", 20},
                       {"ISLEM_TARIHI", toStd(gun + QStringLiteral(" 09:30:00.000"))},
                       {"ISLEM_SONUCU", 1}});
}

// The slips: per DOCODE the headers and their cylinder lines, in the order stored.
Json DemoSunucu::malTeslimFisleri()
{
    // The map finds the slip of a DOCODE, while sira remembers the order in which the codes first
    // appeared. Walking the map alone would sort them: "B-2" stored before "A-1" would come out
    // after it.
    std::map<std::string, Json> fisler;
    std::vector<std::string> sira;
    // Adds one document to its slip, or leaves it out when it is not a cylinder movement. It fills
    // fisler and sira together, so both must change in the same place.
    auto ekleBelge = [&](const Json &b) {
        const Json baslik = b.value("ORDER_FICHE", Json::object());
        const Json satirlar = b.value("ORDER_DETAILS", Json::array());
        const qint64 tr = tamsayi(baslik, "TRCODE", 0);
        bool tup = false;
        for (const Json &s : satirlar)
            tup = tup || tupVeyaGaz(s);
        // A document counts when at least one line is a cylinder or gas, and when it is either a
        // transfer (TRCODE 25) or has M_TYPE 3. An M_TYPE 3 document with only other goods is left
        // out.
        if (!tup || (tr != 25 && tamsayi(baslik, "M_TYPE", 0) != 3))
            return;
        const std::string kod = toStd(metin(baslik, "DOCODE"));
        // try_emplace leaves an existing slip alone and reports it through yeni. The first
        // document of a DOCODE therefore sets the code, type, customer and day; a second one only
        // adds its lines. The reference f stays valid, as map entries do not move.
        auto [it, yeni] = fisler.try_emplace(kod, Json::object());
        Json &f = it->second;
        if (yeni) {
            sira.push_back(kod);
            f["DOCODE"] = kod;
            f["TRCODE"] = tr;
            f["CARIUNVAN"] = "";
            f["TARIH"] = toStd(gunu(baslik).toString(Qt::ISODate));
            f["DETAYLAR"] = Json::array();
            // The two defaults differ on purpose of the comparison: with -2 on one side and -3 on
            // the other, a customer without LOGICALREF does not match a document without
            // CLIENTREF. CARIUNVAN stays empty when nobody matches.
            for (const Json &c : m_db.kayitlar("cari"))
                if (tamsayi(c, "LOGICALREF", -2) == tamsayi(baslik, "CLIENTREF", -3))
                    f["CARIUNVAN"] = toStd(metin(c, "DEFINITION_"));
        }
        // Each line is copied and given its own document's header values, because once the lines
        // of two documents lie in one slip, the slip's header no longer tells which document a
        // line came from.
        for (Json s : satirlar) {
            s["FICHENO"] = baslik.value("FICHENO", Json(""));
            s["CAPIBLOCK_CREADEDDATE"] = baslik.value("DATE_", Json());
            // Transfers keep their source depot in KAYNAK_DEPO, the other documents in
            // SOURCEINDEX; the line gets it under one name either way, and -1 when the header has
            // none.
            s["SOURCEINDEX"] = tr == 25 ? baslik.value("KAYNAK_DEPO", Json(-1)) : baslik.value("SOURCEINDEX", Json(-1));
            s["DESTINDEX"] = baslik.value("HEDEF_DEPO", Json(-1));
            s["HEADER_TRCODE"] = tr;
            f["DETAYLAR"].push_back(std::move(s));
        }
    };
    // The order matters: if a DOCODE occurs in both modules, the slip's type, customer and day
    // come from the module 3 document, and the lines of module 99 follow its lines.
    for (const Json &b : m_db.belgelerModul(3))
        ekleBelge(b);
    for (const Json &b : m_db.belgelerModul(99))
        ekleBelge(b);
    Json liste = Json::array();
    // Each code in sira was added together with its map entry, so the index finds a slip here and
    // does not create an empty one.
    for (const std::string &k : sira)
        liste.push_back(fisler[k]);
    return liste;
}

// Registers the filling, warehouse, report and slip calls. They share the stored rows and not much
// else: DolumOperasyonu writes the fillings that the two reports read, the ramps and tanks take
// their depot names from the same warehouse rows, and the three slip calls build their answer anew
// from malTeslimFisleri.
void DemoSunucu::dolumRotalariniKur()
{
    // ---- Filling: ramps, batches, tanks ---------------------------------------------------
    // The ramps, each with the name of the depot it stands in.
    ekle("/NivroDolum/DolumRampaListele", "POST", true, [this](const Istek &i) {
        const QString aranan = i.alan(QStringLiteral("aranan")).trimmed();
        const Json depolar = m_db.kayitlar("depo");
        Json liste = Json::array();
        for (Json r : m_db.kayitlar("dolum_rampa")) {
            // An empty search keeps every ramp; otherwise the text must occur in the name or the
            // serial, without regard to case.
            if (!aranan.isEmpty() && !metin(r, "RAMPA_ADI").contains(aranan, Qt::CaseInsensitive)
                && !metin(r, "SERI_NO").contains(aranan, Qt::CaseInsensitive))
                continue;
            // The depot name is added to the answer's copy only, found through DEPO_NR. It stays
            // empty when no depot has that number, and the differing defaults keep a ramp without
            // a depot from matching a depot without NR.
            r["DEPO_ADI"] = "";
            for (const Json &d : depolar)
                if (tamsayi(d, "NR", -2) == tamsayi(r, "DEPO_NR", -3))
                    r["DEPO_ADI"] = d.value("NAME", Json(""));
            liste.push_back(std::move(r));
        }
        return basarili(std::move(liste));
    });
    ekle("/NivroDolum/DolumRampaEkleGuncelle", "POST", true, [this](const Istek &i) {
        std::optional<Json> r = Demo::nesne(i.alan(QStringLiteral("dolum_rampa_json")));
        if (!r)
            return zarf(99, QStringLiteral("dolum_rampa_json okunamadı."));
        // Depot number 0 is valid, so only a missing or negative DEPO_NR is refused.
        if (metin(*r, "ADI").trimmed().isEmpty() || tamsayi(*r, "DEPO_NR", -1) < 0
            || metin(*r, "DOLDURULAN_GAZ_ID_ARRAY").isEmpty())
            return zarf(99, QStringLiteral("Rampa adı, depo ve gazlar gerekli."));
        // A missing or non-positive ID marks a new ramp, which gets the next key; a positive one
        // is kept as sent.
        if (tamsayi(*r, "ID", -1) <= 0)
            (*r)["ID"] = enBuyuk(m_db.kayitlar("dolum_rampa"), "ID") + 1;
        (*r)["RAMPA_ADI"] = (*r)["ADI"];
        // The client sends the name as ADI, but the list reads RAMPA_ADI, so the value is moved
        // there. DEPO_ADI is dropped because DolumRampaListele works it out on each call, and a
        // stored copy would go stale when the depot is renamed.
        r->erase("ADI");
        r->erase("DEPO_ADI");
        m_db.kayitYaz("dolum_rampa", *r);
        return basarili((*r)["ID"]);
    });
    ekle("/NivroDolum/DolumRampaSil", "POST", true, [this](const Istek &i) {
        const auto id = tamsayi(i.alan(QStringLiteral("rampa_id")));
        if (!id || !m_db.kayitSil("dolum_rampa", *id))
            return zarf(99, QStringLiteral("Rampa bulunamadı."));
        return basarili(nullptr);
    });
    // A filled batch is kept (the traceability reads it) and its cylinders turn full.
    ekle("/NivroDolum/DolumOperasyonu", "POST", true, [this](const Istek &i) {
        // Done before the new key is chosen, so that in an empty store the sample batch takes ID 1
        // and the filling sent here gets 2.
        ornekDolumuHazirla();
        const auto rampaId = tamsayi(i.alan(QStringLiteral("rampa_id")));
        const std::optional<Json> gazlar = Demo::jsonAlan(i.alan(QStringLiteral("uretilecek_gazlar")));
        if (!rampaId || !m_db.kayit("dolum_rampa", *rampaId) || !gazlar || !gazlar->is_array())
            return zarf(99, QStringLiteral("rampa_id ve uretilecek_gazlar okunamadı."));
        // All cards are looked up before the first write, so one unknown number refuses the whole
        // batch and no cylinder is changed. Empty parts are skipped: "20,,28" gives two cards.
        std::vector<qint64> kartlar;
        for (const QString &p : i.alan(QStringLiteral("tkk_list")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const auto id = tamsayi(p);
            if (!id || !m_db.kayit("tup_kimlik_karti", *id))
                return zarf(99, QStringLiteral("Tüp kartı bulunamadı: %1").arg(p));
            kartlar.push_back(*id);
        }
        if (kartlar.empty())
            return zarf(99, QStringLiteral("tkk_list boş."));
        // TKK_LIST is stored as whole numbers, not as the text received, because the traceability
        // call looks up integer entries only. A depot number that cannot be read becomes -1.
        Json dolum{{"ID", enBuyuk(m_db.kayitlar("dolum"), "ID") + 1},
                   {"PARTI_NO", toStd(i.alan(QStringLiteral("parti_no")))},
                   {"SERI_NO", toStd(i.alan(QStringLiteral("seri_no")))},
                   {"RAMPA_ID", *rampaId},
                   {"DEPO_NR", tamsayi(i.alan(QStringLiteral("depo_nr"))).value_or(-1)},
                   {"TKK_LIST", Json(kartlar)},
                   {"DOLUM_BASLANGIC", toStd(i.alan(QStringLiteral("dolum_baslangic")))},
                   {"DOLUM_BITIS", toStd(i.alan(QStringLiteral("dolum_bitis")))},
                   {"URETILECEK_GAZLAR", *gazlar}};
        m_db.kayitYaz("dolum", dolum);
        // The amount of the first gas is set on each cylinder of the batch; an empty gas list is
        // accepted and gives 0.
        const double miktar = gazlar->empty() ? 0.0 : Demo::sayi(gazlar->front(), "AMOUNT");
        for (qint64 id : kartlar)
            m_db.kayitGuncelle("tup_kimlik_karti", id,
                               Json{{"HAREKET_DURUM_ID", 12}, {"HAREKET_DURUM_ADI", "Dolum"}, {"HAREKET_MODUL_KODU", "DLM"},
                                    {"SON_GIRIS_GAZ_MIKTAR", miktar}});
        return basarili(dolum["ID"]);
    });
    // The tanks: warehouses whose LONGITUDE is the NR of the depot they stand in and whose
    // LATITUTE the LOGICALREF of a gas item, both whole numbers as text.
    ekle("/NivroDolum/GazTankListesi", "POST", true, [this](const Istek &i) {
        const QString aranan = i.alan(QStringLiteral("aranan")).trimmed();
        // Tanks and the depots they stand in are rows of the same entity, so this one list serves
        // both the outer loop and the name search inside it.
        const Json depolar = m_db.kayitlar("depo");
        Json liste = Json::array();
        for (const Json &t : depolar) {
            const auto bagli = ondalikMetin(t, "LONGITUDE");
            const auto gaz = ondalikMetin(t, "LATITUTE");
            if (!bagli || !gaz)
                continue;
            // Two whole numbers do not yet make a tank: LATITUTE must also name a stored item
            // whose SPECODE is "GAZ". This keeps out a warehouse that merely has round numbers in
            // those fields.
            const std::optional<Json> stok = m_db.kayit("malzeme", *gaz);
            if (!stok || metin(*stok, "SPECODE") != QLatin1String("GAZ"))
                continue;
            if (!aranan.isEmpty() && !metin(t, "NAME").contains(aranan, Qt::CaseInsensitive))
                continue;
            Json satir{{"LOGICALREF", t.value("LOGICALREF", Json(-1))}, {"NR", t.value("NR", Json(-1))},
                       {"NAME", t.value("NAME", Json(""))}, {"BAGLI_DEPO_ADI", ""}, {"BAGLI_DEPO_NUMARASI", *bagli},
                       {"GAZ_CINSI", stok->value("NAME", Json(""))}, {"GAZ_STOK_LOGICALREF", *gaz}};
            // Fills in the name of the depot whose NR the tank gives; if there is none, the tank
            // is still listed, with an empty name.
            for (const Json &d : depolar)
                if (tamsayi(d, "NR", -2) == *bagli)
                    satir["BAGLI_DEPO_ADI"] = d.value("NAME", Json(""));
            liste.push_back(std::move(satir));
        }
        return basarili(std::move(liste));
    });
    ekle("/Tanimlamalar/DepoGetirID", "POST", true, [this](const Istek &i) {
        const auto id = tamsayi(i.alan(QStringLiteral("id")));
        const std::optional<Json> d = id ? m_db.kayit("depo", *id) : std::nullopt;
        if (!d)
            return zarf(99, QStringLiteral("Depo bulunamadı."));
        return basarili(*d);
    });
    // A warehouse saved whole; a new one gets the next LOGICALREF and NR. The next
    // warehouse download brings it.
    ekle("/Tanimlamalar/DepoEkleGuncelle", "POST", true, [this](const Istek &i) {
        std::optional<Json> d = Demo::nesne(i.alan(QStringLiteral("depoJson")));
        if (!d || metin(*d, "NAME").trimmed().isEmpty())
            return zarf(99, QStringLiteral("depoJson (NAME ile) okunamadı."));
        const Json depolar = m_db.kayitlar("depo");
        // A missing or non-positive LOGICALREF means a new warehouse. Otherwise the sent fields
        // are laid over the stored row, so fields the client leaves out keep their values; a
        // positive key with no stored row is saved as sent.
        if (tamsayi(*d, "LOGICALREF", -1) <= 0)
            (*d)["LOGICALREF"] = enBuyuk(depolar, "LOGICALREF") + 1;
        else if (const auto eski = m_db.kayit("depo", tamsayi(*d, "LOGICALREF", -1))) {
            Json birlesik = *eski;
            for (const auto &[k, v] : d->items())
                birlesik[k] = v;
            *d = std::move(birlesik);
        }
        // Comes after the merge, so an existing warehouse keeps its stored NR when the client does
        // not send one. The test is below 0, not 0 or less, because 0 is a valid depot number;
        // with 4 as the highest NR, a new warehouse gets 5.
        if (tamsayi(*d, "NR", -1) < 0)
            (*d)["NR"] = enBuyuk(depolar, "NR") + 1;
        if (!d->contains("FIRMNR"))
            (*d)["FIRMNR"] = 1;
        m_db.kayitYaz("depo", *d);
        return basarili((*d)["LOGICALREF"]);
    });

    // The fillings with their cylinders and analyses: by ids when given, else those of the
    // days from tarih1 to tarih2, searched by batch number or serial.
    ekle("/TupGazRaporlar/DolumIzlenebilirlik", "POST", true, [this](const Istek &i) {
        ornekDolumuHazirla();
        // The id list must be a JSON array even when no ids are wanted: an empty one switches to
        // the search by days. The two dates are required in both cases.
        const std::optional<Json> idler = Demo::jsonAlan(i.alan(QStringLiteral("dolumIslemIdArray")));
        const QDate bas = QDate::fromString(i.alan(QStringLiteral("tarih1")).left(10), QStringLiteral("yyyy-MM-dd"));
        const QDate son = QDate::fromString(i.alan(QStringLiteral("tarih2")).left(10), QStringLiteral("yyyy-MM-dd"));
        if (!idler || !idler->is_array() || !bas.isValid() || !son.isValid())
            return zarf(99, QStringLiteral("tarih1, tarih2 ve dolumIslemIdArray okunamadı."));
        const QString aranan = i.alan(QStringLiteral("aranan")).trimmed();
        const QString numara = i.alan(QStringLiteral("dolumNumarasi")).trimmed();
        const Json analizler = m_db.kayitlar("dolum_analiz");
        Json liste = Json::array();
        for (const Json &d : m_db.kayitlar("dolum")) {
            const qint64 id = tamsayi(d, "ID", -1);
            const QString tarih = metin(d, "DOLUM_BITIS");
            // When ids are given, the days and dolumNumarasi are not looked at; the search text in
            // aranan still applies further down.
            if (!idler->empty()) {
                bool var = false;
                // The type is tested first because get<qint64>() throws on a text. An id sent as
                // "5" therefore matches nothing, while 5 does.
                for (const Json &x : *idler)
                    var = var || (x.is_number_integer() && x.get<qint64>() == id);
                if (!var)
                    continue;
            } else {
                const QDate gun = QDate::fromString(tarih.left(10), QStringLiteral("yyyy-MM-dd"));
                // Both end days belong to the range, so the same day in tarih1 and tarih2 gives
                // that one day. A filling without a readable end is left out.
                if (!gun.isValid() || gun < bas || gun > son)
                    continue;
                if (!numara.isEmpty() && !metin(d, "PARTI_NO").contains(numara, Qt::CaseInsensitive))
                    continue;
            }
            Json hareketler = Json::array();
            // Becomes true through an empty search, the batch number or the serial of one of the
            // cylinders. A hit on one cylinder keeps the whole filling with all its cylinders, so
            // the decision can fall only after the loop.
            bool bulundu = aranan.isEmpty() || metin(d, "PARTI_NO").contains(aranan, Qt::CaseInsensitive);
            for (const Json &k : d.value("TKK_LIST", Json::array())) {
                const std::optional<Json> kart = k.is_number_integer() ? m_db.kayit("tup_kimlik_karti", k.get<qint64>())
                                                                       : std::nullopt;
                // An entry that is not a whole number, or whose card no longer exists, is left out
                // of the movements; the filling itself stays.
                if (!kart)
                    continue;
                bulundu = bulundu || metin(*kart, "SERI_NO").contains(aranan, Qt::CaseInsensitive);
                hareketler.push_back(Json{{"TUP_KIMLIK_KART_ID", k}, {"ISLEM_TARIHI", toStd(tarih)},
                                          {"DOLUM_PARTI_NO", d.value("PARTI_NO", Json(""))},
                                          {"TUP_SERI_NO", kart->value("SERI_NO", Json(""))},
                                          {"TUP_SERI_NO_URETICI", kart->value("SERI_NO_URETICI", Json(""))},
                                          {"TUP_STOK_ADI", kart->value("TUP_STOK_ADI", Json(""))},
                                          {"TUP_SAHIBI", kart->value("TUP_SAHIBI", Json(""))},
                                          {"TUP_SAHIBI_UNVAN", kart->value("TUP_SAHIBI", Json(""))}});
            }
            if (!bulundu)
                continue;
            Json analiz = Json::array();
            // A filling without analyses gets an empty array. The default -2 cannot equal id,
            // which is -1 at the least when a row has no ID.
            for (const Json &a : analizler)
                if (tamsayi(a, "DOLUM_ISLEM_ID", -2) == id)
                    analiz.push_back(a);
            liste.push_back(Json{{"DOLUM_ISLEM", Json{{"ID", id}, {"PARTI_NO", d.value("PARTI_NO", Json(""))},
                                                       {"ISLEM_TARIHI", toStd(tarih)}, {"RAMPA_ID", d.value("RAMPA_ID", Json(-1))},
                                                       {"SERI_NO", d.value("SERI_NO", Json(""))}}},
                                 {"DOLUM_HAREKETLERI", std::move(hareketler)},
                                 {"DOLUM_ANALIZ_DEGERLERI", std::move(analiz)}});
        }
        return basarili(std::move(liste));
    });
    // The analysed cylinders of the fillings of the days from tarih1 to tarih2 (of one ramp
    // unless rampaID is -1), searched by batch number, serial or barcode: one row per
    // analysis row, with the cylinder's kind and serial.
    ekle("/Gaz/GazLabAnalizRaporlari", "POST", true, [this](const Istek &i) {
        ornekDolumuHazirla();
        const QDate bas = QDate::fromString(i.alan(QStringLiteral("tarih1")).left(10), QStringLiteral("yyyy-MM-dd"));
        const QDate son = QDate::fromString(i.alan(QStringLiteral("tarih2")).left(10), QStringLiteral("yyyy-MM-dd"));
        const auto rampa = tamsayi(i.alan(QStringLiteral("rampaID")));
        if (!bas.isValid() || !son.isValid() || !rampa)
            return zarf(99, QStringLiteral("tarih1, tarih2 ve rampaID okunamadı."));
        const QString aranan = i.alan(QStringLiteral("aranan")).trimmed();
        // Must live as long as the loop below, which keeps a pointer to one of its rows.
        const Json dolumlar = m_db.kayitlar("dolum");
        Json liste = Json::array();
        for (const Json &a : m_db.kayitlar("dolum_analiz")) {
            // Stays null when the analysis names no stored filling; such an analysis is left out
            // of the report.
            const Json *dolum = nullptr;
            for (const Json &d : dolumlar)
                if (tamsayi(d, "ID", -2) == tamsayi(a, "DOLUM_ISLEM_ID", -3))
                    dolum = &d;
            const QDate gun = dolum ? dolumGunu(*dolum) : QDate();
            // The null test stands first, so the later conditions read the filling only when there
            // is one. Both end days count, and -1 as the ramp lets fillings of all ramps through.
            if (!dolum || !gun.isValid() || gun < bas || gun > son
                || (*rampa != -1 && tamsayi(*dolum, "RAMPA_ID", -2) != *rampa))
                continue;
            // A missing card does not drop the analysis: k becomes an empty object and the
            // cylinder's columns fall back to empty texts.
            const std::optional<Json> kart = m_db.kayit("tup_kimlik_karti", tamsayi(a, "TUP_KIMLIK_KART_ID", -1));
            const Json k = kart.value_or(Json::object());
            if (!aranan.isEmpty() && !metin(*dolum, "PARTI_NO").contains(aranan, Qt::CaseInsensitive)
                && !metin(k, "SERI_NO").contains(aranan, Qt::CaseInsensitive)
                && !metin(k, "EK_BARKOD").contains(aranan, Qt::CaseInsensitive))
                continue;
            // An analysis without its own time is shown with the end of its filling.
            QString tarih = metin(a, "ISLEM_TARIHI");
            if (tarih.isEmpty())
                tarih = metin(*dolum, "DOLUM_BITIS");
            // TUP_BARKOD carries the card's SERI_NO; EK_BARKOD serves only the search above and is
            // not sent.
            liste.push_back(Json{{"ID", a.value("ID", Json(-1))},
                                 {"ISLEM_TARIHI", toStd(tarih)},
                                 {"TUP_CINSI", k.value("TUP_STOK_ADI", Json(""))},
                                 {"TUP_BARKOD", k.value("SERI_NO", Json(""))},
                                 {"DOLUM_PARTI_NO", dolum->value("PARTI_NO", Json(""))},
                                 {"DOLUM_ISLEM_ID", dolum->value("ID", Json(-1))},
                                 {"TUP_KIMLIK_KART_ID", a.value("TUP_KIMLIK_KART_ID", Json(-1))},
                                 {"TEST_SONUC_JSON", a.value("TEST_SONUC_JSON", Json(""))}});
        }
        return basarili(std::move(liste));
    });
    // An analysis row kept whole; a new one gets the next ID.
    ekle("/Gaz/DolumAnalizEkleGuncelle", "POST", true, [this](const Istek &i) {
        ornekDolumuHazirla();
        std::optional<Json> a = Demo::nesne(i.alan(QStringLiteral("analiz")));
        // An analysis must belong to a stored filling, since GazLabAnalizRaporlari gets its day,
        // ramp and batch number from there and would leave out one without it.
        if (!a || tamsayi(*a, "DOLUM_ISLEM_ID", -1) <= 0 || !m_db.kayit("dolum", tamsayi(*a, "DOLUM_ISLEM_ID", -1)))
            return zarf(99, QStringLiteral("analiz (DOLUM_ISLEM_ID ile) okunamadı."));
        if (tamsayi(*a, "ID", -1) <= 0)
            (*a)["ID"] = enBuyuk(m_db.kayitlar("dolum_analiz"), "ID") + 1;
        m_db.kayitYaz("dolum_analiz", *a);
        return basarili((*a)["ID"]);
    });

    // ---- Goods delivery slips ---------------------------------------------------------------
    ekle("/NivroBelge/MalTeslimFisleriFisBazli", "POST", true, [this](const Istek &i) {
        const QDate bas = QDate::fromString(i.alan(QStringLiteral("tarih1")).left(10), QStringLiteral("yyyy-MM-dd"));
        const QDate son = QDate::fromString(i.alan(QStringLiteral("tarih2")).left(10), QStringLiteral("yyyy-MM-dd"));
        const auto tur = tamsayi(i.alan(QStringLiteral("islemTuru")));
        if (!bas.isValid() || !son.isValid() || !tur)
            return zarf(99, QStringLiteral("tarih1, tarih2 (yyyy-MM-dd) ve islemTuru okunamadı."));
        const QString aranan = i.alan(QStringLiteral("aranan")).trimmed();
        Json liste = Json::array();
        for (Json f : malTeslimFisleri()) {
            // TARIH is empty when the document's day could not be read. Such a slip passes the
            // range test and is listed for any days.
            const QDate gun = QDate::fromString(metin(f, "TARIH"), Qt::ISODate);
            if (gun.isValid() && (gun < bas || gun > son))
                continue;
            // Type 2 keeps only the transfers (TRCODE 25); any other number lists both kinds.
            if (*tur == 2 && tamsayi(f, "TRCODE", 0) != 25)
                continue;
            if (!aranan.isEmpty() && !metin(f, "DOCODE").contains(aranan, Qt::CaseInsensitive)
                && !metin(f, "CARIUNVAN").contains(aranan, Qt::CaseInsensitive))
                continue;
            // The day was needed only for the range test, so it is taken off the copy before the
            // slip is sent.
            f.erase("TARIH");
            liste.push_back(std::move(f));
        }
        return basarili(std::move(liste));
    });
    // A slip's cylinders, each with its gas lines as GAZ_HAREKET_JSON.
    ekle("/NivroBelge/MalTeslimFisDetaylariFisBazliMusteriGirisCikis", "POST", true, [this](const Istek &i) {
        const QString kod = i.alan(QStringLiteral("docode"));
        Json satirlar = Json::array();
        for (const Json &f : malTeslimFisleri()) {
            if (metin(f, "DOCODE") != kod)
                continue;
            // f is const, so this index may only be used on a key that exists; malTeslimFisleri
            // sets DETAYLAR on each slip, even before the first line is added.
            const Json &tum = f["DETAYLAR"];
            for (const Json &s : tum) {
                if (metin(s, "SPECODE") != QLatin1String("TUP"))
                    continue;
                Json gazlar = Json::array();
                // A gas line belongs to the cylinder with the same SPECODE2, the serial. With
                // cylinders "A1" and "A2" and gas lines for each, the row of "A1" lists only the
                // gas marked "A1".
                for (const Json &g : tum)
                    if (metin(g, "SPECODE") == QLatin1String("GAZ") && metin(g, "SPECODE2") == metin(s, "SPECODE2"))
                        gazlar.push_back(Json{{"AMOUNT", g.value("AMOUNT", Json(0.0))},
                                              {"UNIT_NAME", g.value("UNITLINE_NAME", Json(""))},
                                              {"IS_DEFINITION", g.value("STOCK_NAME", Json(""))}});
                Json kart = Json::object();
                // Found by the line's TKK_ID. Without a card, the object stays empty and the extra
                // barcode and last gas amount below take their defaults.
                for (const Json &k : m_db.kayitlar("tup_kimlik_karti"))
                    if (tamsayi(k, "ID", -2) == tamsayi(s, "TKK_ID", -3))
                        kart = k;
                // The cylinder's gases go out as JSON text inside the field, not as a nested
                // array; a cylinder without gas lines gets "[]".
                satirlar.push_back(Json{{"TUP_STOK_ADI", s.value("STOCK_NAME", Json(""))},
                                        {"TUP_STOK_ID", s.value("STOCKREF", Json(-1))},
                                        {"TUP_KIMLIK_KART_ID", s.value("TKK_ID", Json(0))},
                                        {"TUP_SERI", s.value("SPECODE2", Json(""))},
                                        {"TUP_EK_BARKOD", kart.value("EK_BARKOD", Json(""))},
                                        {"TUP_SERI_NO_URETICI", s.value("SERI_NO_URETICI", Json(""))},
                                        {"HAREKET_ADI", s.value("TH_KISA_KOD", Json(""))},
                                        {"HAREKET_DURUM_ID", s.value("TUP_HAREKET_TUR_ID", Json(-1))},
                                        {"SON_GIRIS_GAZ_MIKTAR", kart.value("SON_GIRIS_GAZ_MIKTAR", Json(0.0))},
                                        {"GAZ_HAREKET_JSON", gazlar.dump()}});
            }
        }
        return basarili(std::move(satirlar));
    });
    // The lines to print: every line of the slip's documents.
    ekle("/NivroBelge/MalTeslimFisiWithFisDetay", "POST", true, [this](const Istek &i) {
        const QString kod = i.alan(QStringLiteral("docode"));
        Json satirlar = Json::array();
        for (const Json &f : malTeslimFisleri())
            if (metin(f, "DOCODE") == kod)
                for (Json s : f["DETAYLAR"]) {
                    // These are the five keys malTeslimFisleri put on each line from the
                    // document's header. They serve the grouped slip and are taken off the copy,
                    // so the printed lines do not carry them; a key added there has to be added
                    // here too.
                    for (const char *k : {"CAPIBLOCK_CREADEDDATE", "SOURCEINDEX", "DESTINDEX", "HEADER_TRCODE", "FICHENO"})
                        s.erase(k);
                    satirlar.push_back(std::move(s));
                }
        return basarili(std::move(satirlar));
    });
}
