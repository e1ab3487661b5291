// The document page: a sales or purchase document filled into its design.
#include "btyazici.h"
#include "btyazicitasarim.h"
#include "btyaziciozel.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/static.h"
#include "models/line_details.h"
#include "models/m_clcard.h"
#include "models/m_currency_type.h"
#include "models/m_firma.h"
#include "models/m_sabit_model.h"

#include <QDebug>
#include <algorithm>
#include <map>

namespace {

using T = BtYaziciTasarim;

// The first row of a filtered read; an empty map when there is none or it fails.
Json ilkSatir(const BaseRepository &depo, Json entity)
{
    // With one row taken, a filter that several rows match gives the first the repository returns.
    // The read's error is dropped here, so callers can't tell a failed read from a missing record.
    BaseRepository::GetAllArgs a;
    a.entity = std::move(entity);
    a.take = 1;
    const DbResult<Rows> r = depo.getAll(a);
    return r && !r->empty() ? r->front() : Json::object();
}

// The first entry of a list whose key holds the value (numbers compared as numbers, so
// a reference stored as 12.0 or "12" finds 12); an empty map when none.
Json ilkEslesen(const Json &liste, const char *key, const Json &deger)
{
    // The wanted value is read as a number once. When it is no number (null included), the loop
    // compares the raw values instead, and because a null in the list is passed over there, a null
    // reference finds nothing.
    const std::optional<double> aranan = QevAlan::ondalikMetinDahil(deger);
    // Anything but an array, such as a null list, falls through to the empty map, so callers can
    // read columns from the result without checking it.
    if (liste.is_array())
        for (const Json &e : liste) {
            // An entry whose value is no number gives an empty optional, which never equals a
            // filled `aranan`, so mixed lists are harmless.
            const Json &v = QevAlan::deger(e, key);
            if (aranan ? QevAlan::ondalikMetinDahil(v) == aranan : (!v.is_null() && v == deger))
                return e;
        }
    return Json::object();
}

// The item rows of the lines' items (one per unit), by item, in stored order: the
// columns the unit conversions read, a few hundred items to a statement.
std::map<qint64, Rows> stokBirimleri(const BaseRepository &stoklar, const std::vector<M_ORDER_LINE> &satirlar)
{
    // A line without an item reference asks for -1; `belge` uses the same -1 when it looks up the
    // item of such a line.
    std::vector<qint64> refler;
    for (const M_ORDER_LINE &s : satirlar)
        refler.push_back(s.getInt("STOCKREF").value_or(-1));
    // Sorting has to come first, as `std::unique` only drops neighbours. Were an item left in
    // twice, it could fall into two batches, its rows would be collected twice, and the page would
    // show each unit conversion double.
    std::sort(refler.begin(), refler.end());
    refler.erase(std::unique(refler.begin(), refler.end()), refler.end());
    std::map<qint64, Rows> birimler;
    // Limits the placeholders of one statement. 1200 different items run as three statements of
    // 500, 500 and 200, the last size coming from the `std::min` below.
    constexpr size_t kParca = 500;
    for (size_t i = 0; i < refler.size(); i += kParca) {
        const size_t n = std::min(kParca, refler.size() - i);
        // The text already holds the first placeholder. The loop condition makes sure a batch has
        // at least one item, so the `IN` list is never empty.
        std::string sql = "SELECT LOGICALREF, NAME2, NAME3, UNIT_BARCODE, UNITLINEREF, ITEMUNIT_CONVFACT1, "
                          "ITEMUNIT_CONVFACT2, UNITLINE_NAME FROM VW_ITEMS WHERE LOGICALREF IN (?";
        DbParams params{Json(refler[i])};
        // Starts at 1 because `refler[i]` is already bound. Placeholders and parameters must grow
        // together, one of each per step.
        for (size_t k = 1; k < n; ++k) {
            sql += ", ?";
            params.emplace_back(refler[i + k]);
        }
        sql += ")";
        const DbResult<Rows> rows = stoklar.execRawQuerySelect(sql, params);
        // A failed batch costs only its own items: they get no entry in the map, and `belge` then
        // prints their lines with the line's own barcode and without second names or unit
        // conversions.
        if (!rows) {
            qWarning().noquote() << "Ürün birimleri okunamadı:" << rows.error();
            continue;
        }
        // Rows are grouped by the reference they carry, not by their place in the batch, so an
        // item with three units ends up with three rows under one key.
        for (const Json &r : *rows)
            birimler[QevAlan::tamSayi(r, "LOGICALREF").value_or(-1)].push_back(r);
    }
    return birimler;
}

} // namespace

