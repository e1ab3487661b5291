// The demo server's cylinder module beyond the card download: the list of the
// integration-code matchings (with the other firm's and the own item's names) and one
// matching by its ID; the card save and delete, a card's life cycle with the values of an
// inspection and the gas analysis of a filling; the cards of a list of serials (the
// inspection's labels), the conversion and owner change of many cards at once, and the
// cards expected at a counted place and the approval of a count; the cards that the
// cylinder lines of a received dispatch note or transfer move.
#include "demosunucu.h"
#include "demoyanit.h"

namespace {

using Demo::basarili;
using Demo::metin;
using Demo::tamsayi;
using Demo::zarf;

// A record's field among the rows of an entity, looked up by the key's value.
QString adi(const Json &kayitlar, const char *anahtar, qint64 deger, const char *alan)
{
    for (const Json &k : kayitlar)
        if (tamsayi(k, anahtar, -2) == deger)
            return metin(k, alan);
    return QString();
}

} // namespace

void DemoSunucu::tupRotalariniKur()
{
    ekle("/NivroFirmaEntegrasyon/EslestirilenKayitlar", "POST", true, [this](const Istek &i) {
        const QString aranan = i.alan(QStringLiteral("aranan")).trimmed();
        const Json urunler = m_db.kayitlar("malzeme");
        const Json cariler = m_db.kayitlar("cari");
        Json satirlar = Json::array();
        for (const Json &e : m_db.kayitlar("firma_eslestirme")) {
            const qint64 urun = tamsayi(e, "KAYNAK_REF", -1);
            Json s = Json::object();
            s["ID"] = e.value("ID", Json(-1));
            s["ENTEGRASYON_KOD"] = toStd(metin(e, "ENTEGRASYON_KOD"));
            s["ENT_FIRMA_UNVANI"] = toStd(adi(cariler, "LOGICALREF", tamsayi(e, "ENTEGRASYON_FIRMA_ID", -1), "DEFINITION_"));
            s["URUN_ADI"] = toStd(adi(urunler, "LOGICALREF", urun, "NAME"));
            s["URUN_KODU"] = toStd(adi(urunler, "LOGICALREF", urun, "CODE"));
            bool uyar = aranan.isEmpty();
            for (const char *alan : {"ENTEGRASYON_KOD", "ENT_FIRMA_UNVANI", "URUN_ADI", "URUN_KODU"})
                uyar = uyar || metin(s, alan).contains(aranan, Qt::CaseInsensitive);
            if (uyar)
                satirlar.push_back(std::move(s));
        }
        return basarili(std::move(satirlar));
    });
    ekle("/NivroFirmaEntegrasyon/FirmaEslestirmeGetirID", "POST", true, [this](const Istek &i) {
        const auto id = tamsayi(i.alan(QStringLiteral("id")));
        if (!id)
            return zarf(99, QStringLiteral("id okunamadı: bir tamsayı bekleniyordu."));
        const auto kayit = m_db.kayit("firma_eslestirme", *id);
        if (!kayit)
            return zarf(2, QStringLiteral("Eşleştirme bulunamadı: %1").arg(*id));
        return basarili(*kayit);
    });
    // The card save: a new card gets the next ID, a card given with a stored ID is
    // updated; a serial another card carries is refused with 2. The reply holds the saved
    // card, which the next card download brings too.
    ekle("/TupKimlikKarti/TupKimlikKartiEkleGuncelle", "POST", true, [this](const Istek &i) {
        const auto kart = Demo::nesne(i.alan(QStringLiteral("tkk")));
        if (!kart)
            return zarf(99, QStringLiteral("tkk okunamadı: bir kart bekleniyordu."));
        const QString seri = metin(*kart, "SERI_NO").trimmed();
        if (seri.isEmpty())
            return zarf(99, QStringLiteral("Seri numarası boş olamaz."));
        const qint64 id = tamsayi(*kart, "ID", -1);
        qint64 sonId = 0;
        std::optional<Json> mevcut;
        for (const Json &k : m_db.kayitlar("tup_kimlik_karti")) {
            const qint64 kid = tamsayi(k, "ID", -1);
            sonId = std::max(sonId, kid);
            if (kid == id)
                mevcut = k;
            else if (metin(k, "SERI_NO") == seri)
                return zarf(2, QStringLiteral("Seri numarası kullanımda: %1").arg(seri));
        }
        Json yeni = mevcut ? *mevcut : Json::object();
        for (auto it = kart->begin(); it != kart->end(); ++it)
            if (it.key() != "PK_ID")
                yeni[it.key()] = it.value();
        yeni["ID"] = mevcut ? id : sonId + 1;
        const Json urunler = m_db.kayitlar("malzeme");
        const Json cariler = m_db.kayitlar("cari");
        yeni["TUP_STOK_ADI"] = toStd(adi(urunler, "LOGICALREF", tamsayi(yeni, "TUP_STOK_ID", -1), "NAME"));
        yeni["TUP_SAHIBI"] = toStd(adi(cariler, "LOGICALREF", tamsayi(yeni, "TUP_SAHIBI_ID", -1), "DEFINITION_"));
        yeni["URETICI_FIRMA_UNVAN"] = toStd(adi(cariler, "LOGICALREF", tamsayi(yeni, "URETICI_FIRMA_ID", -1), "DEFINITION_"));
        if (!yeni.contains("HAREKET_DURUM_ADI") || metin(yeni, "HAREKET_DURUM_ADI").isEmpty())
            yeni["HAREKET_DURUM_ADI"] = toStd(adi(m_db.kayitlar("tup_hareket"), "ID", tamsayi(yeni, "HAREKET_DURUM_ID", -1), "ADI"));
        yeni["IS_SYNC"] = 1;
        m_db.kayitYaz("tup_kimlik_karti", yeni);
        return basarili(yeni, QStringLiteral("Tüp kimlik kartı kaydedildi."));
    });
    ekle("/TupKimlikKarti/TupKimlikKartiSil", "POST", true, [this](const Istek &i) {
        const auto id = tamsayi(i.alan(QStringLiteral("tkkID")));
        if (!id)
            return zarf(99, QStringLiteral("tkkID okunamadı: bir tamsayı bekleniyordu."));
        if (!m_db.kayit("tup_kimlik_karti", *id))
            return zarf(2, QStringLiteral("Tüp kimlik kartı bulunamadı: %1").arg(*id));
        m_db.kayitSil("tup_kimlik_karti", *id);
        return basarili(nullptr, QStringLiteral("Tüp kimlik kartı silindi."));
    });
    // The life cycle: per serial an inspection (102), a filling (12) and a delivery to the
    // customer (8); without a serial also the movements under the card's former serial.
    auto yasamDongusu = [this](const Istek &i) {
        const qint64 tkk = tamsayi(i.alan(QStringLiteral("tkk_id"))).value_or(-1);
        const QString seri = i.alan(QStringLiteral("seri_no"));
        const auto kart = m_db.kayit("tup_kimlik_karti", tkk);
        if (!kart && seri.isEmpty())
            return basarili(Json::array());
        const QString kartSeri = kart ? metin(*kart, "SERI_NO") : seri;
        const QString stok = kart ? metin(*kart, "TUP_STOK_ADI") : QString();
        const QString sahip = kart ? metin(*kart, "TUP_SAHIBI") : QString();
        auto grup = [&](const QString &s, qint64 taban, const char *yil) {
            auto satir = [&](qint64 id, int tur, const char *ad, const char *tarih, const char *musteri, const char *kaynak,
                             const char *hedef) {
                Json r{{"ID", id},
                       {"HAREKET_TIPI", tur},
                       {"ISLEM_TARIHI", std::string(yil) + tarih},
                       {"TUP_STOK_ADI", toStd(stok)},
                       {"TUP_SERI", toStd(s)},
                       {"MUSTERI", musteri},
                       {"HAREKET_ADI", ad},
                       {"TUP_SAHIBI_UNVAN", toStd(sahip)},
                       {"ISLEM_CIKIS_DEPO", kaynak},
                       {"ISLEM_HEDEF_DEPO", hedef},
                       {"TUP_KIMLIK_KART_ID", tkk}};
                if (tur == 12) {
                    r["DOLUM_ISLEM_ID"] = taban + 50;
                    r["DOLUM_PARTI_NO"] = toStd(QStringLiteral("P-%1").arg(taban));
                }
                return r;
            };
            return Json{{"TUP_SERI", toStd(s)},
                        {"DETAYLAR", Json::array({satir(taban + 1, 102, "MUAYENE", "-02-10T09:30:00.000", "", "Merkez Depo", "Merkez Depo"),
                                                  satir(taban + 2, 12, "Dolum", "-02-11T14:00:00.000", "", "Merkez Depo", "Merkez Depo"),
                                                  satir(taban + 3, 8, "Müşteride", "-02-15T10:15:00.000", "Kaya Market Ltd. Şti.",
                                                        "Merkez Depo", "")})}};
        };
        Json gruplar = Json::array({grup(kartSeri, tkk * 10, "2025")});
        if (seri.isEmpty())
            gruplar.push_back(grup(kartSeri + QStringLiteral("-E"), tkk * 10 + 5, "2019"));
        return basarili(gruplar);
    };
    ekle("/TupGazRaporlar/TupYasamDongusuRaporlar", "POST", true, yasamDongusu);
    ekle("/TupGazRaporlar/TupKimlikKartiDurumRaporlari", "POST", true, yasamDongusu);
    ekle("/TupGazRaporlar/TupMuayeneTYDBazli", "POST", true, [](const Istek &i) {
        const qint64 id = tamsayi(i.alan(QStringLiteral("tydId"))).value_or(-1);
        const Json perakende = Json::array({Json{{"URUN_ADI", "Vana Contası"}, {"MIKTAR", 2}, {"BIRIM_ADI", "Adet"}},
                                            Json{{"URUN_ADI", "Boya (Beyaz)"}, {"MIKTAR", 0.5}, {"BIRIM_ADI", "Litre"}}});
        return basarili(Json::array({Json{{"ID", id},
                                          {"ISLEM_TARIHI", "2025-02-10T09:30:00.000"},
                                          {"TUP_STOK_ADI", "Oksijen Tüpü 40 L"},
                                          {"DIS_KONTROL", "Uygun"},
                                          {"IC_KONTROL", "Uygun"},
                                          {"KUNYE_KONTROLU", "Uygun"},
                                          {"OLCUM_CAP1", 5.2},
                                          {"OLCUM_CAP2", 5.1},
                                          {"OLCUM_CAP3", ""},
                                          {"MUAYENE_ACIKLAMA", "Periyodik muayene"},
                                          {"TAMIR_HURDAYA_AYIRMA_NEDENI", ""},
                                          {"MUAYANE_PERAKENDE_SATIRLARI_JSON", perakende.dump()}}}));
    });
    ekle("/NivroDolum/DolumAnaliziGetirTkkIDDolumIslemID", "POST", true, [](const Istek &i) {
        const QString islem = i.alan(QStringLiteral("dolumIslemID"));
        if (tamsayi(islem).value_or(-1) < 0)
            return basarili(Json::array());
        const Json analiz{{"guid", toStd(QStringLiteral("DLM-%1").arg(islem))},
                          {"saflik", "99,5"},
                          {"dolumBasinci", "150 bar"},
                          {"sicaklik", "21 °C"}};
        return basarili(Json::array({Json{{"TEST_SONUC_JSON", analiz.dump()}}}));
    });

    // The stored cards of the given serials, in the order asked (unknown serials left out).
    ekle("/TupKimlikKarti/TupKimlikKartiListesiSeriNoBazli", "POST", true, [this](const Istek &i) {
        const auto seriler = Demo::jsonAlan(i.alan(QStringLiteral("seriNoListesi")));
        if (!seriler || !seriler->is_array())
            return zarf(99, QStringLiteral("seriNoListesi okunamadı: bir seri numarası listesi bekleniyordu."));
        const Json kartlar = m_db.kayitlar("tup_kimlik_karti");
        Json bulunan = Json::array();
        for (const Json &s : *seriler)
            for (const Json &k : kartlar)
                if (s.is_string() && metin(k, "SERI_NO") == toQString(s.get<std::string>()))
                    bulunan.push_back(k);
        return basarili(std::move(bulunan));
    });
    // Conversion to another cylinder item (tup_stok_id) or a new owner (tupSahibiId) of the
    // listed cards; the changed cards come with the next card download.
    auto donusum = [this](const Istek &i, bool stok) {
        const auto kartlar = Demo::jsonAlan(i.alan(QStringLiteral("tkk_listesi")));
        if (!kartlar || !kartlar->is_array() || kartlar->empty())
            return zarf(99, QStringLiteral("tkk_listesi okunamadı: bir kart listesi bekleniyordu."));
        const qint64 ref = tamsayi(i.alan(stok ? QStringLiteral("tup_stok_id") : QStringLiteral("tupSahibiId"))).value_or(-1);
        const char *varlik = stok ? "malzeme" : "cari";
        const auto hedef = m_db.kayit(varlik, ref);
        if (!hedef)
            return zarf(2, QStringLiteral("%1 bulunamadı: %2").arg(stok ? QStringLiteral("Tüp stoğu") : QStringLiteral("Tüp sahibi")).arg(ref));
        int n = 0;
        for (const Json &k : *kartlar) {
            auto kayit = m_db.kayit("tup_kimlik_karti", tamsayi(k, "ID", -1));
            if (!kayit)
                continue;
            if (stok) {
                (*kayit)["TUP_STOK_ID"] = ref;
                (*kayit)["TUP_STOK_ADI"] = toStd(metin(*hedef, "NAME"));
            } else {
                (*kayit)["TUP_SAHIBI_ID"] = ref;
                (*kayit)["TUP_SAHIBI"] = toStd(metin(*hedef, "DEFINITION_"));
            }
            m_db.kayitYaz("tup_kimlik_karti", *kayit);
            ++n;
        }
        return basarili(nullptr, QStringLiteral("%1 tüp kimlik kartı güncellendi.").arg(n));
    };
    ekle("/TupKimlikKarti/TupDonusumIslemi", "POST", true, [donusum](const Istek &i) { return donusum(i, true); });
    ekle("/TupKimlikKarti/TupSahibiDegistir", "POST", true, [donusum](const Istek &i) { return donusum(i, false); });

    // The members of the manifold bundles (cards with a PARENT_ID above 0), each with its
    // bundle card's item name as TUP_STOK_ADI_MTP.
    ekle("/TupKimlikKarti/MtpListesi", "POST", true, [this](const Istek &) {
        const Json kartlar = m_db.kayitlar("tup_kimlik_karti");
        const Json urunler = m_db.kayitlar("malzeme");
        Json uyeler = Json::array();
        for (const Json &k : kartlar) {
            const qint64 demet = tamsayi(k, "PARENT_ID", -1);
            if (demet <= 0)
                continue;
            Json u = k;
            const qint64 demetStogu = tamsayi(m_db.kayit("tup_kimlik_karti", demet).value_or(Json::object()), "TUP_STOK_ID", -1);
            u["TUP_STOK_ADI_MTP"] = toStd(adi(urunler, "LOGICALREF", demetStogu, "NAME"));
            u["TUP_STOK_ADI"] = toStd(adi(urunler, "LOGICALREF", tamsayi(k, "TUP_STOK_ID", -1), "NAME"));
            uyeler.push_back(std::move(u));
        }
        return basarili(std::move(uyeler));
    });
    // The cards the system believes are at a place: at a customer (cariID above 0) those
    // whose last customer it is, in the states at a customer (8, 9); else those of the
    // depot depoNR in any other state. "aranan" narrows by serial.
    ekle("/TupKimlikKarti/TupKimlikKartiAra", "POST", true, [this](const Istek &i) {
        const qint64 cari = tamsayi(i.alan(QStringLiteral("cariID"))).value_or(-1);
        const qint64 depo = tamsayi(i.alan(QStringLiteral("depoNR"))).value_or(-99);
        const QString aranan = i.alan(QStringLiteral("aranan")).trimmed();
        Json bulunan = Json::array();
        for (const Json &k : m_db.kayitlar("tup_kimlik_karti")) {
            const qint64 durum = tamsayi(k, "HAREKET_DURUM_ID", -1);
            const bool musteride = durum == 8 || durum == 9;
            const bool burada = cari > 0 ? musteride && tamsayi(k, "SON_DURUM_MUSTERI_ID", -1) == cari
                                         : !musteride && tamsayi(k, "SON_DURUM_DEPO_ID", -99) == depo;
            if (burada && (aranan.isEmpty() || metin(k, "SERI_NO").contains(aranan, Qt::CaseInsensitive)))
                bulunan.push_back(k);
        }
        return basarili(std::move(bulunan));
    });
    // A count approved: the counted cards not expected there are moved to the counted place
    // (a depot, or the customer in state 8), the expected ones not counted to the chosen
    // depot (state 6 when they were at a customer). The next card download brings them.
    ekle("/TupKimlikKarti/TupKimlikKartiSayim", "POST", true, [this](const Istek &i) {
        const auto yeniler = Demo::jsonAlan(i.alan(QStringLiteral("yeniGuncellenecekTuplerJson")));
        const auto eskiler = Demo::jsonAlan(i.alan(QStringLiteral("eskiTasinacakTuplerJson")));
        if (!yeniler || !yeniler->is_array() || !eskiler || !eskiler->is_array())
            return zarf(99, QStringLiteral("Sayım listeleri okunamadı: iki liste bekleniyordu."));
        const qint64 cari = tamsayi(i.alan(QStringLiteral("sayimYapilanCariID"))).value_or(-1);
        const qint64 depo = tamsayi(i.alan(QStringLiteral("sayimYapilanDepoID"))).value_or(-99);
        const qint64 hedef = tamsayi(i.alan(QStringLiteral("eskiTuplerIcinYeniDepo"))).value_or(-99);
        if (!eskiler->empty() && hedef < 0)
            return zarf(2, QStringLiteral("Eski tüpler için depo seçilmedi."));
        const Json depolar = m_db.kayitlar("depo");
        auto depoya = [&](Json &k, qint64 nr) {
            k["SON_DURUM_DEPO_ID"] = nr;
            k["SON_DURUM_DEPO"] = toStd(adi(depolar, "NR", nr, "NAME"));
            k["SON_DURUM_MUSTERI_ID"] = -1;
            k["SON_DURUM_MUSTERI"] = "";
            const qint64 durum = tamsayi(k, "HAREKET_DURUM_ID", -1);
            if (durum == 8 || durum == 9)
                k["HAREKET_DURUM_ID"] = 6;
        };
        int n = 0;
        for (const Json &s : *yeniler) {
            auto kart = m_db.kayit("tup_kimlik_karti", tamsayi(s, "TKK_ID", -1));
            if (!kart)
                continue;
            if (cari > 0) {
                (*kart)["SON_DURUM_MUSTERI_ID"] = cari;
                (*kart)["SON_DURUM_MUSTERI"] = toStd(adi(m_db.kayitlar("cari"), "LOGICALREF", cari, "DEFINITION_"));
                (*kart)["HAREKET_DURUM_ID"] = 8;
            } else {
                depoya(*kart, depo);
            }
            (*kart)["HAREKET_DURUM_ADI"] = toStd(adi(m_db.kayitlar("tup_hareket"), "ID", tamsayi(*kart, "HAREKET_DURUM_ID", -1), "ADI"));
            (*kart)["IS_SYNC"] = 1;
            m_db.kayitYaz("tup_kimlik_karti", *kart);
            ++n;
        }
        for (const Json &e : *eskiler) {
            auto kart = m_db.kayit("tup_kimlik_karti", tamsayi(e, "ID", -1));
            if (!kart)
                continue;
            depoya(*kart, hedef);
            (*kart)["HAREKET_DURUM_ADI"] = toStd(adi(m_db.kayitlar("tup_hareket"), "ID", tamsayi(*kart, "HAREKET_DURUM_ID", -1), "ADI"));
            (*kart)["IS_SYNC"] = 1;
            m_db.kayitYaz("tup_kimlik_karti", *kart);
            ++n;
        }
        return basarili(nullptr, QStringLiteral("%1 tüp kimlik kartı güncellendi.").arg(n));
    });
}

