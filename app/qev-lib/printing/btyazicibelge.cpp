// The document page: a sales or purchase document filled into its design.
#include "btyazici.h"
#include "btyazicitasarim.h"
#include "btyaziciozel.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/static.h"
#include "models/line_details.h"
#include "models/m_clcard.h"
#include "models/m_currency_type.h"
#include "models/m_firma.h"
#include "models/m_sabit_model.h"

#include <QDebug>
#include <map>

namespace {

using T = BtYaziciTasarim;

// The customer fields of the header view, by the card's own names.
const std::vector<std::pair<const char *, const char *>> &basliktakiCariAlanlari()
{
    static const std::vector<std::pair<const char *, const char *>> adlar = {
        {"DEFINITION_", "CLCARD_DEFINITION"}, {"DEFINITION2", "CLCARD_DEFINITION2"}, {"TAXNR", "TAXNR"},
        {"TCKNO", "TCKNO"},                   {"EMAILADDR", "EMAILADDR"},            {"FAXNR", "FAXNR"},
        {"TELNRS1", "TELNRS1"},               {"TELNRS2", "TELNRS2"},                {"ADDR1", "ADDR1"},
        {"ADDR2", "ADDR2"},
    };
    return adlar;
}

// The first row of a filtered read; an empty map when there is none or it fails.
Json ilkSatir(const BaseRepository &depo, Json entity)
{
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
    const std::optional<double> aranan = QevAlan::ondalikMetinDahil(deger);
    if (liste.is_array())
        for (const Json &e : liste) {
            const Json &v = QevAlan::deger(e, key);
            if (aranan ? QevAlan::ondalikMetinDahil(v) == aranan : (!v.is_null() && v == deger))
                return e;
        }
    return Json::object();
}

} // namespace