// Works as one sequence: read the records, pick and cut the design, then fill it in three passes
// (header, each line, totals). The passes must keep this order, since the totals need what the
// line loop adds up. The arguments are taken by value because the coroutine suspends at its
// `co_await`s and still needs them afterwards.
QCoro::Task<std::optional<QString>> BtYazici::belge(qint64 id, qint64 islemTuru, std::optional<double> eskiBakiye,
                                                    std::optional<Json> fis,
                                                    std::optional<std::vector<Json>> fisDetaylari, qint64 tasarimId,
                                                    std::optional<double> yeniBakiye)
{
    // 1. Header.
    Json baslik;
    // Stays an empty map for a document that is handed in, so the four `GENEXP` notes further down
    // have no source then, even if the given header has such columns.
    Json kayitliBaslik = Json::object();
    if (id < 1) {
        if (!fis || !fis->is_object())
            co_return QString();
        // A handed-in header is used as it comes; the deciphering below is for the stored row
        // only.
        baslik = *fis;
    } else {
        // Two reads of the same key: this row supplies the customer, number and reference columns,
        // the one from `fisler` the general notes. Both must be found, or no page is built.
        baslik = ilkSatir(d->basliklar, Json{{"PK_ID", id}});
        kayitliBaslik = ilkSatir(d->fisler, Json{{"PK_ID", id}});
        if (baslik.empty() || kayitliBaslik.empty()) {
            qWarning() << "Yazdırılacak belge bulunamadı:" << id;
            co_return std::nullopt;
        }
        // Changes `baslik` in place, so it has to stay ahead of the first use of a customer field.
        T::sifreCoz(baslik, T::basliktakiCariAlanlari());
    }

    // 2. Warehouses, payment plans, shipping address, lines and totals, designs.
    BaseRepository::GetAllArgs hepsi;
    hepsi.takeDahil = false;
    // A failed read counts as no warehouses: the names stay empty and the page is still built.
    const Rows depolar = d->depolar.getAll(hepsi).valueOr({});
    auto sabitIs = d->sabitler.sabitleriGetir();
    const M_SABIT_MODEL sabitler = co_await std::move(sabitIs);
    // A header without a shipping reference searches for -1. When no row is found, the address
    // fields below are read from an empty map.
    const Json sevkAdresi = ilkSatir(
        d->sevkAdresleri, Json{{"LOGICALREF", QevAlan::tamSayiMetinDahil(baslik, "SHIPINFOREF").value_or(-1)}});

    BllSiparisDetay::ListeleArgs la;
    // The lines are moved out here, so `fisDetaylari` must not be read after this point.
    la.fisDetaylari = std::move(fisDetaylari);
    // Bound to the `?` of the filter. For a document that is not stored the id is below 1 and the
    // lines come from `fisDetaylari`.
    la.params = {Json(id)};
    auto detayIs = d->detaylar.detayListele("ORDFICHEREF=?", 8, std::move(la));
    const DbResult<LINE_DETAILS> toplamlar = co_await std::move(detayIs);
    // Unlike a missing warehouse or address, missing lines stop the page, because the line block
    // and all the totals come from this result.
    if (!toplamlar) {
        qWarning().noquote() << "Belgenin satırları okunamadı:" << toplamlar.error();
        co_return std::nullopt;
    }
    // Two outcomes must be kept apart: no value means the designs could not be read and ends the
    // run, while an empty list is a normal case that leads to the built-in design.
    const std::optional<std::vector<Json>> tasarimlar = T::tasarimlar(d->tasarimlar);
    if (!tasarimlar)
        co_return std::nullopt;

    // 3. Design.
    const qint64 trCode = QevAlan::tamSayiMetinDahil(baslik, "TRCODE").value_or(1);
    // Only code 25 in module 4 is a transfer. It decides both which setting is read and which
    // built-in template stands in. A missing code is no transfer.
    const bool transfer = islemTuru == 4 && QevAlan::tamSayiMetinDahil(baslik, "TRCODE") == 25;
    std::optional<Json> tasarim;
    if (!tasarimlar->empty()) {
        // Order of choice: the design the user picked, then the one set for the module, then the
        // built-in. A picked id that is not in the list goes straight to the built-in, not to the
        // module's setting.
        if (tasarimId > 0) {
            tasarim = T::idIle(*tasarimlar, tasarimId);
        } else {
            // Stays null for a module outside 1 to 4, which then takes the first design of the
            // list. Module 2, for example, looks up the id held by `PRINT_DESIGN_FT`.
            const char *ayar = nullptr;
            switch (islemTuru) {
            case 1: ayar = "PRINT_DESIGN_SFT"; break;
            case 2: ayar = "PRINT_DESIGN_FT"; break;
            case 3: ayar = "PRINT_DESIGN_IT"; break;
            case 4: ayar = transfer ? "PRINT_DESIGN_DT" : "PRINT_DESIGN_TT"; break;
            default: break;
            }
            tasarim = ayar ? T::idIle(*tasarimlar, T::ayarliTasarim(ayar)) : std::optional<Json>(tasarimlar->front());
        }
    }
    if (!tasarim)
        tasarim = T::yerlesik(transfer ? QStringLiteral("tasarim.depo-transfer") : QStringLiteral("tasarim.belge"));
    if (!tasarim)
        co_return std::nullopt;
    // Asks for the three parts of a document design; the indexes 0 and 1 below rely on that.
    // `parca` must live as long as `oz`, which refers into it.
    const std::optional<T::Parcalar> parca = T::ayir(*tasarim, 3, true);
    if (!parca)
        co_return std::nullopt;
    const Json &oz = parca->ozellikler;
    const int en = parca->genislik;
    // `sayfa` is a working copy that each pass rewrites, whereas the line template stays untouched
    // so that every line starts from the same text.
    QString sayfa = parca->parcalar[0];
    const QString satirSablonu = parca->parcalar[1];

    // Reads a column and folds its Turkish letters in one step. Fields that go through `T::metin`
    // directly keep their letters on the text printer too.
    const auto katla = [](const Json &map, const char *key) { return turkishToEnglish(QevAlan::deger(map, key)); };

    // 4. and 5. Warehouses and payment plan.
    QString kaynakDepo, hedefDepo;
    // Both columns must be present; a header with only one of them leaves both names empty.
    if (QevAlan::bul(baslik, "SOURCEINDEX") && QevAlan::bul(baslik, "DESTINDEX")) {
        // Warehouses are matched by their `NR`, not by a record reference. An index stored as "2"
        // finds the warehouse numbered 2.
        kaynakDepo = T::metin(ilkEslesen(Json(depolar), "NR", QevAlan::deger(baslik, "SOURCEINDEX")), "NAME");
        hedefDepo = T::metin(ilkEslesen(Json(depolar), "NR", QevAlan::deger(baslik, "DESTINDEX")), "NAME");
    }
    const Json odemePlani =
        ilkEslesen(sabitler.odemePlanlari.value_or(Json::array()), "LOGICALREF", QevAlan::deger(baslik, "PAYDEFREF"));

    // 6. Header tokens.
    const QSet<QString> sayfaAdlari = T::Dolgu::adaylar(sayfa);
    // Shares the field attributes and width with the line and totals fillers, so one JSON object
    // in the design lays out all three passes.
    T::Dolgu bas(oz, en, sayfaAdlari);
    const Json firma = Static::firma().writeJson();
    const Json &firmaBilgi = QevAlan::sistemAyari("FIRMA_BILGILERI");
    // The clock is read once, so that date and time belong together even when the page is built
    // across midnight.
    const QDateTime simdiki = simdi();
    // The second column is used only when the first is null or absent; an empty text in the first
    // one counts as a value and is printed.
    const auto cariAlan = [&baslik](const char *a, const char *b) {
        return QevAlan::deger(baslik, a).is_null() ? QevAlan::deger(baslik, b) : QevAlan::deger(baslik, a);
    };
    // Code 3 is the only one with this label. The empty text for the others still matters: it
    // removes the name from the page, where an unknown name would stay visible.
    bas.ekle("IadeBilgi", turkishToEnglish(trCode == 3 ? QString::fromUtf8("İade") : QString()));
    bas.ekle("BelgeTur", turkishToEnglish(getBelgeTur(QevAlan::deger(baslik, "ACCEPTEINV"))));
    bas.ekle("BelgeTurAdi", turkishToEnglish(getBelgeTurAdi(trCode, islemTuru)));
    bas.ekle("FirmaBaslik", katla(firma, "NAME"));
    bas.ekle("FirmaAdres", katla(firma, "ADDRESS"));
    bas.ekle("FirmaVd", katla(firma, "TAXOFF"));
    bas.ekle("FirmaVn", katla(firma, "TAXNR"));
    bas.ekle("Tarih", simdiki.toString(QStringLiteral("dd.MM.yyyy")));
    bas.ekle("Saat", simdiki.toString(QStringLiteral("HH:mm")));
    // Added with empty text so that a template using these two names shows nothing in their place.
    bas.ekle("Tarih1", QString());
    bas.ekle("Saat1", QString());
    bas.ekle("FisNo", T::metin(baslik, "FICHENO"));
    bas.ekle("BelgeNo", T::metin(baslik, "DOCODE"));
    bas.ekle("GenelAciklama1", T::metin(kayitliBaslik, "GENEXP1"));
    bas.ekle("GenelAciklama2", T::metin(kayitliBaslik, "GENEXP2"));
    bas.ekle("GenelAciklama3", T::metin(kayitliBaslik, "GENEXP3"));
    bas.ekle("GenelAciklama4", T::metin(kayitliBaslik, "GENEXP4"));
    bas.ekle("CariBaslik", turkishToEnglish(cariAlan("CLCARD_DEFINITION", "DEFINITION_")));
    bas.ekle("CariBaslik2", turkishToEnglish(cariAlan("CLCARD_DEFINITION2", "DEFINITION2")));
    bas.ekle("CariKodu", T::metin(baslik, "CARI_KODU"));
    bas.ekle("Adres1", katla(baslik, "ADDR1"));
    bas.ekle("Adres2", katla(baslik, "ADDR2"));
    bas.ekle("Tel1", T::metin(baslik, "TELNRS1"));
    bas.ekle("Tel2", T::metin(baslik, "TELNRS2"));
    bas.ekle("Ilce", T::metin(baslik, "TOWN"));
    bas.ekle("Sehir", T::metin(baslik, "CITY"));
    bas.ekle("KaynakDepo", kaynakDepo);
    bas.ekle("HedefDepo", hedefDepo);
    bas.ekle("OdemePlani", katla(odemePlani, "DEFINITION_"));
    bas.ekle("SevkAdres1", katla(sevkAdresi, "ADDR1"));
    bas.ekle("SevkAdres2", katla(sevkAdresi, "ADDR2"));
    bas.ekle("SevkTel1", T::metin(sevkAdresi, "TELNRS1"));
    bas.ekle("SevkTel2", T::metin(sevkAdresi, "TELNRS2"));
    bas.ekle("SevkSehir", T::metin(sevkAdresi, "CITY"));
    // Pairs of template name and address column. The left text must match what the templates write
    // between '#' signs, so changing one leaves that place unfilled in designs already in use.
    static const std::pair<const char *, const char *> sevkAlanlari[] = {
        {"SevAdresKodu", "CODE"},         {"SevkAdresAdi", "NAME"},
        {"SevkAdresBaslik", "TITLE"},     {"SevkAdresPostaKodu", "POSTCODE"},
        {"SevkAdresVergiDairesi", "TAXOFFICE"}, {"SevkAdresVergiNumarasi", "TAXNR"},
        {"SevkAdresIlce", "TOWN"},        {"SevkAdresSemt", "DISTRICT"},
        {"SevkAdresEmailAddr", "EMAILADDR"}, {"SevkAdresFaxNo", "FAXNR"},
    };
    for (const auto &[ad, sutun] : sevkAlanlari)
        bas.ekle(ad, T::metin(sevkAdresi, sutun));
    bas.ekle("Fax", T::metin(baslik, "FAXNR"));
    bas.ekle("VergiDairesi", katla(baslik, "TAXOFFICE"));
    bas.ekle("VergiNumarasi", T::metin(baslik, "TAXNR"));
    bas.ekle("Tckimlik", T::metin(baslik, "TCKNO"));
    bas.ekle("Eposta", T::metin(baslik, "EMAILADDR"));
    bas.ekle("FirmaEposta", T::metin(firmaBilgi, "FIRMA_EPOSTA"));
    bas.ekle("FirmaTelefon", T::metin(firmaBilgi, "FIRMA_TEL"));
    bas.ekle("FirmaIbanBilgi", T::metin(firmaBilgi, "FIRMA_IBAN_BILGI"));
    bas.ekle("FirmaWebAdres", T::metin(firmaBilgi, "FIRMA_WEB_ADRES"));
    bas.ekle("FirmaLogo", T::metin(firmaBilgi, "FIRMA_LOGO"), true);

    // Runs before the lines go in, so it works on the page frame alone. "#kalemler#" and the
    // totals are not among its names and therefore survive for the later steps.
    sayfa = bas.uygula(sayfa);

    // 7. Lines.
    const QSet<QString> satirAdlari = T::Dolgu::adaylar(satirSablonu);
    const QString sunucu = T::metin(d->localStorage.storageServisBilgisiGetirMapped().value_or(Json::object()), "Adres");
    // Loads the units of all items up front, so the loop needs no query per line.
    const std::map<qint64, Rows> stokSatirlari = stokBirimleri(d->stoklar, toplamlar->DETAYLAR);
    QString blok;
    double miktarToplam = 0, agirlik = 0;
    // Keeps the rate of the last line after the loop, where it becomes the rate for the document
    // totals. It is overwritten even by a 0: rates of 32.5 and then 0 leave 0.
    double sonKur = 0;
    for (const M_ORDER_LINE &kayit : toplamlar->DETAYLAR) {
        const Json s = kayit.toJson();
        const auto n = [&s](const char *k) { return T::sayi(s, k); };
        const double miktar = n("AMOUNT");
        const double fiyat = n("PRICE");
        const double kdv = n("VAT");
        // A null here is passed on as no value rather than 0, so that the price calculation can
        // tell a missing effective VAT from one of zero.
        const Json &etkin = QevAlan::deger(s, "EFFECTKDV");
        const Price p = Ortak::fiyatHesapla(fiyat, miktar, kdv, n("DISCOUNT1"), n("DISCOUNT2"), n("DISCOUNT3"),
                                            n("DISCOUNT4"), n("DISCOUNT5"), n("DISCOUNT6"),
                                            QevAlan::tamKismiMetinDahil(s, "VATINC").value_or(0), 8,
                                            n("ADDTAXCONVFACT"), n("ADDTAXRATE"),
                                            etkin.is_null() ? std::nullopt : QevAlan::ondalikMetinDahil(etkin));
        const double kdvDahilFiyat = fiyat * (1 + kdv / 100);
        // A line of no quantity has no discount per unit: its net price is its price.
        const double netFiyat = miktar == 0 ? fiyat : fiyat - p.toplamIskonto / T::sayi(s, "AMOUNT", 1);
        sonKur = n("TRRATE");
        // A line without a rate is in the local currency.
        const double kur = sonKur > 0 ? sonKur : 1;

        // Unit conversions.
        const qint64 stokRef = QevAlan::tamSayiMetinDahil(s, "STOCKREF").value_or(-1);
        // A lasting empty list for items that were not found. As both sides of the choice below
        // are then objects of the same type, `birimler` refers to the stored rows instead of
        // copying them.
        static const Rows birimYok;
        const auto bulunan = stokSatirlari.find(stokRef);
        const Rows &birimler = bulunan == stokSatirlari.end() ? birimYok : bulunan->second;
        QString stokBaslik2, stokBaslik3;
        // Starts with the line's own barcode. It is replaced only when the item has exactly one
        // unit; with several, the first row might belong to another unit than the one sold.
        QString barkod = T::metin(s, "UNIT_BARCODE");
        QStringList carpanlar;
        if (!birimler.empty()) {
            stokBaslik2 = T::metin(birimler.front(), "NAME2");
            stokBaslik3 = T::metin(birimler.front(), "NAME3");
            if (birimler.size() == 1)
                barkod = T::metin(birimler.front(), "UNIT_BARCODE");
            const Json &satirBirimi = QevAlan::deger(s, "UOMREF");
            // Each unit other than the line's own gets one entry; the line's own is left out
            // because its quantity and price are already printed.
            for (const Json &b : birimler) {
                if (QevAlan::tamSayiMetinDahil(b, "UNITLINEREF") == QevAlan::tamSayiMetinDahil(satirBirimi))
                    continue;
                // How many of this unit make one of the line's unit. A line in boxes with `UINFO2`
                // 12 and `UINFO1` 1, against a piece with both factors 1, gives 12: 3 boxes at 60
                // are shown as 36 pieces at 5 each.
                const double carpan = T::sayi(b, "ITEMUNIT_CONVFACT1") / T::sayi(b, "ITEMUNIT_CONVFACT2")
                                      * T::sayi(s, "UINFO2") / T::sayi(s, "UINFO1", 1);
                // The unit name is escaped here because the joined text is later added as markup
                // and gets no escaping there.
                carpanlar << T::para(carpan * miktar) + QLatin1Char(' ')
                                 + T::metin(b, "UNITLINE_NAME").toHtmlEscaped() + QStringLiteral(" Fiyat: ")
                                 + T::para(fiyat / carpan);
            }
        }

        // A new filler per line, so no value can carry over from the line before.
        T::Dolgu satir(oz, en, satirAdlari);
        satir.ekle("StokBaslik", turkishToEnglish(QevAlan::deger(s, "STOCK_NAME")));
        satir.ekle("StokBaslik2", stokBaslik2);
        satir.ekle("StokBaslik3", stokBaslik3);
        satir.ekle("SeriLotNumarasi", T::metin(s, "SERI_LOT_NO"));
        satir.ekle("StokKodu", T::metin(s, "STOCK_CODE"));
        // For item 12 this is the server address followed by "/assets/images/stok/12/v.jpg".
        satir.ekle("UrunResim",
            sunucu + QStringLiteral("/assets/images/stok/") + QString::number(stokRef) + QStringLiteral("/v.jpg"));
        satir.ekle("StokBarkod", barkod);
        satir.ekle("Miktar", T::duz(miktar));
        satir.ekle("Birim", T::metin(s, "UNITLINE_NAME"));
        satir.ekle("BirimFiyat", T::para(fiyat));
        satir.ekle("NetBirimFiyat", T::para(netFiyat));
        satir.ekle("KdvDahilBirimFiyat", T::para(kdvDahilFiyat));
        satir.ekle("KdvOrani", T::duz(kdv));
        satir.ekle("Iskonto1", T::duz(n("DISCOUNT1")));
        satir.ekle("Iskonto2", T::duz(n("DISCOUNT2")));
        satir.ekle("Iskonto3", T::duz(n("DISCOUNT3")));
        satir.ekle("SatirToplam", T::para(p.toplam));
        satir.ekle("SatirToplamKdvli", T::para(p.toplam + p.toplamKdv));
        satir.ekle("SatirAraToplam", T::para(p.araToplam));
        satir.ekle("SatirGenelToplam", T::para(p.genelToplam));
        satir.ekle("SatirKdvToplam", T::para(p.toplamKdv));
        satir.ekle("SatirIskontoToplam", T::para(p.toplamIskonto));
        satir.ekle("SatirAciklama", T::metin(s, "LINEEXP"));
        satir.ekle("BirimCarpanBilgi", carpanlar.join(QStringLiteral("<br/>")), true);
        // The currency amounts of a line use that line's own rate: a price of 650 at 32.5 gives
        // 20, and without a rate it stays 650.
        satir.ekle("BirimFiyatDovizli", T::para(fiyat / kur));
        satir.ekle("KdvDahilBirimFiyatDovizli", T::para(kdvDahilFiyat / kur));
        satir.ekle("SatirToplamDovizli", T::para(p.toplam / kur));
        satir.ekle("SatirToplamKdvliDovizli", T::para((p.toplam + p.toplamKdv) / kur));
        satir.ekle("SatirAraToplamDovizli", T::para(p.araToplam / kur));
        satir.ekle("SatirGenelToplamDovizli", T::para(p.genelToplam / kur));
        satir.ekle("SatirKdvToplamDovizli", T::para(p.toplamKdv / kur));
        satir.ekle("SatirIskontoToplamDovizli", T::para(p.toplamIskonto / kur));
        blok += satir.uygula(satirSablonu);
        miktarToplam += miktar;
        // `UINFO8` counts per unit of the line, so 0.5 with a quantity of 10 adds 5.
        agirlik += n("UINFO8") * miktar;
    }

    // 8. and 9. Static content and the line block.
    const int satirSayisi = int(toplamlar->DETAYLAR.size());
    // Counts document lines, not the text rows a line template takes up. A height of 20 with 12
    // lines adds 8 line breaks; 20 or more lines add none.
    if (parca->sabitIcerik && satirSayisi < parca->icerikYuksekligi)
        blok += QStringLiteral("\r\n").repeated(parca->icerikYuksekligi - satirSayisi);
    // Must come after the header pass and before the totals names are gathered, as those are
    // looked for in the page with its lines.
    sayfa.replace(QStringLiteral("#kalemler#"), blok);

    // 10. Totals, VAT groups, the rest and the currency.
    const QSet<QString> sonAdlar = T::Dolgu::adaylar(sayfa);
    T::Dolgu son(oz, en, sonAdlar);
    // A balance given by the caller wins. Otherwise it is debit less credit from the header: 1500
    // and 400 give 1100.
    const double oncekiBakiye = eskiBakiye.value_or(T::sayi(baslik, "CARI_DEBIT") - T::sayi(baslik, "CARI_CREDIT"));
    const double sonBakiye = yeniBakiye.value_or(T::sayi(baslik, "CARI_DEBIT") - T::sayi(baslik, "CARI_CREDIT"));
    // The currency is taken from the last line, like `sonKur`; a document without lines asks for
    // type 0.
    qint64 dovizTipi = 0;
    if (!toplamlar->DETAYLAR.empty())
        dovizTipi = toplamlar->DETAYLAR.back().getInt("TRCURR").value_or(0);
    const M_CURRENCY_TYPE doviz = BllDovizCins::dovizBilgiGetirDovizCins(dovizTipi);
    const double dovizKuru = doviz.getReal("EfektifSatis").value_or(1);
    // The last line's rate goes first, then the currency's `EfektifSatis`, then 1 when that is
    // missing too.
    const double belgeKuru = sonKur != 0 ? sonKur : dovizKuru;
    const M_CLCARD cari = d->cariler.cariKartGetirID(QevAlan::tamSayiMetinDahil(baslik, "CLIENTREF").value_or(-1));
    const double dovizliBakiye = cari.getReal("DOVIZLI_BAKIYE").value_or(0);

    // The totals are those that came with the lines from `detayListele`; they are not added up
    // again from the rounded texts on the page.
    const double toplam = toplamlar->tutar("TOPLAM");
    const double araToplam = toplamlar->tutar("ARA_TOPLAM");
    const double genelToplam = toplamlar->tutar("GENEL_TOPLAM");
    const double toplamKdv = toplamlar->tutar("TOPLAM_KDV");
    const double toplamIskonto = toplamlar->tutar("TOPLAM_ISKONTO");
    son.ekle("Toplam", T::para(toplam));
    son.ekle("ToplamKdvli", T::para(toplam + toplamKdv));
    son.ekle("AraToplam", T::para(araToplam));
    son.ekle("GenelToplam", T::para(genelToplam));
    son.ekle("IskontoToplam", T::para(toplamIskonto));
    son.ekle("KdvToplam", T::para(toplamKdv));
    son.ekle("OncekiBakiye", T::para(oncekiBakiye));
    son.ekle("SonBakiye", T::para(sonBakiye));
    son.ekle("Agirlik", T::duz(agirlik));
    son.ekle("KalemSayisi", QString::number(satirSayisi));
    son.ekle("MiktarToplam", T::duz(miktarToplam));
    const Json gruplar = toplamlar->get("TOPLAM_KDV_GROUP");
    if (gruplar.is_array()) {
        for (const Json &g : gruplar) {
            // The rate becomes part of the name, so a group of 20 fills "#KdvToplam20#". A design
            // can name any rate without a change here.
            const QString r = QString::number(QevAlan::tamKismiMetinDahil(g, "KDV_ORANI").value_or(0));
            son.ekle(QStringLiteral("KdvToplam") + r, T::para(T::sayi(g, "TOPLAM_KDV")));
        }
        for (const Json &g : gruplar) {
            const double oran = T::sayi(g, "KDV_ORANI");
            // The VAT base is worked back from the tax: 36 at 18 percent gives 36 * 100 / 18 =
            // 200. A rate of 0 would divide by zero, so such a group gets no base.
            if (oran > 0) {
                const QString r = QString::number(QevAlan::tamKismiMetinDahil(g, "KDV_ORANI").value_or(0));
                son.ekle(QStringLiteral("KdvMatrah") + r, T::para(T::sayi(g, "TOPLAM_KDV") * 100 / oran));
            }
        }
    }
    // A document need not have a group for each of these rates, and a name without a value would
    // stay on the page as written.
    for (const char *ad : {"KdvToplam0", "KdvToplam1", "KdvToplam8", "KdvToplam18"})
        son.ekle(QString::fromLatin1(ad), QStringLiteral("0"));
    const Json kullanici = d->localStorage.storagePersonelGetirMapped().value_or(Json::object());
    son.ekle("PersonelBilgisi", katla(kullanici, "DEFINITION_"));
    son.ekle("PersonelTelefon", katla(kullanici, "TELNUMBER"));
    // The due date as the lists write a day; a text that is no date stands as it is.
    const QString vadeMetni = T::metin(baslik, "VADE_TARIHI");
    const auto vadeGunu = QevDateTime::fromIso(toStd(vadeMetni));
    son.ekle("VadeTarihi", vadeGunu ? vadeGunu->date().toString(QStringLiteral("dd.MM.yyyy")) : vadeMetni);
    son.ekle("Kur", T::para(belgeKuru));
    son.ekle("Doviz", toQString(doviz.getText("DovizKodu").value_or("")));
    // The document totals are divided by the one document rate. When the lines carry different
    // rates, they can differ from the sum of the lines' currency amounts.
    son.ekle("ToplamDovizli", T::para(toplam / belgeKuru));
    son.ekle("ToplamKdvliDovizli", T::para((toplam + toplamKdv) / belgeKuru));
    son.ekle("AraToplamDovizli", T::para(araToplam / belgeKuru));
    son.ekle("GenelToplamDovizli", T::para(genelToplam / belgeKuru));
    son.ekle("IskontoToplamDovizli", T::para(toplamIskonto / belgeKuru));
    son.ekle("KdvToplamDovizli", T::para(toplamKdv / belgeKuru));
    for (const char *ad : {"KdvToplam0Dovizli", "KdvToplam1Dovizli", "KdvToplam8Dovizli", "KdvToplam18Dovizli"})
        son.ekle(QString::fromLatin1(ad), QStringLiteral("0"));
    // Worked back from the current currency balance: 1000 with a total of 3250 at 32.5 gives 1000
    // - 100 = 900.
    son.ekle("OncekiBakiyeDovizli", T::para(dovizliBakiye - genelToplam / dovizKuru));
    son.ekle("SonBakiyeDovizli", T::para(dovizliBakiye));
    son.ekle("GenelToplamYazi", getGenelToplamYazi(genelToplam));
    // The last pass. A name that none of the three fillers knows is still in the returned page.
    sayfa = son.uygula(sayfa);
    co_return sayfa;
}
