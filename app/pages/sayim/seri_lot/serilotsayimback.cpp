/*
 * Holds the rules for counting a serial or lot code that may already be counted. `sayimKaydi`
 * builds the new record, `tekrarSorusu` and `tekrarSecenekleri` give the question and its answers,
 * and `secimUygula` changes the record by the answer's number. Those numbers tie the last two
 * together, so they must be changed in both.
 */
#include "serilotsayimback.h"

#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "pages/sayim/sayimback.h"

namespace {

// A whole number of a row as the record carries it; `yoksa` when it has none.
Json sayiAlani(const Json &satir, std::string_view alan, qint64 yoksa)
{
    return QevAlan::tamKismiMetinDahil(satir, alan).value_or(yoksa);
}

} // namespace

Json SeriLotSayimBack::sayimKaydi(const QString &kod, const Json &depo, const Json &personel, const Json &urunId,
                                  const QevDateTime &an)
{
    Json k = Json::object();
    // Choices 1 and 2 replace this with the ID of an existing record; choice 3 leaves it.
    k["ID"] = "-1";
    k["SERI_LOT_CODE"] = toStd(kod);
    k["TARIH"] = toStd(SayimBack::filtreTarihi(an));
    k["AMBAR_NO"] = sayiAlani(depo, "NR", 0);
    k["CLIENT_ID"] = sayiAlani(personel, "ID", -1);
    k["MIKTAR"] = 1.0;
    k["URUN_ID"] = urunId;
    k["VARYANT_ID"] = "0";
    return k;
}

std::vector<SeriLotSayimBack::Secenek> SeriLotSayimBack::tekrarSecenekleri(const Json &tanim, const Json &depo,
                                                                         const Json &sayilanlar)
{
    std::vector<Secenek> s;
    s.push_back({QStringLiteral("Kaydetme işlemine devam et"), 1});
    if (lot(tanim)) {
        s.push_back({QStringLiteral("Var olanın üzerine ekle"), 2});
        const Json &ilk = sayilanlar.is_array() && !sayilanlar.empty() ? sayilanlar.front() : Json();
        // A number missing on one side only also counts as a different warehouse.
        if (QevAlan::tamKismiMetinDahil(depo, "NR") != QevAlan::tamKismiMetinDahil(ilk, "AMBAR_NO"))
            s.push_back({QStringLiteral("Her iki kayıdıda tut.(Eğer farklı depolardaysa)"), 3});
    }
    s.push_back({QStringLiteral("Vazgeç"), 0});
    return s;
}

QString SeriLotSayimBack::tekrarSorusu(const Json &sayilanlar)
{
    const Json &ilk = sayilanlar.is_array() && !sayilanlar.empty() ? sayilanlar.front() : Json();
    return QStringLiteral("Girilen kod ") + QevAlan::duzMetin(ilk, "DEPO_ADI") +
           QStringLiteral(" deposunda bulundu. Ne yapmak ister siniz?");
}

const Json &SeriLotSayimBack::kullanilacakKayit(const Json &depo, const Json &sayilanlar)
{
    // Static, because a reference is returned. Otherwise the result points into `sayilanlar`,
    // which must outlive it.
    static const Json bos = Json::object();
    if (!sayilanlar.is_array() || sayilanlar.empty())
        return bos;
    const std::optional<qint64> nr = QevAlan::tamKismiMetinDahil(depo, "NR");
    for (const Json &k : sayilanlar)
        if (nr && QevAlan::tamKismiMetinDahil(k, "AMBAR_NO") == nr)
            return k;
    // No record is in the selected warehouse, so the first one listed is used.
    return sayilanlar.front();
}

bool SeriLotSayimBack::secimUygula(Json &kayit, int secim, const Json &depo, const Json &sayilanlar)
{
    // 0 and numbers outside 1 to 3 leave the record untouched.
    if (secim < 1 || secim > 3)
        return false;
    if (secim == 3)
        return true;
    const Json &eski = kullanilacakKayit(depo, sayilanlar);
    // Choice 1 takes over the ID and keeps the quantity 1. Choice 2 also adds the old quantity: 4
    // counted before gives 5.
    kayit["ID"] = QevAlan::deger(eski, "ID");
    // The quantity added to is that of the record updated, whichever warehouse the
    // server listed first.
    if (secim == 2)
        kayit["MIKTAR"] = 1.0 + QevAlan::ondalikMetinDahil(eski, "MIKTAR").value_or(0.0);
    return true;
}

bool SeriLotSayimBack::gercek(const Json &satir) { return QevAlan::tamKismiMetinDahil(satir, "GERCEK") == 1; }

bool SeriLotSayimBack::lot(const Json &satir) { return QevAlan::tamKismiMetinDahil(satir, "SLTYPE") == 1; }

QString SeriLotSayimBack::kaldirmaSorusu(const Json &satir)
{
    return QevAlan::duzMetin(satir, "SERI_LOT_CODE") +
           QStringLiteral(" numaralı kayıt listeden kaldırılacaktır. Devam etmek istiyor musunuz?");
}
