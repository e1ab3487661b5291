/*
 * Fills a message template in one coroutine, sablonHazirla, which reads a record, its customer
 * and, for a document, its lines, and replaces the placeholders by plain text search. The small
 * helpers above it turn a Json value of any kind into text, number or money, so a missing column
 * ends as empty text or zero rather than as an error. A failed read ends the whole fill through
 * basarisiz, while a record or customer that does not exist only skips its own step. The order of
 * the steps matters: each replacement works on the text the earlier ones left, so whichever step
 * fills a placeholder first decides its value.
 */
#include "dinamiksablon.h"

#include "business/bllsiparisdetay.h"
#include "models/m_firma.h"
#include "printing/btyazici.h"
#include "printing/btyazicitasarim.h"
#include "qevsayibicimi.h"
#include "qevalan.h"
#include "qevdatetime.h"
#include "static.h"

#include <QDateTime>
#include <QDebug>
#include <utility>
#include <vector>

namespace {

bool var(const Json &row, const char *key) { return !QevAlan::deger(row, key).is_null(); }

// A value as it is written into a message; a missing value, a list or a map is the empty
// text.
QString metin(const Json &v) { return v.is_structured() ? QString() : QevAlan::duzMetin(v); }

// A number of a row (or the text of one); a missing value, or one that is no number,
// counts as zero.
double sayi(const Json &v) { return QevAlan::ondalikMetinDahil(v).value_or(0.0); }

QString para(double d) { return Ortak::formatMoney(d); }

// Replaces every occurrence, and a placeholder that is not in the text costs only the search. The
// text put in is not searched again by this call, but the calls after it do see it.
void degistir(QString &text, const char *placeholder, const QString &value)
{
    text.replace(QString::fromUtf8(placeholder), value);
}

BaseRepository::GetAllArgs filtre(Json entity)
{
    BaseRepository::GetAllArgs a;
    a.entity = std::move(entity);
    return a;
}

// The reason goes to the debug log; the caller only learns that it failed.
std::optional<Json> basarisiz(const QString &neden)
{
    qDebug().noquote() << "şablon doldurulamadı:" << neden;
    return std::nullopt;
}

} // namespace

DinamikSablon::DinamikSablon() = default;