// The cylinder lines ("TUP", with the card's TKK_ID) of a dispatch note or a transfer the
// server took: the card takes the line's movement type as its state and moves with it: a
// transfer (TRCODE 25) into its destination depot, an outgoing line (TRCODE 8 or 7) to the
// customer, an incoming one (TRCODE 1) into the line's depot. The next card download
// brings the changed cards.
void DemoSunucu::tupKartlariniTasi(const Json &baslik, const Json &satirlar)
{
    if (!satirlar.is_array())
        return;
    const qint64 fisTuru = tamsayi(baslik, "TRCODE", 0);
    const qint64 cari = tamsayi(baslik, "CLIENTREF", -1);
    const Json depolar = m_db.kayitlar("depo");
    const Json hareketler = m_db.kayitlar("tup_hareket");
    for (const Json &s : satirlar) {
        if (!s.is_object() || metin(s, "SPECODE") != QLatin1String("TUP"))
            continue;
        auto kart = m_db.kayit("tup_kimlik_karti", tamsayi(s, "TKK_ID", -1));
        if (!kart)
            continue;
        const qint64 tr = tamsayi(s, "TRCODE", fisTuru);
        auto depoya = [&](qint64 nr) {
            (*kart)["SON_DURUM_DEPO_ID"] = nr;
            (*kart)["SON_DURUM_DEPO"] = toStd(adi(depolar, "NR", nr, "NAME"));
            (*kart)["SON_DURUM_MUSTERI_ID"] = -1;
            (*kart)["SON_DURUM_MUSTERI"] = "";
        };
        if (fisTuru == 25) {
            depoya(tamsayi(baslik, "HEDEF_DEPO", tamsayi(baslik, "DESTINDEX", 0)));
        } else if (tr == 8 || tr == 7) {
            if (cari <= 0)
                continue;
            (*kart)["SON_DURUM_MUSTERI_ID"] = cari;
            (*kart)["SON_DURUM_MUSTERI"] = toStd(adi(m_db.kayitlar("cari"), "LOGICALREF", cari, "DEFINITION_"));
        } else if (tr == 1) {
            depoya(tamsayi(s, "SOURCEINDEX", tamsayi(baslik, "SOURCEINDEX", 0)));
        } else {
            continue;
        }
        if (const qint64 durum = tamsayi(s, "TUP_HAREKET_TUR_ID", -1); durum >= 0) {
            (*kart)["HAREKET_DURUM_ID"] = durum;
            (*kart)["HAREKET_DURUM_ADI"] = toStd(adi(hareketler, "ID", durum, "ADI"));
        }
        (*kart)["IS_SYNC"] = 1;
        m_db.kayitYaz("tup_kimlik_karti", *kart);
    }
}
