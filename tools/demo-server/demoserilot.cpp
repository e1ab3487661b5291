// The demo server's serial/lot counting and bulk price update: the ERP's serial/lot
// definitions (the lots of the sample's serial/lot movements and a few serial numbers),
// the counted records of the serial/lot count (kept in the demo file, so a count goes on
// after a restart) and the price-list rows that the price check changes.
#include "demosunucu.h"
#include "demoyanit.h"

#include <QDateTime>
#include <cmath>

namespace {

using Demo::zarf;



// Serial numbers of the demo company (the lots come from its serial/lot movements).
struct SeriNo
{
    // Points at a string literal, so it stays valid for the whole run and nothing has to free it.
    const char *kod;
    // The item's reference; it goes out as ITEMREF, which the item filters of the routes compare
    // with.
    qint64 urun;
};
// Fixed at compile time and never written to the demo file. Each entry is offered as a serial
// number (SLTYPE 2), two for each of the items 1005 and 1006.
constexpr SeriNo kSeriNumaralari[] = {
    {"SN-1005-0001", 1005}, {"SN-1005-0002", 1005}, {"SN-1006-0001", 1006}, {"SN-1006-0002", 1006}};

} // namespace

// The definitions, {CODE, SLTYPE (1 lot, 2 serial), ITEMREF, NAME}: one per code and
// item of the movements, the fixed serial numbers and those added through the bulk add.
Json DemoSunucu::seriLotTanimlari() const
{
    // Built in three steps whose order is the order of the answer: movements, fixed serial
    // numbers, bulk-added codes. Only the first step drops duplicates; the other two append
    // without looking at what is already there.
    Json liste = Json::array();
    // Tells whether the code and item pair is already in the list. Both must be equal, so one code
    // used by two items gives two definitions. It captures the list by reference and so sees the
    // rows pushed during the loop.
    auto var = [&liste](const Json &kod, const Json &urun) {
        for (const Json &t : liste)
            if (t["CODE"] == kod && t["ITEMREF"] == urun)
                return true;
        return false;
    };
    for (const Json &s : m_db.kayitlar("seri_lot")) {
        const Json kod = s.value("SERI_LOT_CODE", Json(""));
        const Json urun = s.value("ITEMREF", Json());
        // A lot usually moves more than once; the first movement of a pair sets its SLTYPE and
        // later ones are skipped. Movements carry no separate name here, so the code serves as
        // NAME too.
        if (!var(kod, urun))
            liste.push_back(Json{{"CODE", kod}, {"SLTYPE", s.value("SLTYPE", Json(1))}, {"ITEMREF", urun}, {"NAME", kod}});
    }
    for (const SeriNo &s : kSeriNumaralari)
        liste.push_back(Json{{"CODE", s.kod}, {"SLTYPE", 2}, {"ITEMREF", s.urun}, {"NAME", s.kod}});
    // Copies just four fields, so the row's own LOGICALREF stays out of the answer and these
    // definitions look like those of the other two sources.
    for (const Json &t : m_db.kayitlar("seri_lot_tanim"))
        liste.push_back(Json{{"CODE", t.value("CODE", Json(""))},
                             {"SLTYPE", t.value("SLTYPE", Json(1))},
                             {"ITEMREF", t.value("ITEMREF", Json())},
                             {"NAME", t.value("NAME", Json(""))}});
    return liste;
}