// The template and the arguments are taken by value, so they live in the coroutine for as long as
// it runs. The object must live that long too, since its members are still read after the lines
// have been awaited.
QCoro::Task<std::optional<Json>> DinamikSablon::sablonHazirla(QString sablon, Args args)
{
    // 1. The record: a collection row for modules 4 and 5, else a document header.
    const bool tahsilat = args.modul == 4 || args.modul == 5;
    // The casts give both branches the common base type; two different derived classes could not
    // share one conditional expression. From here on both kinds of record are read through the
    // same call.
    const BaseRepository &kaynak = tahsilat ? static_cast<const BaseRepository &>(m_tahsilatlar)
                                            : static_cast<const BaseRepository &>(m_belgeler);
    auto kayitlar = kaynak.getAll(filtre(Json{{"PK_ID", args.belgeID}}));
    if (!kayitlar)
        co_return basarisiz(kayitlar.error());
    const bool kayitYok = kayitlar->empty();
    // Without a row the later steps still get an object to look columns up in. It names no
    // customer, so the search below comes to args.cariID, and kayitYok keeps step 4 from filling
    // anything from it.
    Json kayit = kayitYok ? Json{{"PK_ID", -999}, {"FICHENO", ""}} : kayitlar->front();
    // With SIFRELEME_KULLAN the customer fields are stored enciphered: the message, the
    // telephone and the mail address take them deciphered.
    if (tahsilat)
        BtYaziciTasarim::sifreCoz(kayit, {{"DEFINITION_", "CARI"}});
    else
        BtYaziciTasarim::sifreCoz(kayit, BtYaziciTasarim::basliktakiCariAlanlari());

    // "A*-*B" gives the message "A" and the line block "B". The parts are read with value(), which
    // answers an empty text for a part that is not there.
    const QStringList parcalar = sablon.split(QStringLiteral("*-*"));
    QString mesaj = parcalar.value(0);

    // 2. An empty message needs nothing further.
    if (mesaj.isEmpty())
        co_return Json{{"mesaj", ""}, {"telefon", ""}, {"mail", ""}};

    // 3. The customer: the record's, else the one given.
    Json cariRef = QevAlan::deger(kayit, "CLIENTREF");
    // Only a null moves the search on: a CLIENTREF that is present is used whatever number it
    // holds, then CLCARD_ID, then the caller's id.
    if (cariRef.is_null())
        cariRef = QevAlan::deger(kayit, "CLCARD_ID");
    if (cariRef.is_null())
        cariRef = args.cariID;
    std::optional<Json> cari;
    {
        auto cariler = m_cariKart.getAll(filtre(Json{{"LOGICALREF", cariRef}}));
        // A read that fails ends the fill, but a read that finds no card does not: cari then stays
        // empty and the message goes out without the card's fields.
        if (!cariler)
            co_return basarisiz(cariler.error());
        if (!cariler->empty()) {
            // Copied out because the result it comes from ends with this block, while steps 6 and
            // 7 still need the card.
            cari = cariler->front();
        }
    }

    // 5. (read first: the balance before the document needs its total) The lines of a
    // document; a collection or payment id names no document.
    std::optional<LINE_DETAILS> toplamlar;
    if (!kayitYok && !tahsilat) {
        BllSiparisDetay detaylar;
        BllSiparisDetay::ListeleArgs la;
        // The one value for the "?" in the condition passed to detayListele below; the two must
        // stay in step.
        la.params = {Json(args.belgeID)};
        const qint64 trCode = QevAlan::tamSayiMetinDahil(kayit, "TRCODE").value_or(-1);
        auto listele = detaylar.detayListele("ORDFICHEREF=?", trCode, std::move(la));
        // The repository object stays alive in this block until the awaited read has ended.
        DbResult<LINE_DETAILS> okunan = co_await std::move(listele);
        if (!okunan)
            co_return basarisiz(okunan.error());
        toplamlar = std::move(*okunan);
    }
    // Zero when no lines were read, as for a collection, so the balance before the record then
    // equals the current balance.
    const double genelToplam = toplamlar ? toplamlar->tutar("GENEL_TOPLAM") : 0.0;

    // 4. The record's placeholders.
    if (!kayitYok) {
        // The test is for null and not for empty text: a FICHENO that holds "" is used as it is,
        // and FICHE_NO is not looked at.
        const Json &fisNo = var(kayit, "FICHENO") ? QevAlan::deger(kayit, "FICHENO") : QevAlan::deger(kayit, "FICHE_NO");
        // The first of the due dates that reads as a date.
        std::optional<QevDateTime> vadeTarihi;
        // VADE_TARIHI comes first; when it is missing, no text or unreadable, EXPIRY_DATE gets its
        // turn.
        for (const char *alan : {"VADE_TARIHI", "EXPIRY_DATE"}) {
            const Json &v = QevAlan::deger(kayit, alan);
            if (v.is_string())
                vadeTarihi = QevDateTime::fromIso(v.get<std::string>());
            if (vadeTarihi)
                break;
        }
        // Guarantees a date, as the table below reads vadeTarihi without asking whether it is set.
        if (!vadeTarihi)
            vadeTarihi = QevDateTime::fromIso("2000-01-01");

        const M_FIRMA &firma = Static::firma();
        // With nobody signed in an empty object takes the user's place, and the name placeholder
        // is filled with empty text.
        const Json kullanici = m_localStorage.storagePersonelGetirMapped().value_or(Json::object());
        const QDateTime simdi = BtYazici::simdi();

        QString belgeTur;
        // Three cases, and the missing value must be tested first: sayi would turn null into 0 and
        // a paper document would come out as an e-archive one. The text "0" counts as 0 here.
        const Json &efatura = QevAlan::deger(kayit, "ACCEPTEINV");
        if (efatura.is_null())
            belgeTur = QStringLiteral("Kağıt");
        else if (sayi(efatura) == 0.0)
            belgeTur = QStringLiteral("E-Arşiv");
        else
            belgeTur = QStringLiteral("E-Fatura");

        QString tahsilatTuru;
        const Json &mTur = QevAlan::deger(kayit, "M_TYPE");
        // Only a stored integer picks a name; the text "1" or a code outside 1 to 4 leaves the
        // placeholder filled with empty text.
        if (mTur.is_number_integer()) {
            switch (mTur.get<qint64>()) {
            case 1: tahsilatTuru = QStringLiteral("Nakit"); break;
            case 2: tahsilatTuru = QStringLiteral("Cek"); break;
            case 3: tahsilatTuru = QStringLiteral("Senet"); break;
            case 4: tahsilatTuru = QStringLiteral("Kredi"); break;
            default: break;
            }
        }

        const Json cariBaslik = var(kayit, "CLCARD_DEFINITION") ? QevAlan::deger(kayit, "CLCARD_DEFINITION")
                                                                : QevAlan::deger(kayit, "CARI");
        // Debit less credit: 1500 against 400 gives 1100. With a document total of 250, the
        // balance before the document is then 1100 - 250 = 850.
        const double sonBakiye = sayi(QevAlan::deger(kayit, "CARI_DEBIT")) - sayi(QevAlan::deger(kayit, "CARI_CREDIT"));

        // All values are worked out before the first replacement, so none depends on the order of
        // the rows. Two balances are told apart here: "#YeniBakiye#" comes from the record's DEBIT
        // and CREDIT, "#SonBakiye#" from its CARI_DEBIT and CARI_CREDIT.
        const std::vector<std::pair<const char *, QString>> degerler = {
            {"#FirmaBaslik#", metin(firma.get("NAME"))},
            {"#FirmaAdres#", metin(firma.get("ADDRESS"))},
            {"#FirmaVd#", metin(firma.get("TAXOFF"))},
            {"#FirmaVn#", metin(firma.get("TAXNR"))},
            {"#Tarih#", simdi.toString(QStringLiteral("dd.MM.yyyy"))},
            {"#Saat#", simdi.toString(QStringLiteral("HH:mm"))},
            {"#YeniBakiye#", para(sayi(QevAlan::deger(kayit, "DEBIT")) - sayi(QevAlan::deger(kayit, "CREDIT")))},
            {"#Tutar#", para(sayi(QevAlan::deger(kayit, "TOTAL")))},
            {"#BelgeTur#", belgeTur},
            {"#TahsilatTuru#", tahsilatTuru},
            {"#FisNo#", metin(fisNo)},
            {"#BelgeNo#", metin(QevAlan::deger(kayit, "DOCODE"))},
            {"#GenelAciklama1#", metin(QevAlan::deger(kayit, "GENEXP1"))},
            {"#GenelAciklama2#", metin(QevAlan::deger(kayit, "GENEXP2"))},
            {"#GenelAciklama3#", metin(QevAlan::deger(kayit, "GENEXP3"))},
            {"#GenelAciklama4#", metin(QevAlan::deger(kayit, "GENEXP4"))},
            {"#CariBaslik#", metin(cariBaslik)},
            {"#CariBaslik2#", metin(QevAlan::deger(kayit, "CLCARD_DEFINITION2"))},
            {"#CariKodu#", metin(QevAlan::deger(kayit, "CARI_KODU"))},
            {"#Adres1#", metin(QevAlan::deger(kayit, "ADDR1"))},
            {"#Adres2#", metin(QevAlan::deger(kayit, "ADDR2"))},
            {"#Tel1#", metin(QevAlan::deger(kayit, "TELNRS1"))},
            {"#Tel2#", metin(QevAlan::deger(kayit, "TELNRS2"))},
            {"#Ilce#", metin(QevAlan::deger(kayit, "TOWN"))},
            {"#Sehir#", metin(QevAlan::deger(kayit, "CITY"))},
            {"#Fax#", metin(QevAlan::deger(kayit, "FAXNR"))},
            {"#VergiDairesi#", metin(QevAlan::deger(kayit, "TAXOFFICE"))},
            {"#VergiNumarasi#", metin(QevAlan::deger(kayit, "TAXNR"))},
            {"#TCkimlik#", metin(QevAlan::deger(kayit, "TCKNO"))},
            {"#EPosta#", metin(QevAlan::deger(kayit, "EMAILADDR"))},
            {"#SonBakiye#", para(sonBakiye)},
            {"#PersonelBilgisi#", BtYazici::turkishToEnglish(metin(QevAlan::deger(kullanici, "DEFINITION_")))},
            {"#VadeTarihi#", vadeTarihi->date().toString(QStringLiteral("dd.MM.yyyy"))},
            {"#OncekiBakiye#", para(sonBakiye - genelToplam)},
        };
        for (const auto &[ad, deger] : degerler)
            degistir(mesaj, ad, deger);
    }

    // 5. The lines, their totals and the VAT groups, for a document that has lines.
    if (toplamlar && !toplamlar->DETAYLAR.empty()) {
        // An empty second part still counts as a block; each line then adds nothing to the text.
        const bool blokVar = parcalar.size() >= 2;
        const QString blok = parcalar.value(1);
        QString kalemler;
        double agirlik = 0, miktarToplam = 0;
        for (const M_ORDER_LINE &kayitSatir : toplamlar->DETAYLAR) {
            // The line goes back to a Json object so that its fields can be looked up by column
            // name like those of the record.
            const Json s = kayitSatir.toJson();
            const auto n = [&s](const char *k) { return sayi(QevAlan::deger(s, k)); };
            // Summed ahead of the block test, so a template without a block gets its weight too. A
            // line with no readable amount counts as one unit: 2.5 with amount 4 adds 10, without
            // an amount 2.5.
            if (var(s, "UINFO8"))
                agirlik += n("UINFO8") * QevAlan::ondalikMetinDahil(QevAlan::deger(s, "AMOUNT")).value_or(1.0);
            if (!blokVar)
                continue;
            // Each line starts from a fresh copy of the block, as the replacements use up its
            // placeholders.
            QString satir = blok;
            // The unit price with VAT is worked out here from PRICE and VAT: 100 at 18 gives 118.
            // The row totals are taken as the line carries them.
            const std::vector<std::pair<const char *, QString>> satirDegerleri = {
                {"#StokBaslik#", BtYazici::turkishToEnglish(QevAlan::deger(s, "STOCK_NAME"))},
                {"#StokKodu#", metin(QevAlan::deger(s, "STOCK_CODE"))},
                {"#StokBarkod#", metin(QevAlan::deger(s, "UNIT_BARCODE"))},
                {"#Miktar#", QevSayiBicimi::ondalik(n("AMOUNT"))},
                {"#Birim#", metin(QevAlan::deger(s, "UNITLINE_NAME"))},
                {"#BirimFiyat#", para(n("PRICE"))},
                {"#KdvDahilBirimFiyat#", para(n("PRICE") * (1 + n("VAT") / 100))},
                {"#KdvOrani#", QString::number(QevAlan::tamKismiMetinDahil(QevAlan::deger(s, "VAT")).value_or(0))},
                {"#Iskonto1#", para(n("DISCOUNT1"))},
                {"#Iskonto2#", para(n("DISCOUNT2"))},
                {"#Iskonto3#", para(n("DISCOUNT3"))},
                {"#SatirToplam#", para(n("SATIR_TOPLAM"))},
                {"#SatirToplamKdvli#", para(n("SATIR_TOPLAM") + n("SATIR_KDV_TOPLAM"))},
                {"#SatirAraToplam#", para(n("SATIR_ARA_TOPLAM"))},
                {"#SatirGenelToplam#", para(n("SATIR_GENELTOPLAM"))},
                {"#SatirKdvToplam#", para(n("SATIR_KDV_TOPLAM"))},
                {"#SatirIskontoToplam#", para(n("SATIR_ISKONTO_TOPLAM"))},
                {"#SatirAciklama#", metin(QevAlan::deger(s, "LINEEXP"))},
            };
            for (const auto &[ad, deger] : satirDegerleri)
                degistir(satir, ad, deger);
            // Nothing is put between the lines; a line break has to be part of the block itself.
            kalemler += satir;
            miktarToplam += n("AMOUNT");
        }
        const Json gruplar = toplamlar->get("TOPLAM_KDV_GROUP");
        if (gruplar.is_array()) {
            for (const Json &g : gruplar) {
                const double oran = sayi(QevAlan::deger(g, "KDV_ORANI"));
                const double kdv = sayi(QevAlan::deger(g, "TOPLAM_KDV"));
                // The rate becomes part of the placeholder's name, so it is written as an integer:
                // a rate of 18 fills "#KdvToplam18#".
                const QString r = QString::number(QevAlan::tamKismiMetinDahil(QevAlan::deger(g, "KDV_ORANI")).value_or(0));
                mesaj.replace(QStringLiteral("#KdvToplam") + r + QLatin1Char('#'), para(kdv));
                // The taxed amount is worked back from the tax: 36 at 18 percent gives 36 * 100 /
                // 18 = 200. A zero rate has no such way back and would divide by zero.
                if (oran > 0)
                    mesaj.replace(QStringLiteral("#KdvMatrah") + r + QLatin1Char('#'), para(kdv * 100 / oran));
            }
        }
        const auto t = [&toplamlar](const char *k) { return toplamlar->tutar(k); };
        // "#kalemler#" has to stay first: the line texts enter the message there, and the rows
        // after it then fill the totals used inside a block as well. The closing "#" keeps
        // "#KdvToplam#" from matching the start of "#KdvToplam18#".
        const std::vector<std::pair<const char *, QString>> toplamDegerleri = {
            {"#kalemler#", kalemler},
            {"#Toplam#", para(t("TOPLAM"))},
            {"#ToplamKdvli#", para(t("TOPLAM") + t("TOPLAM_KDV"))},
            {"#AraToplam#", para(t("ARA_TOPLAM"))},
            {"#GenelToplam#", para(t("GENEL_TOPLAM"))},
            {"#IskontoToplam#", para(t("TOPLAM_ISKONTO"))},
            {"#KdvToplam#", para(t("TOPLAM_KDV"))},
            {"#Agirlik#", para(agirlik)},
            {"#KalemSayisi#", QString::number(toplamlar->DETAYLAR.size())},
            {"#MiktarToplam#", para(miktarToplam)},
        };
        for (const auto &[ad, deger] : toplamDegerleri)
            degistir(mesaj, ad, deger);
        // Must come after the VAT groups, as it would otherwise overwrite their amounts with "0".
        for (const char *ad : {"#KdvToplam0#", "#KdvToplam1#", "#KdvToplam8#", "#KdvToplam18#", "#KdvToplam0Dovizli#",
                               "#KdvToplam1Dovizli#", "#KdvToplam8Dovizli#", "#KdvToplam18Dovizli#"})
            degistir(mesaj, ad, QStringLiteral("0"));
    }

    // 6. The customer card's placeholders: they matter when there was no record.
    if (cari) {
        // These names are filled in step 4 too, so with a record its own values have already taken
        // their places in the message and the card fills only what is left.
        const std::pair<const char *, const char *> cariAlanlari[] = {
            {"#CariBaslik#", "DEFINITION_"}, {"#CariBaslik2#", "DEFINITION2"}, {"#CariKodu#", "CODE"},
            {"#Adres1#", "ADDR1"},           {"#Adres2#", "ADDR2"},            {"#Tel1#", "TELNRS1"},
            {"#Tel2#", "TELNRS2"},           {"#Ilce#", "TOWN"},               {"#Sehir#", "CITY"},
            {"#Fax#", "FAXNR"},
        };
        for (const auto &[ad, sutun] : cariAlanlari)
            degistir(mesaj, ad, metin(QevAlan::deger(*cari, sutun)));
    }

    // 7. The customer's telephone (without one leading "0") and mail address.
    QString telefon;
    QString mail;
    if (cari) {
        // Taken from the card and not from the record, even when the record has a telephone of its
        // own.
        telefon = metin(QevAlan::deger(*cari, "TELNRS1"));
        if (telefon.startsWith(QLatin1Char('0')))
            telefon.remove(0, 1);
        mail = metin(QevAlan::deger(*cari, "EMAILADDR"));
    }
    co_return Json{{"mesaj", toStd(mesaj)}, {"telefon", toStd(telefon)}, {"mail", toStd(mail)}};
}
