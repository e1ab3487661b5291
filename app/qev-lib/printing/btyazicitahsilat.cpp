// The collection receipt: a collection or payment filled into its design.
#include "btyazici.h"
#include "btyazicitasarim.h"
#include "btyaziciozel.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/static.h"
#include "models/m_clcard.h"

#include <QDebug>

namespace {
using T = BtYaziciTasarim;
}

// Two kinds of failure leave this method. An empty text means there is no record to print; nothing
// at all means the record exists but its design could not be used or its due date could not be
// read. A caller has to test both before sending the result on.
QCoro::Task<std::optional<QString>> BtYazici::tahsilat(qint64 id, std::optional<double> dovizKuru,
                                                       std::optional<double> eskiBakiye,
                                                       std::optional<std::vector<Json>> fisDetaylari,
                                                       qint64 tasarimId, std::optional<double> yeniBakiye)
{
    // 1. The record.
    Json kayit;
    // A non-empty list from the caller replaces the lookup: its first row is the record and `id`
    // is not consulted. An empty list counts as none and falls back to the search by PK_ID.
    if (fisDetaylari && !fisDetaylari->empty()) {
        kayit = fisDetaylari->front();
    } else {
        BaseRepository::GetAllArgs a;
        a.entity = Json{{"PK_ID", id}};
        const DbResult<Rows> satirlar = d->tahsilatlar.getAll(a);
        if (!satirlar || satirlar->empty())
            co_return QString();
        kayit = satirlar->front();
    }
    if (!kayit.is_object())
        co_return QString();
    // The list hands in the view's rows as they are stored: the customer's name with them.
    T::sifreCoz(kayit, {{"DEFINITION_", "CARI"}});

    // 2. and 3. The kind word and the bank account.
    const qint64 tur = QevAlan::tamSayiMetinDahil(kayit, "M_TYPE").value_or(0);
    // Indexed by kind minus one, so kind 3 prints "Senet". The range test below guards the index;
    // a missing kind reads as 0 and leaves the word empty.
    static const char *turler[] = {"Nakit", "Cek", "Senet", "Kredi"};
    const QString turAdi = tur >= 1 && tur <= 4 ? QString::fromLatin1(turler[tur - 1]) : QString();
    QString bankaHesabi;
    if (tur == 4) {
        BaseRepository::GetAllArgs a;
        // A record without BANKACC_REF searches for -1. When no account comes back the bank text
        // stays empty and the receipt is still printed.
        a.entity = Json{{"LOGICALREF", QevAlan::tamSayiMetinDahil(kayit, "BANKACC_REF").value_or(-1)}};
        const DbResult<Rows> hesaplar = d->bankaHesaplari.getAll(a);
        if (hesaplar && !hesaplar->empty())
            bankaHesabi = T::metin(hesaplar->front(), "DEFINITION_");
    }

    // 4. The design.
    const std::optional<std::vector<Json>> tasarimlar = T::tasarimlar(d->tasarimlar);
    if (!tasarimlar)
        co_return std::nullopt;
    // A positive id from the caller wins over the PRINT_DESIGN_TMT setting. The built-in design
    // below covers an id that is not in the list; a store that could not be read has already ended
    // the method.
    std::optional<Json> tasarim =
        T::idIle(*tasarimlar, tasarimId > 0 ? tasarimId : T::ayarliTasarim("PRINT_DESIGN_TMT"));
    if (!tasarim)
        tasarim = T::yerlesik(QStringLiteral("tasarim.tahsilat"));
    if (!tasarim)
        co_return std::nullopt;

    // 5. The customer's currency; a rate handed in wins, in lira.
    const qint64 cariRef = QevAlan::tamSayiMetinDahil(kayit, "CLCARD_ID").value_or(-1);
    // With a rate handed in, the currency lookup is skipped and the code stays TRY. Without one,
    // 1.0 holds until a currency row is found.
    double kur = dovizKuru.value_or(1.0);
    QString dovizKodu = QStringLiteral("TRY");
    BaseRepository::GetAllArgs cariAra;
    cariAra.entity = Json{{"LOGICALREF", cariRef}};
    const Rows cariler = d->cariler.getAll(cariAra).valueOr({});
    if (!cariler.empty() && !dovizKuru) {
        BaseRepository::GetAllArgs a;
        a.entity = Json{{"DovizTipi", QevAlan::tamSayiMetinDahil(cariler.front(), "CCURRENCY").value_or(0)}};
        const Rows dovizler = d->dovizler.getAll(a).valueOr({});
        if (!dovizler.empty()) {
            kur = T::sayi(dovizler.front(), "EfektifSatis", 1.0);
            const Json &kisaltma = QevAlan::deger(dovizler.front(), "DovizKisaltma");
            dovizKodu = kisaltma.is_null() ? QStringLiteral("TRY") : T::metin(dovizler.front(), "DovizKisaltma");
            // The rate divides TOTAL further down, so a zero, negative or NaN value from the
            // currency row is replaced by 1; the negated comparison is what catches NaN.
            if (!(kur > 0))
                kur = 1;
        }
    }

    // 6. The design's parts.
    const std::optional<T::Parcalar> parca = T::ayir(*tasarim, 2, false);
    if (!parca)
        co_return std::nullopt;
    // The two parts asked for are the page here and the field attributes, which `ayir` has already
    // parsed.
    QString sayfa = parca->parcalar[0];
    const Json &oz = parca->ozellikler;
    const int en = parca->genislik;

    // 7. Balances.
    const double bakiye = T::sayi(kayit, "DEBIT") - T::sayi(kayit, "CREDIT");
    const qint64 yon = QevAlan::tamSayiMetinDahil(kayit, "CP_TYPE").value_or(0);
    double yeni = bakiye;
    // DEBIT 500 and CREDIT 200 give a balance of 300; a TUTAR of 100 makes it 200 for direction 1
    // and 400 for direction 2. Another direction leaves it unchanged.
    if (yon == 1)
        yeni -= T::sayi(kayit, "TUTAR");
    else if (yon == 2)
        yeni += T::sayi(kayit, "TUTAR");
    // The two overrides are independent: `eskiBakiye` changes the printed old balance alone, since
    // the new one is worked out from the record's own figures.
    const double eski = eskiBakiye.value_or(bakiye);
    yeni = yeniBakiye.value_or(yeni);

    // 8. The balance in the customer's currency.
    const M_CLCARD kart = d->cariler.cariKartGetirID(cariRef);
    // The card's currency balance is taken as the one after this record, so the old one is worked
    // out backwards. With 50 on the card, TOTAL 300 and rate 30 the amount is 10, and the old
    // balance is 40 for direction 2 and 60 otherwise.
    const double dovizliBakiye = kart.getReal("DOVIZLI_BAKIYE").value_or(0);
    const double dovizliTutar = T::sayi(kayit, "TOTAL") / kur;
    // Before a collection the customer owed the amount more; before a payment, less.
    const double eskiDovizliBakiye = yon == 2 ? dovizliBakiye - dovizliTutar : dovizliBakiye + dovizliTutar;

    // The due date as a day; a record without one prints none.
    QString vade;
    if (const Json &v = QevAlan::deger(kayit, "EXPIRY_DATE"); !v.is_null() && !(v.is_string() && v.get<std::string>().empty())) {
        const auto metin = QevAlan::metin(v);
        const auto tarih = metin ? QevDateTime::fromIso(*metin) : std::nullopt;
        if (!tarih) {
            qWarning() << "Tahsilatın vade tarihi okunamadı:" << QevAlan::duzMetin(v);
            co_return std::nullopt;
        }
        vade = tarih->date().toString(QStringLiteral("dd.MM.yyyy"));
    }

    // 9. Filling.
    const QSet<QString> adlar = T::Dolgu::adaylar(sayfa);
    // `Dolgu` keeps references to `oz` and `adlar`, so both must stay alive until `uygula` has
    // run; a temporary in their place would dangle.
    T::Dolgu dolgu(oz, en, adlar);
    const auto yaz = [&dolgu](const char *ad, const QString &deger, bool html = false) {
        dolgu.ekle(QString::fromLatin1(ad), deger, html);
    };
    const Json &firmaBilgi = QevAlan::sistemAyari("FIRMA_BILGILERI");
    const QDateTime simdiki = simdi();
    const Json kullanici = d->localStorage.storagePersonelGetirMapped().value_or(Json::object());
    yaz("UstBilgi", QevAlan::duzMetin(QevAlan::sistemAyari("TAHSILAT_UST_BILGI")));
    yaz("Tarih", simdiki.toString(QStringLiteral("dd.MM.yyyy")));
    yaz("Saat", simdiki.toString(QStringLiteral("HH:mm")));
    yaz("FisNo", T::metin(kayit, "FICHE_NO"));
    yaz("Baslik", T::metin(kayit, "TITLE"));
    yaz("Aciklama", T::metin(kayit, "DESCR"));
    yaz("CariBaslik", turkishToEnglish(QevAlan::deger(kayit, "CARI")));
    yaz("CariKodu", T::metin(kayit, "CARI_KODU"));
    yaz("EskiBakiye", T::para(eski));
    yaz("YeniBakiye", T::para(yeni));
    yaz("VadeTarihi", vade);
    yaz("Personel", turkishToEnglish(QevAlan::deger(kullanici, "DEFINITION_")));
    yaz("BankaHesapBilgi", turkishToEnglish(bankaHesabi));
    yaz("Tutar", T::para(T::sayi(kayit, "TOTAL")));
    yaz("TahsilatTuru", turAdi);
    yaz("EskiBakiyeDovizli", T::para(eskiDovizliBakiye));
    yaz("YeniBakiyeDovizli", T::para(dovizliBakiye));
    yaz("TutarDovizli", T::para(dovizliTutar));
    yaz("Kur", T::para(kur));
    yaz("Doviz", dovizKodu);
    yaz("FirmaEposta", T::metin(firmaBilgi, "FIRMA_EPOSTA"));
    yaz("FirmaTelefon", T::metin(firmaBilgi, "FIRMA_TEL"));
    yaz("FirmaIbanBilgi", T::metin(firmaBilgi, "FIRMA_IBAN_BILGI"));
    yaz("FirmaWebAdres", T::metin(firmaBilgi, "FIRMA_WEB_ADRES"));
    // The logo is the one value passed as html, so its markup reaches the page unescaped.
    yaz("FirmaLogo", T::metin(firmaBilgi, "FIRMA_LOGO"), true);
    // A token of the design that has no `yaz` call above stays in the page as written.
    co_return dolgu.uygula(sayfa);
}