QCoro::Task<std::optional<QString>> BtYazici::belge(qint64 id, qint64 islemTuru, std::optional<double> eskiBakiye,
                                                    std::optional<Json> fis,
                                                    std::optional<std::vector<Json>> fisDetaylari, qint64 tasarimId,
                                                    std::optional<double> yeniBakiye)
{
    // 1. Header.
    Json baslik;
    Json kayitliBaslik = Json::object();
    if (id < 1) {
        if (!fis || !fis->is_object())
            co_return QString();
        baslik = *fis;
    } else {
        baslik = ilkSatir(d->basliklar, Json{{"PK_ID", id}});
        kayitliBaslik = ilkSatir(d->fisler, Json{{"PK_ID", id}});
        if (baslik.empty() || kayitliBaslik.empty()) {
            qWarning() << "Yazdırılacak belge bulunamadı:" << id;
            co_return std::nullopt;
        }
        T::sifreCoz(baslik, basliktakiCariAlanlari());
    }

    // 2. Warehouses, payment plans, shipping address, lines and totals, designs.
    BaseRepository::GetAllArgs hepsi;
    hepsi.takeDahil = false;
    const Rows depolar = d->depolar.getAll(hepsi).valueOr({});
    auto sabitIs = d->sabitler.sabitleriGetir();
    const M_SABIT_MODEL sabitler = co_await std::move(sabitIs);
    const Json sevkAdresi = ilkSatir(
        d->sevkAdresleri, Json{{"LOGICALREF", QevAlan::tamSayiMetinDahil(baslik, "SHIPINFOREF").value_or(-1)}});

    BllSiparisDetay::ListeleArgs la;
    la.fisDetaylari = std::move(fisDetaylari);
    la.params = {Json(id)};
    auto detayIs = d->detaylar.detayListele("ORDFICHEREF=?", 8, std::move(la));
    const DbResult<LINE_DETAILS> toplamlar = co_await std::move(detayIs);
    if (!toplamlar) {
        qWarning().noquote() << "Belgenin satırları okunamadı:" << toplamlar.error();
        co_return std::nullopt;
    }
    const std::optional<std::vector<Json>> tasarimlar = T::tasarimlar(d->tasarimlar);
    if (!tasarimlar)
        co_return std::nullopt;

    // 3. Design.
    const qint64 trCode = QevAlan::tamSayiMetinDahil(baslik, "TRCODE").value_or(1);
    const bool transfer = islemTuru == 4 && QevAlan::tamSayiMetinDahil(baslik, "TRCODE") == 25;
    std::optional<Json> tasarim;
    if (!tasarimlar->empty()) {
        if (tasarimId > 0) {
            tasarim = T::idIle(*tasarimlar, tasarimId);
        } else {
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
    const std::optional<T::Parcalar> parca = T::ayir(*tasarim, 3, true);
    if (!parca)
        co_return std::nullopt;
    const Json &oz = parca->ozellikler;
    const int en = parca->genislik;
    QString sayfa = parca->parcalar[0];
    const QString satirSablonu = parca->parcalar[1];

    const auto yaz = [&](QString &hedef, const char *ad, const QString &deger, bool html = false) {
        hedef = getValue(std::move(hedef), QString::fromLatin1(ad), deger, oz, en, html);
    };
    const auto katla = [](const Json &map, const char *key) { return turkishToEnglish(QevAlan::deger(map, key)); };

    // 4. and 5. Warehouses and payment plan.
    QString kaynakDepo, hedefDepo;
    if (QevAlan::bul(baslik, "SOURCEINDEX") && QevAlan::bul(baslik, "DESTINDEX")) {
        kaynakDepo = T::metin(ilkEslesen(Json(depolar), "NR", QevAlan::deger(baslik, "SOURCEINDEX")), "NAME");
        hedefDepo = T::metin(ilkEslesen(Json(depolar), "NR", QevAlan::deger(baslik, "DESTINDEX")), "NAME");
    }
    const Json odemePlani =
        ilkEslesen(sabitler.odemePlanlari.value_or(Json::array()), "LOGICALREF", QevAlan::deger(baslik, "PAYDEFREF"));

    // 6. Header tokens.
    const Json firma = Static::firma().writeJson();
    const Json &firmaBilgi = QevAlan::sistemAyari("FIRMA_BILGILERI");
    const QDateTime simdiki = simdi();
    const auto cariAlan = [&baslik](const char *a, const char *b) {
        return QevAlan::deger(baslik, a).is_null() ? QevAlan::deger(baslik, b) : QevAlan::deger(baslik, a);
    };
    yaz(sayfa, "IadeBilgi", turkishToEnglish(trCode == 3 ? QString::fromUtf8("İade") : QString()));
    yaz(sayfa, "BelgeTur", turkishToEnglish(getBelgeTur(QevAlan::deger(baslik, "ACCEPTEINV"))));
    yaz(sayfa, "BelgeTurAdi", turkishToEnglish(getBelgeTurAdi(trCode, islemTuru)));
    yaz(sayfa, "FirmaBaslik", katla(firma, "NAME"));
    yaz(sayfa, "FirmaAdres", katla(firma, "ADDRESS"));
    yaz(sayfa, "FirmaVd", katla(firma, "TAXOFF"));
    yaz(sayfa, "FirmaVn", katla(firma, "TAXNR"));
    yaz(sayfa, "Tarih", simdiki.toString(QStringLiteral("dd.MM.yyyy")));
    yaz(sayfa, "Saat", simdiki.toString(QStringLiteral("HH:mm")));
    yaz(sayfa, "Tarih1", QString());
    yaz(sayfa, "Saat1", QString());
    yaz(sayfa, "FisNo", T::metin(baslik, "FICHENO"));
    yaz(sayfa, "BelgeNo", T::metin(baslik, "DOCODE"));
    yaz(sayfa, "GenelAciklama1", T::metin(kayitliBaslik, "GENEXP1"));
    yaz(sayfa, "GenelAciklama2", T::metin(kayitliBaslik, "GENEXP2"));
    yaz(sayfa, "GenelAciklama3", T::metin(kayitliBaslik, "GENEXP3"));
    yaz(sayfa, "GenelAciklama4", T::metin(kayitliBaslik, "GENEXP4"));
    yaz(sayfa, "CariBaslik", turkishToEnglish(cariAlan("CLCARD_DEFINITION", "DEFINITION_")));
    yaz(sayfa, "CariBaslik2", turkishToEnglish(cariAlan("CLCARD_DEFINITION2", "DEFINITION2")));
    yaz(sayfa, "CariKodu", T::metin(baslik, "CARI_KODU"));
    yaz(sayfa, "Adres1", katla(baslik, "ADDR1"));
    yaz(sayfa, "Adres2", katla(baslik, "ADDR2"));
    yaz(sayfa, "Tel1", T::metin(baslik, "TELNRS1"));
    yaz(sayfa, "Tel2", T::metin(baslik, "TELNRS2"));
    yaz(sayfa, "Ilce", T::metin(baslik, "TOWN"));
    yaz(sayfa, "Sehir", T::metin(baslik, "CITY"));
    yaz(sayfa, "KaynakDepo", kaynakDepo);
    yaz(sayfa, "HedefDepo", hedefDepo);
    yaz(sayfa, "OdemePlani", katla(odemePlani, "DEFINITION_"));
    yaz(sayfa, "SevkAdres1", katla(sevkAdresi, "ADDR1"));
    yaz(sayfa, "SevkAdres2", katla(sevkAdresi, "ADDR2"));
    yaz(sayfa, "SevkTel1", T::metin(sevkAdresi, "TELNRS1"));
    yaz(sayfa, "SevkTel2", T::metin(sevkAdresi, "TELNRS2"));
    yaz(sayfa, "SevkSehir", T::metin(sevkAdresi, "CITY"));
    static const std::pair<const char *, const char *> sevkAlanlari[] = {
        {"SevAdresKodu", "CODE"},         {"SevkAdresAdi", "NAME"},
        {"SevkAdresBaslik", "TITLE"},     {"SevkAdresPostaKodu", "POSTCODE"},
        {"SevkAdresVergiDairesi", "TAXOFFICE"}, {"SevkAdresVergiNumarasi", "TAXNR"},
        {"SevkAdresIlce", "TOWN"},        {"SevkAdresSemt", "DISTRICT"},
        {"SevkAdresEmailAddr", "EMAILADDR"}, {"SevkAdresFaxNo", "FAXNR"},
    };
    for (const auto &[ad, sutun] : sevkAlanlari)
        yaz(sayfa, ad, T::metin(sevkAdresi, sutun));
    yaz(sayfa, "Fax", T::metin(baslik, "FAXNR"));
    yaz(sayfa, "VergiDairesi", katla(baslik, "TAXOFFICE"));
    yaz(sayfa, "VergiNumarasi", T::metin(baslik, "TAXNR"));
    yaz(sayfa, "Tckimlik", T::metin(baslik, "TCKNO"));
    yaz(sayfa, "Eposta", T::metin(baslik, "EMAILADDR"));
    yaz(sayfa, "FirmaEposta", T::metin(firmaBilgi, "FIRMA_EPOSTA"));
    yaz(sayfa, "FirmaTelefon", T::metin(firmaBilgi, "FIRMA_TEL"));
    yaz(sayfa, "FirmaIbanBilgi", T::metin(firmaBilgi, "FIRMA_IBAN_BILGI"));
    yaz(sayfa, "FirmaWebAdres", T::metin(firmaBilgi, "FIRMA_WEB_ADRES"));
    yaz(sayfa, "FirmaLogo", T::metin(firmaBilgi, "FIRMA_LOGO"), true);

    // 7. Lines.
    const QString sunucu = T::metin(d->localStorage.storageServisBilgisiGetirMapped().value_or(Json::object()), "Adres");
    std::map<qint64, Rows> stokSatirlari;
    QString blok;
    double miktarToplam = 0, agirlik = 0;
    double sonKur = 0;
    for (const M_ORDER_LINE &kayit : toplamlar->DETAYLAR) {
        const Json s = kayit.toJson();
        const auto n = [&s](const char *k) { return T::sayi(s, k); };
        const double miktar = n("AMOUNT");
        const double fiyat = n("PRICE");
        const double kdv = n("VAT");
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
        auto bulunan = stokSatirlari.find(stokRef);
        if (bulunan == stokSatirlari.end()) {
            BaseRepository::GetAllArgs a;
            a.entity = Json{{"LOGICALREF", stokRef}};
            a.takeDahil = false;
            bulunan = stokSatirlari.emplace(stokRef, d->stoklar.getAll(a).valueOr({})).first;
        }
        const Rows &birimler = bulunan->second;
        QString stokBaslik2, stokBaslik3;
        QString barkod = T::metin(s, "UNIT_BARCODE");
        QStringList carpanlar;
        if (!birimler.empty()) {
            stokBaslik2 = T::metin(birimler.front(), "NAME2");
            stokBaslik3 = T::metin(birimler.front(), "NAME3");
            if (birimler.size() == 1)
                barkod = T::metin(birimler.front(), "UNIT_BARCODE");
            const Json &satirBirimi = QevAlan::deger(s, "UOMREF");
            for (const Json &b : birimler) {
                if (QevAlan::tamSayiMetinDahil(b, "UNITLINEREF") == QevAlan::tamSayiMetinDahil(satirBirimi))
                    continue;
                const double carpan = T::sayi(b, "ITEMUNIT_CONVFACT1") / T::sayi(b, "ITEMUNIT_CONVFACT2")
                                      * T::sayi(s, "UINFO2") / T::sayi(s, "UINFO1", 1);
                carpanlar << T::para(carpan * miktar) + QLatin1Char(' ')
                                 + T::metin(b, "UNITLINE_NAME").toHtmlEscaped() + QStringLiteral(" Fiyat: ")
                                 + T::para(fiyat / carpan);
            }
        }

        QString satir = satirSablonu;
        yaz(satir, "StokBaslik", turkishToEnglish(QevAlan::deger(s, "STOCK_NAME")));
        yaz(satir, "StokBaslik2", stokBaslik2);
        yaz(satir, "StokBaslik3", stokBaslik3);
        yaz(satir, "SeriLotNumarasi", T::metin(s, "SERI_LOT_NO"));
        yaz(satir, "StokKodu", T::metin(s, "STOCK_CODE"));
        yaz(satir, "UrunResim",
            sunucu + QStringLiteral("/assets/images/stok/") + QString::number(stokRef) + QStringLiteral("/v.jpg"));
        yaz(satir, "StokBarkod", barkod);
        yaz(satir, "Miktar", T::duz(miktar));
        yaz(satir, "Birim", T::metin(s, "UNITLINE_NAME"));
        yaz(satir, "BirimFiyat", T::para(fiyat));
        yaz(satir, "NetBirimFiyat", T::para(netFiyat));
        yaz(satir, "KdvDahilBirimFiyat", T::para(kdvDahilFiyat));
        yaz(satir, "KdvOrani", T::duz(kdv));
        yaz(satir, "Iskonto1", T::duz(n("DISCOUNT1")));
        yaz(satir, "Iskonto2", T::duz(n("DISCOUNT2")));
        yaz(satir, "Iskonto3", T::duz(n("DISCOUNT3")));
        yaz(satir, "SatirToplam", T::para(p.toplam));
        yaz(satir, "SatirToplamKdvli", T::para(p.toplam + p.toplamKdv));
        yaz(satir, "SatirAraToplam", T::para(p.araToplam));
        yaz(satir, "SatirGenelToplam", T::para(p.genelToplam));
        yaz(satir, "SatirKdvToplam", T::para(p.toplamKdv));
        yaz(satir, "SatirIskontoToplam", T::para(p.toplamIskonto));
        yaz(satir, "SatirAciklama", T::metin(s, "LINEEXP"));
        yaz(satir, "BirimCarpanBilgi", carpanlar.join(QStringLiteral("<br/>")), true);
        yaz(satir, "BirimFiyatDovizli", T::para(fiyat / kur));
        yaz(satir, "KdvDahilBirimFiyatDovizli", T::para(kdvDahilFiyat / kur));
        yaz(satir, "SatirToplamDovizli", T::para(p.toplam / kur));
        yaz(satir, "SatirToplamKdvliDovizli", T::para((p.toplam + p.toplamKdv) / kur));
        yaz(satir, "SatirAraToplamDovizli", T::para(p.araToplam / kur));
        yaz(satir, "SatirGenelToplamDovizli", T::para(p.genelToplam / kur));
        yaz(satir, "SatirKdvToplamDovizli", T::para(p.toplamKdv / kur));
        yaz(satir, "SatirIskontoToplamDovizli", T::para(p.toplamIskonto / kur));
        blok += satir;
        miktarToplam += miktar;
        agirlik += n("UINFO8") * miktar;
    }

    // 8. and 9. Static content and the line block.
    const int satirSayisi = int(toplamlar->DETAYLAR.size());
    if (parca->sabitIcerik && satirSayisi < parca->icerikYuksekligi)
        blok += QStringLiteral("\r\n").repeated(parca->icerikYuksekligi - satirSayisi);
    sayfa.replace(QStringLiteral("#kalemler#"), blok);

    // 10. Totals, VAT groups, the rest and the currency.
    const double oncekiBakiye = eskiBakiye.value_or(T::sayi(baslik, "CARI_DEBIT") - T::sayi(baslik, "CARI_CREDIT"));
    const double sonBakiye = yeniBakiye.value_or(T::sayi(baslik, "CARI_DEBIT") - T::sayi(baslik, "CARI_CREDIT"));
    qint64 dovizTipi = 0;
    if (!toplamlar->DETAYLAR.empty())
        dovizTipi = toplamlar->DETAYLAR.back().getInt("TRCURR").value_or(0);
    const M_CURRENCY_TYPE doviz = BllDovizCins::dovizBilgiGetirDovizCins(dovizTipi);
    const double dovizKuru = doviz.getReal("EfektifSatis").value_or(1);
    const double belgeKuru = sonKur != 0 ? sonKur : dovizKuru;
    const M_CLCARD cari = d->cariler.cariKartGetirID(QevAlan::tamSayiMetinDahil(baslik, "CLIENTREF").value_or(-1));
    const double dovizliBakiye = cari.getReal("DOVIZLI_BAKIYE").value_or(0);

    const double toplam = toplamlar->tutar("TOPLAM");
    const double araToplam = toplamlar->tutar("ARA_TOPLAM");
    const double genelToplam = toplamlar->tutar("GENEL_TOPLAM");
    const double toplamKdv = toplamlar->tutar("TOPLAM_KDV");
    const double toplamIskonto = toplamlar->tutar("TOPLAM_ISKONTO");
    yaz(sayfa, "Toplam", T::para(toplam));
    yaz(sayfa, "ToplamKdvli", T::para(toplam + toplamKdv));
    yaz(sayfa, "AraToplam", T::para(araToplam));
    yaz(sayfa, "GenelToplam", T::para(genelToplam));
    yaz(sayfa, "IskontoToplam", T::para(toplamIskonto));
    yaz(sayfa, "KdvToplam", T::para(toplamKdv));
    yaz(sayfa, "OncekiBakiye", T::para(oncekiBakiye));
    yaz(sayfa, "SonBakiye", T::para(sonBakiye));
    yaz(sayfa, "Agirlik", T::duz(agirlik));
    yaz(sayfa, "KalemSayisi", QString::number(satirSayisi));
    yaz(sayfa, "MiktarToplam", T::duz(miktarToplam));
    const Json gruplar = toplamlar->get("TOPLAM_KDV_GROUP");
    if (gruplar.is_array()) {
        for (const Json &g : gruplar) {
            const QString r = QString::number(QevAlan::tamKismiMetinDahil(g, "KDV_ORANI").value_or(0));
            yaz(sayfa, toStd(QStringLiteral("KdvToplam") + r).c_str(), T::para(T::sayi(g, "TOPLAM_KDV")));
        }
        for (const Json &g : gruplar) {
            const double oran = T::sayi(g, "KDV_ORANI");
            if (oran > 0) {
                const QString r = QString::number(QevAlan::tamKismiMetinDahil(g, "KDV_ORANI").value_or(0));
                yaz(sayfa, toStd(QStringLiteral("KdvMatrah") + r).c_str(), T::para(T::sayi(g, "TOPLAM_KDV") * 100 / oran));
            }
        }
    }
    for (const char *ad : {"KdvToplam0", "KdvToplam1", "KdvToplam8", "KdvToplam18"})
        yaz(sayfa, ad, QStringLiteral("0"));
    const Json kullanici = d->localStorage.storagePersonelGetirMapped().value_or(Json::object());
    yaz(sayfa, "PersonelBilgisi", katla(kullanici, "DEFINITION_"));
    yaz(sayfa, "PersonelTelefon", katla(kullanici, "TELNUMBER"));
    yaz(sayfa, "VadeTarihi", T::metin(baslik, "VADE_TARIHI"));
    yaz(sayfa, "Kur", T::para(belgeKuru));
    yaz(sayfa, "Doviz", toQString(doviz.getText("DovizKodu").value_or("")));
    yaz(sayfa, "ToplamDovizli", T::para(toplam / belgeKuru));
    yaz(sayfa, "ToplamKdvliDovizli", T::para((toplam + toplamKdv) / belgeKuru));
    yaz(sayfa, "AraToplamDovizli", T::para(araToplam / belgeKuru));
    yaz(sayfa, "GenelToplamDovizli", T::para(genelToplam / belgeKuru));
    yaz(sayfa, "IskontoToplamDovizli", T::para(toplamIskonto / belgeKuru));
    yaz(sayfa, "KdvToplamDovizli", T::para(toplamKdv / belgeKuru));
    for (const char *ad : {"KdvToplam0Dovizli", "KdvToplam1Dovizli", "KdvToplam8Dovizli", "KdvToplam18Dovizli"})
        yaz(sayfa, ad, QStringLiteral("0"));
    yaz(sayfa, "OncekiBakiyeDovizli", T::para(dovizliBakiye - genelToplam / dovizKuru));
    yaz(sayfa, "SonBakiyeDovizli", T::para(dovizliBakiye));
    yaz(sayfa, "GenelToplamYazi", getGenelToplamYazi(genelToplam));
    co_return sayfa;
}