// Registers the handlers on this server. They capture `this` and read the records when a request
// comes, so the object must outlive its routes.
void DemoSunucu::seriLotRotalariniKur()
{
    // Builds the list anew at each call instead of keeping a copy, so a code saved by
    // SeriLotEkleGuncelle is found by the next search, duplicate check or count.
    auto tanimlar = [this] { return seriLotTanimlari(); };
    // Gives the name of the warehouse with this number, or nullopt when there is none; the count
    // route uses that to refuse an unknown warehouse.
    auto depoAdi = [this](qint64 nr) -> std::optional<QString> {
        for (const Json &d : m_db.kayitlar("depo"))
            if (Demo::tamsayiAlan(d, "NR") == nr)
                return Demo::metin(d, "NAME");
        return std::nullopt;
    };

    // Searches the definitions by a part of the code, ignoring case. An empty `aranan` is
    // contained in every code and so filters nothing. A missing or unreadable urunID or slType
    // becomes -1, which switches that filter off rather than failing the request.
    ekle("/malzeme/SeriLotAraHamKayitlar", "POST", true, [tanimlar](const Istek &i) {
        const QString aranan = i.alan(QStringLiteral("aranan")).trimmed();
        const qint64 urun = Demo::tamsayi(i.alan(QStringLiteral("urunID"))).value_or(-1);
        const qint64 tur = Demo::tamsayi(i.alan(QStringLiteral("slType"))).value_or(-1);
        Json liste = Json::array();
        for (const Json &t : tanimlar())
            if (Demo::metin(t, "CODE").contains(aranan, Qt::CaseInsensitive) &&
                (urun == -1 || Demo::tamsayiAlan(t, "ITEMREF") == urun) && (tur == -1 || Demo::tamsayiAlan(t, "SLTYPE") == tur))
                liste.push_back(t);
        return zarf(1, QString(), std::move(liste));
    });

    // The serial/lot entries of an item that came in: in one warehouse (`depoNr`, -1 every
    // one), of the given variants (`varyant_id_list`, a JSON list; empty: all), each with
    // what went out, its expiry date and the item's name.
    ekle("/Malzeme/GirenSeriLotHareketleri", "POST", true, [this](const Istek &i) {
        const auto urun = Demo::tamsayi(i.alan(QStringLiteral("stok_id")));
        const qint64 depo = Demo::tamsayi(i.alan(QStringLiteral("depoNr"))).value_or(-1);
        const std::optional<Json> varyantlar = Demo::jsonAlan(i.alan(QStringLiteral("varyant_id_list")));
        if (!urun)
            return zarf(99, QStringLiteral("stok_id bir tamsayı olmalı."));
        if (!varyantlar || !varyantlar->is_array())
            return zarf(99, QStringLiteral("varyant_id_list bir JSON listesi olmalı."));
        // An unknown item is no error here: its movements, if there are any, are still listed,
        // with an empty STOCK_NAME.
        const auto malzeme = m_db.kayit("malzeme", *urun);
        Json liste = Json::array();
        // Taken by value on purpose: the row gets extra fields below and is then moved into the
        // answer.
        for (Json s : m_db.kayitlar("seri_lot")) {
            // A movement without DEPO_NR counts as being in warehouse 0, so it shows up for depoNr
            // 0 or -1 only.
            if (Demo::tamsayiAlan(s, "ITEMREF") != urun || (depo != -1 && Demo::tamsayi(s, "DEPO_NR", 0) != depo))
                continue;
            if (!varyantlar->empty()) {
                bool uyar = false;
                // A movement without VARIANTREF counts as variant 0: the list [0, 12] keeps it,
                // [12] drops it. Entries that are not integers match nothing, so a list made only
                // of such entries gives an empty answer, unlike an empty list.
                for (const Json &v : *varyantlar)
                    uyar = uyar || (v.is_number_integer() && v == s.value("VARIANTREF", Json(0)));
                if (!uyar)
                    continue;
            }
            // Rows without an outgoing quantity get 0.0, so the caller finds the field in each
            // row.
            if (!s.contains("CIKAN_MIKTAR"))
                s["CIKAN_MIKTAR"] = 0.0;
            s["STOCK_NAME"] = malzeme ? malzeme->value("NAME", Json("")) : Json("");
            liste.push_back(std::move(s));
        }
        return zarf(1, QString(), std::move(liste));
    });

    // A new serial number or lot code for an item: a code the item has already answers
    // its message in SonucJSON (what the bulk add lists).
    ekle("/Malzeme/SeriLotEkleGuncelle", "POST", true, [this, tanimlar](const Istek &i) {
        const std::optional<Json> kayit = Demo::nesne(i.alan(QStringLiteral("seriLotJson")));
        if (!kayit)
            return zarf(99, QStringLiteral("seriLotJson okunamadı: bir seri/lot kaydı bekleniyordu."),
                        Json("seriLotJson okunamadı."));
        const auto urun = Demo::tamsayiAlan(*kayit, "ITEMREF");
        const auto tur = Demo::tamsayiAlan(*kayit, "SLTYPE");
        const auto kodIt = kayit->find("CODE");
        // The order of the tests matters: `tur` and `kodIt` are dereferenced only after they are
        // known to hold something.
        if (!urun || !tur || (*tur != 1 && *tur != 2) || kodIt == kayit->end() || !kodIt->is_string())
            return zarf(99, QStringLiteral("ITEMREF, SLTYPE (1 ya da 2) ve CODE geçerli olmalı."),
                        Json("ITEMREF, SLTYPE ve CODE geçerli olmalı."));
        const QString kod = QString::fromStdString(kodIt->get<std::string>());
        // Trimming serves this test only; the code is compared and stored as it was sent, with any
        // spaces around it.
        if (kod.trimmed().isEmpty())
            return zarf(2, QStringLiteral("Boş kod tanımlanamaz."), Json("Boş kod tanımlanamaz."));
        // Checks against the definitions of all three sources, with case counting: "ab1" may be
        // added beside "AB1", and the same code may be added for another item.
        for (const Json &t : tanimlar())
            if (Demo::tamsayiAlan(t, "ITEMREF") == urun && Demo::metin(t, "CODE") == kod) {
                const QString mesaj = QStringLiteral("%1 kodu bu ürün için zaten tanımlı.").arg(kod);
                return zarf(2, mesaj, Json(toStd(mesaj)));
            }
        // The next number is the highest stored one plus one: with 1, 2 and 5 stored the new row
        // gets 6, and with none it gets 1.
        qint64 id = 0;
        for (const Json &t : m_db.kayitlar("seri_lot_tanim"))
            id = std::max(id, Demo::tamsayiAlan(t, "LOGICALREF").value_or(0));
        Json satir = Json::object();
        satir["LOGICALREF"] = id + 1;
        satir["ITEMREF"] = *urun;
        satir["SLTYPE"] = *tur;
        satir["CODE"] = toStd(kod);
        satir["NAME"] = kayit->value("NAME", Json(""));
        m_db.kayitYaz("seri_lot_tanim", satir);
        return zarf(1, QStringLiteral("Seri/lot tanımlandı."));
    });

    // Lists the counted records. Unlike the definition search, `aranan` must be the whole code,
    // though case is ignored; left empty, it matches each record. For depoId and slType -1 means
    // no filter.
    ekle("/Malzeme/SayilanSeriNumaralar", "POST", true, [this](const Istek &i) {
        const QString aranan = i.alan(QStringLiteral("aranan")).trimmed();
        const qint64 depo = Demo::tamsayi(i.alan(QStringLiteral("depoId"))).value_or(-1);
        const qint64 tur = Demo::tamsayi(i.alan(QStringLiteral("slType"))).value_or(-1);
        Json liste = Json::array();
        for (const Json &k : m_db.kayitlar("seri_lot_sayim"))
            if ((aranan.isEmpty() || Demo::metin(k, "SERI_LOT_CODE").compare(aranan, Qt::CaseInsensitive) == 0) &&
                (depo == -1 || Demo::tamsayiAlan(k, "AMBAR_NO") == depo) && (tur == -1 || Demo::tamsayiAlan(k, "SLTYPE") == tur))
                liste.push_back(k);
        return zarf(1, QString(), std::move(liste));
    });

    // Saves one counted record, new or existing. Everything is checked before the single write at
    // the end, so a refused request leaves the stored counts as they were.
    ekle("/Malzeme/SeriLotSayimEkleGuncelle", "POST", true, [this, tanimlar, depoAdi](const Istek &i) {
        // With exceptions turned off, bad JSON gives a discarded value; that is not an object, so
        // the next test catches it.
        const Json kayit = Json::parse(toStd(i.alan(QStringLiteral("sayimJSON"))), nullptr, false);
        if (!kayit.is_object())
            return zarf(99, QStringLiteral("sayimJSON okunamadı: bir sayım kaydı bekleniyordu."));
        const QString kod = Demo::metin(kayit, "SERI_LOT_CODE").trimmed();
        const auto ambar = Demo::tamsayiAlan(kayit, "AMBAR_NO");
        const auto urunRef = Demo::tamsayiAlan(kayit, "URUN_ID");
        auto miktarIt = kayit.find("MIKTAR");
        if (kod.isEmpty() || !ambar || !urunRef || miktarIt == kayit.end() || !miktarIt->is_number() ||
            !std::isfinite(miktarIt->get<double>()))
            return zarf(99, QStringLiteral("SERI_LOT_CODE, AMBAR_NO, URUN_ID ve MIKTAR geçerli olmalı."));
        const std::optional<QString> depo = depoAdi(*ambar);
        if (!depo)
            return zarf(99, QStringLiteral("Depo bulunamadı."));
        const auto urun = m_db.kayit("malzeme", *urunRef);
        if (!urun)
            return zarf(99, QStringLiteral("Malzeme bulunamadı."));
        // A code of the ERP's definitions is real; any other is counted as a temporary one
        // of the type the user gave.
        Json tanim;
        for (const Json &t : tanimlar())
            if (Demo::metin(t, "CODE").compare(kod, Qt::CaseInsensitive) == 0)
                tanim = t;
        const auto sanalTur = Demo::tamsayiAlan(kayit, "SANAL_SERI_LOT_SLTYPE");
        // A type sent in SANAL_SERI_LOT_SLTYPE takes precedence over a matching definition: a code
        // defined as a lot but sent with 2 is stored as SLTYPE 2 with GERCEK 0. Without the field
        // a known code takes its definition's type, and an unknown one becomes a lot.
        const bool gercek = tanim.is_object() && !sanalTur;
        const qint64 tur = gercek ? Demo::tamsayiAlan(tanim, "SLTYPE").value_or(1) : sanalTur.value_or(1);
        if (tur != 1 && tur != 2)
            return zarf(99, QStringLiteral("SANAL_SERI_LOT_SLTYPE 1 (lot) ya da 2 (seri) olmalı."));

        qint64 id = 0;
        // The ID chooses between changing and adding. A number must belong to a stored record,
        // which keeps it; the text "-1" asks for a new one.
        if (const auto mevcut = Demo::tamsayiAlan(kayit, "ID")) {
            if (!m_db.kayit("seri_lot_sayim", *mevcut))
                return zarf(99, QStringLiteral("Güncellenecek sayım kaydı bulunamadı."));
            id = *mevcut;
        } else if (Demo::metin(kayit, "ID") == QLatin1String("-1")) {
            // Highest number plus one: after 3 and 7 comes 8. If record 7 is deleted first, 7 is
            // given out again, so a number is unique only among the records stored now.
            for (const Json &k : m_db.kayitlar("seri_lot_sayim"))
                id = std::max(id, Demo::tamsayiAlan(k, "ID").value_or(0));
            ++id;
        } else {
            return zarf(99, QStringLiteral("ID \"-1\" ya da bir kayıt numarası olmalı."));
        }
        // The names of item and warehouse are copied into the row, as the listing route returns
        // records as stored and looks nothing up.
        Json satir = Json::object();
        satir["ID"] = id;
        satir["SERI_LOT_CODE"] = toStd(kod);
        satir["URUN_ID"] = *urunRef;
        satir["URUN_ADI"] = toStd(Demo::metin(*urun, "NAME"));
        satir["AMBAR_NO"] = *ambar;
        satir["DEPO_ADI"] = toStd(*depo);
        satir["MIKTAR"] = miktarIt->get<double>();
        satir["SLTYPE"] = tur;
        satir["GERCEK"] = gercek ? 1 : 0;
        // A TARIH sent by the client is kept as it is; otherwise the server's local time is used,
        // with milliseconds.
        satir["TARIH"] = kayit.value("TARIH", Json(toStd(QDateTime::currentDateTime().toString(Qt::ISODateWithMs))));
        satir["CLIENT_ID"] = i.kullanici;
        m_db.kayitYaz("seri_lot_sayim", satir);
        return zarf(1, QStringLiteral("Sayım kaydedildi."));
    });

    ekle("/Malzeme/SeriNoSayimSil", "POST", true, [this](const Istek &i) {
        const auto id = Demo::tamsayi(i.alan(QStringLiteral("id")));
        if (!id)
            return zarf(99, QStringLiteral("id bir tamsayı olmalı."));
        if (!m_db.kayitSil("seri_lot_sayim", *id))
            return zarf(99, QStringLiteral("Sayım kaydı bulunamadı."));
        return zarf(1, QStringLiteral("Sayım kaydı silindi."));
    });

    // The price-list rows as the price check sends them: every row must name a stored
    // row and carry a price, else none is changed.
    ekle("/Malzeme/TopluFiyatGuncelle", "POST", true, [this](const Istek &i) {
        const Json fiyatlar = Json::parse(toStd(i.alan(QStringLiteral("fiyatlar"))), nullptr, false);
        if (!fiyatlar.is_array() || fiyatlar.empty())
            return zarf(99, QStringLiteral("fiyatlar okunamadı: fiyat satırları bekleniyordu."));
        // The checked changes are gathered here first. A bad row, even the last one, returns
        // before anything is written.
        std::vector<std::pair<qint64, double>> degisenler;
        for (const Json &f : fiyatlar) {
            // For an element that is no object both lookups give "nothing found", so the test
            // below refuses it without reading a field. A price of 0 is accepted, a negative one
            // is not.
            const auto ref = f.is_object() ? Demo::tamsayiAlan(f, "LOGICALREF") : std::nullopt;
            auto fiyat = f.is_object() ? f.find("PRICE") : f.end();
            if (!ref || fiyat == f.end() || !fiyat->is_number() || !std::isfinite(fiyat->get<double>()) ||
                fiyat->get<double>() < 0)
                return zarf(99, QStringLiteral("Her satırın LOGICALREF ve geçerli bir PRICE değeri olmalı."));
            if (!m_db.kayit("fiyat", *ref))
                return zarf(99, QStringLiteral("Fiyat satırı bulunamadı: %1").arg(*ref));
            degisenler.emplace_back(*ref, fiyat->get<double>());
        }
        // Reached only when each row has passed. Rows are applied in the order sent, so if a
        // LOGICALREF comes twice the later price stays.
        m_db.islem([&] {
            for (const auto &[ref, fiyat] : degisenler)
                m_db.kayitGuncelle("fiyat", ref, Json{{"PRICE", fiyat}});
        });
        // Counts the rows sent, not the distinct records: two rows for one LOGICALREF are reported
        // as 2.
        return zarf(1, QStringLiteral("%1 fiyat satırı güncellendi.").arg(degisenler.size()));
    });
}
