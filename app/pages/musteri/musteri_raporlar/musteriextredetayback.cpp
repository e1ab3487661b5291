/*
 * Turns the transaction code of an account movement into a request, loads the reply as a row store
 * and prepares the figures and texts shown for it. `getir` is the main path: `kaynak` classes the
 * code, `istek` names the request, the lines are decoded into a store, and for an invoice
 * `faturaOku` checks the header, drops the discount lines and adds the computed columns. Column
 * keys and titles are then picked by the same source value. The class keeps no state between
 * calls; what a load produces travels in the returned `ExtreDetayi`.
 */
#include "musteriextredetayback.h"

#include "business/blldovizcins.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevhttp.h"
#include "classes/qevlisteistegi.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"

namespace {

// The texts built below are HTML, so a `<` or `&` in a firm or customer name has to be escaped
// before it is joined in.
QString kacis(const QString &t) { return t.toHtmlEscaped(); }

// A figure that is missing or cannot be read counts as 0, which lets the discount and the totals
// be computed without a check at each field. `VAT` is read apart from this, because its absence
// has to refuse the line.
double sayi(const Json &satir, const char *k) { return QevAlan::ondalikMetinDahil(satir, k).value_or(0.0); }

} // namespace

// The ranges do not overlap and 0 lies in none of them: 35 gives an invoice, -1 and 81 an order,
// 20 gives `yok`. A new code needs a range here and, for a new source, a request in `istek` and an
// entry in both column lists.
ExtreDetayKaynagi MusteriExtreDetayBack::kaynak(qint64 k)
{
    if (k >= 30 && k <= 40)
        return ExtreDetayKaynagi::fatura;
    if (k >= 61 && k <= 64)
        return ExtreDetayKaynagi::cekSenet;
    if (k < 0 || k == 81 || k == 82)
        return ExtreDetayKaynagi::siparis;
    if (k >= 1 && k <= 10)
        return ExtreDetayKaynagi::stokFisi;
    return ExtreDetayKaynagi::yok;
}

std::optional<ExtreDetayIstegi> MusteriExtreDetayBack::istek(ExtreDetayKaynagi k)
{
    switch (k) {
    // `alan` is a bare pointer; it points at a string literal, so the returned struct may be
    // copied and kept without an owner for it.
    case ExtreDetayKaynagi::fatura: return ExtreDetayIstegi{QStringLiteral("/Malzeme/StokHareket_FaturaID"), "fatura_id"};
    case ExtreDetayKaynagi::cekSenet:
        return ExtreDetayIstegi{QStringLiteral("/Raporlar/CekSenetHareketleri_ByRollRef"), "rollref"};
    case ExtreDetayKaynagi::siparis: return ExtreDetayIstegi{QStringLiteral("/Belge/LogoSiparisDetaylari"), "orfiche_ref"};
    case ExtreDetayKaynagi::stokFisi:
        return ExtreDetayIstegi{QStringLiteral("/Belge/LogoStokFisHareketleri"), "stok_fis_id"};
    case ExtreDetayKaynagi::yok: break;
    }
    // Reached for `yok`; `getir` takes the empty value as the sign to answer without a request.
    return std::nullopt;
}

// The order here is the column order, and each key is paired by position with the title at the
// same place in `basliklar`: for a stock slip the third key, `PRICE`, stands under `b_fiyat`. A
// key added, moved or removed here needs the same change there, or the titles after it shift to
// the wrong columns.
QStringList MusteriExtreDetayBack::anahtarlar(ExtreDetayKaynagi k)
{
    switch (k) {
    case ExtreDetayKaynagi::cekSenet:
        return {QStringLiteral("TURU"),     QStringLiteral("DURUM"),      QStringLiteral("DUEDATE"),
                QStringLiteral("!PORTFOYNO!"), QStringLiteral("!NEWSERINO!"), QStringLiteral("OWING"),
                QStringLiteral("AMOUNT")};
    case ExtreDetayKaynagi::stokFisi:
        return {QStringLiteral("!IS_DEFINITION!"), QStringLiteral("AMOUNT"), QStringLiteral("PRICE"),
                QStringLiteral("DISTCOST"), QStringLiteral("LINENET")};
    case ExtreDetayKaynagi::siparis:
        return {QStringLiteral("!IS_DEFINITION!"), QStringLiteral("AMOUNT"),     QStringLiteral("TANIMLI_SATIS"),
                QStringLiteral("PRICE"),           QStringLiteral("DISTCOST"),   QStringLiteral("TOPLAM_INDIRIM_ORANI"),
                QStringLiteral("LINENET"),         QStringLiteral("SON_ALIS"),   QStringLiteral("KAR_ORANI"),
                QStringLiteral("KAR_TUTARI"),      QStringLiteral("LINEEXP")};
    // `INDIRIM`, `INDIRIMLI_FIYAT` and `DOVIZLI_FIYAT` are columns that `faturaOku` adds to the
    // store, so the spelling has to agree with the names used there.
    case ExtreDetayKaynagi::fatura:
        // The item code stands as sent: a code of digits is no amount.
        return {QStringLiteral("!CODE!"),  QStringLiteral("!IS_DEFINITION!"), QStringLiteral("AMOUNT"),
                QStringLiteral("UNIT_NAME"), QStringLiteral("PRICE"),        QStringLiteral("INDIRIM"),
                QStringLiteral("INDIRIMLI_FIYAT"), QStringLiteral("LINENET"), QStringLiteral("DOVIZLI_FIYAT"),
                QStringLiteral("DOVIZ")};
    case ExtreDetayKaynagi::yok: break;
    }
    return {};
}

QStringList MusteriExtreDetayBack::basliklar(ExtreDetayKaynagi k)
{
    QStringList anahtar;
    switch (k) {
    case ExtreDetayKaynagi::cekSenet:
        anahtar = {QStringLiteral("tur"),     QStringLiteral("durum"),  QStringLiteral("vade_tarihi"),
                   QStringLiteral("portfoy_no"), QStringLiteral("seri_no"), QStringLiteral("Sahibi"),
                   QStringLiteral("tutar")};
        break;
    case ExtreDetayKaynagi::stokFisi:
        anahtar = {QStringLiteral("malzeme"), QStringLiteral("miktar"), QStringLiteral("b_fiyat"),
                   QStringLiteral("indirim"), QStringLiteral("genel_toplam")};
        break;
    case ExtreDetayKaynagi::siparis:
        anahtar = {QStringLiteral("malzeme"), QStringLiteral("miktar"),         QStringLiteral("t_satis"),
                   QStringLiteral("b_fiyat"), QStringLiteral("toplam_indirim"), QStringLiteral("indirim"),
                   QStringLiteral("s_toplam"), QStringLiteral("m_toplam"),      QStringLiteral("kar"),
                   QStringLiteral("kar_t"),   QStringLiteral("aciklama")};
        break;
    case ExtreDetayKaynagi::fatura:
        anahtar = {QStringLiteral("kodu"),     QStringLiteral("malzeme"),         QStringLiteral("miktar"),
                   QStringLiteral("birim"),    QStringLiteral("birim_fiyat"),     QStringLiteral("indirim"),
                   QStringLiteral("indirimli_fiyat"), QStringLiteral("toplam"), QStringLiteral("Dövizli Fiyat"),
                   QStringLiteral("doviz")};
        break;
    case ExtreDetayKaynagi::yok: break;
    }
    QStringList metin;
    // One title is produced for each key, in the same order, so the count stays equal to that of
    // `anahtarlar`.
    for (const QString &a : anahtar)
        metin << Static::getLangData(a);
    return metin;
}

// Example: price 120 with VAT included, quantity 2, VAT 20, net 150. The factor is 1.2 and the
// gross 240 / 1.2 = 200, so the discount is (200 - 150) * 100 / 200 = 25 percent, the discounted
// price 90 and the total with VAT 180.
IndirimHesabi MusteriExtreDetayBack::indirimHesapla(double fiyat, double net, double miktar, double kdv, bool kdvDahil)
{
    const double carpan = 1 + kdv / 100;
    double brut = fiyat * miktar;
    // The net amount is without VAT, so the gross must be too before the two are compared. Left at
    // 240 in the example above, the gross would give a discount of 37.5 percent.
    if (kdvDahil)
        brut /= carpan;
    // A price of 0, or a quantity of 0, has no discount to show (and no division by 0).
    const double indirim = fiyat > 0 && brut != 0 ? (brut - net) * 100 / brut : 0.0;
    // The percentage is applied to the price as sent, so a price that included VAT still includes
    // it after the discount. A net amount above the gross gives a negative discount and a price
    // higher than the one sent.
    return {indirim, fiyat * (100 - indirim) / 100, net * carpan};
}

void MusteriExtreDetayBack::kalemYaz(Json &satir, double kdv, bool kdvDahil)
{
    const IndirimHesabi h =
        indirimHesapla(sayi(satir, "PRICE"), sayi(satir, "LINENET"), sayi(satir, "AMOUNT"), kdv, kdvDahil);
    const double kur = QevAlan::ondalikMetinDahil(satir, "TRRATE").value_or(1.0);
    satir["INDIRIM"] = h.indirim;
    satir["INDIRIMLI_FIYAT"] = h.indirimli;
    // A discounted price of 90 at a rate of 30 gives 3. A rate of 0 leaves the price undivided
    // instead of dividing by zero.
    satir["DOVIZLI_FIYAT"] = kur != 0 ? h.indirimli / kur : h.indirimli;
    satir["KDV_DAHIL_TOPLAM"] = h.kdvDahilToplam;
    for (const char *k : {"IS_DEFINITION", "UNIT_NAME"})
        if (QevAlan::deger(satir, k).is_null())
            satir[k] = "İndirim";
}

bool MusteriExtreDetayBack::kalemHesapla(Json &satir, bool metinIsaretleri)
{
    const auto kdv = QevAlan::ondalik(satir, "VAT");
    // The rate is checked before anything is written, so a refused line is left as it came.
    if (!kdv)
        return false;
    const Json &dahil = QevAlan::deger(satir, "VATINC");
    // With text marks only the JSON string "1" matches; a number 1 there does not count as VAT
    // included. A mark that cannot be read as a whole number also means not included in the other
    // mode.
    const bool kdvDahil = metinIsaretleri ? dahil == Json("1") : QevAlan::tamSayi(dahil) == 1;
    kalemYaz(satir, *kdv, kdvDahil);
    return true;
}

std::optional<ExtreDetayi> MusteriExtreDetayBack::faturaOku(const Json &fatura, const QevSatirDeposu &hareketler)
{
    if (!fatura.is_object())
        return std::nullopt;
    // Checked before the currency lookup and the line work. `faturaToplamlari` would turn an
    // unreadable total into 0, so the invoice is refused here rather than shown with a false
    // amount.
    for (const char *t : {"GROSSTOTAL", "TOTALDISCOUNTS", "TOTALVAT", "NETTOTAL"})
        if (!QevAlan::ondalik(fatura, t))
            return std::nullopt;
    ExtreDetayi d;
    d.kaynak = ExtreDetayKaynagi::fatura;
    d.fatura = fatura;
    RepositoryGetAllArgs a;
    a.entity = Json{{"DovizTipi", QevAlan::deger(fatura, "TRCURR")}};
    a.take = 1;
    const auto doviz = BllDovizCins().getAll(a);
    // A failed lookup or an unknown currency does not refuse the invoice; its header just goes
    // without `DOVIZ_KODU`.
    if (doviz && !doviz->empty())
        d.fatura["DOVIZ_KODU"] = QevAlan::deger(doviz->front(), "DovizSimge");

    // The figures of each kept line, read from its cells as `kalemHesapla` reads them.
    const int kdvS = hareketler.sutun("VAT"), dahilS = hareketler.sutun("VATINC"), turS = hareketler.sutun("LINETYPE"),
              fiyatS = hareketler.sutun("PRICE"), netS = hareketler.sutun("LINENET"), miktarS = hareketler.sutun("AMOUNT"),
              kurS = hareketler.sutun("TRRATE");
    // One scratch value serves every cell. A reference returned by `oku` holds its cell only until
    // the next call, so each cell must be turned into a number before another is read.
    Json v;
    auto oku = [&](size_t r, int c) -> const Json & {
        hareketler.degerYaz(r, c, v);
        return v;
    };
    std::vector<uint32_t> kalan;
    std::vector<IndirimHesabi> hesaplar;
    std::vector<double> kurlar;
    for (size_t r = 0; r < hareketler.satirSayisi(); ++r) {
        // This check stands before the test for a discount line, so a discount line without a
        // numeric `VAT` refuses the whole invoice as well.
        const auto kdv = QevAlan::ondalik(oku(r, kdvS));
        if (!kdv)
            return std::nullopt;
        const bool kdvDahil = QevAlan::tamSayi(oku(r, dahilS)) == 1;
        if (QevAlan::tamSayi(oku(r, turS)) == 2)
            continue; // a discount line
        const double fiyat = QevAlan::ondalikMetinDahil(oku(r, fiyatS)).value_or(0.0);
        const double net = QevAlan::ondalikMetinDahil(oku(r, netS)).value_or(0.0);
        const double miktar = QevAlan::ondalikMetinDahil(oku(r, miktarS)).value_or(0.0);
        kurlar.push_back(QevAlan::ondalikMetinDahil(oku(r, kurS)).value_or(1.0));
        hesaplar.push_back(indirimHesapla(fiyat, net, miktar, *kdv, kdvDahil));
        kalan.push_back(uint32_t(r));
    }
    std::shared_ptr<QevSatirDeposu> depo = QevSatirDeposu::secilenSatirlar(hareketler, kalan);
    const int indirim = depo->sutunEkle("INDIRIM"), indirimli = depo->sutunEkle("INDIRIMLI_FIYAT"),
              dovizli = depo->sutunEkle("DOVIZLI_FIYAT"), kdvDahilToplam = depo->sutunEkle("KDV_DAHIL_TOPLAM");
    for (size_t r = 0; r < kalan.size(); ++r) {
        const IndirimHesabi &h = hesaplar[r];
        depo->gercekYaz(r, indirim, h.indirim);
        depo->gercekYaz(r, indirimli, h.indirimli);
        depo->gercekYaz(r, dovizli, kurlar[r] != 0 ? h.indirimli / kurlar[r] : h.indirimli);
        depo->gercekYaz(r, kdvDahilToplam, h.kdvDahilToplam);
    }
    // A line without a name or unit is named a discount, as `kalemYaz` names it.
    for (const char *k : {"IS_DEFINITION", "UNIT_NAME"}) {
        // The index is negative when the reply had no such column. The column is then added at the
        // first row that needs it, and the new index serves the rows after it.
        int c = depo->sutun(k);
        for (size_t r = 0; r < kalan.size(); ++r) {
            const QevSatirDeposu::Tur t = depo->hucre(r, c).tur;
            if (t != QevSatirDeposu::Tur::Yok && t != QevSatirDeposu::Tur::Null)
                continue;
            if (c < 0)
                c = depo->sutunEkle(k);
            depo->metinYaz(r, c, "İndirim");
        }
    }
    depo->sikistir();
    // From here the store is held through a pointer to const, so all writing to it has to be
    // finished.
    d.satirlar.depo = std::move(depo);
    return d;
}

// `http` is a reference used across the suspension, so the caller must keep the object alive until
// the task ends.
QCoro::Task<std::optional<ExtreDetayi>> MusteriExtreDetayBack::getir(QevHttp &http, qint64 ref, qint64 trCode)
{
    const ExtreDetayKaynagi k = kaynak(trCode);
    const auto i = istek(k);
    // `bos` keeps its defaults, source `yok` and no store, and counts as a successful load of zero
    // lines. That differs from an empty optional, which the page shows as an error.
    if (!i) {
        ExtreDetayi bos;
        co_return bos;
    }
    Json form = Json::object();
    form[i->alan] = std::to_string(ref);
    const bool fatura = k == ExtreDetayKaynagi::fatura;
    // The lines straight into the row store: the reply itself, or an invoice's
    // `HAREKETLER`. A list with a line that is no map refuses the reply.
    std::string liste;
    if (fatura)
        liste = "HAREKETLER";
    QevHttpPostSecenekleri secenekler;
    auto istek = QevListeIstegi::iste(http, i->yol, std::move(form), std::move(secenekler), std::move(liste));
    QevListeIstegi::Cevap c = co_await std::move(istek);
    // Result code 99 refuses the reply even if lines came with it. A reply without a result code
    // is judged by its lines alone.
    if ((c.zarf.Sonuc && *c.zarf.Sonuc == 99) || !c.satirlar)
        co_return std::nullopt;
    if (!fatura) {
        ExtreDetayi d;
        d.kaynak = k;
        d.satirlar.depo = std::move(c.satirlar);
        co_return d;
    }
    // The lines went into the store, while the header is still in the envelope's payload and is
    // read from there. Without it there are no totals to show, so the load counts as failed.
    std::optional<Json> baslik;
    if (c.zarf.yuk)
        baslik = c.zarf.yuk->json(QevHttpYuku::Alan::SonucJSON, "/FATURA");
    if (!baslik)
        co_return std::nullopt;
    co_return faturaOku(*baslik, *c.satirlar);
}

size_t ExtreDetaySatirlari::size() const { return depo ? depo->satirSayisi() : 0; }

QString MusteriExtreDetayBack::ustBilgi(const std::optional<Json> &kart, const QString &firma, const QDateTime &simdi)
{
    // The page appends the invoice line to this text, so an invoice opened without a card still
    // exports its slip number and date.
    if (!kart)
        return QString();
    return QStringLiteral("<h5 class='text-center'>Islem Detay</h5>") + QStringLiteral("<p>Firma   : ") + kacis(firma)
           + QStringLiteral("</p>") + QStringLiteral("<p>Tarih   : ")
           + Ortak::formatDatetime(simdi, QStringLiteral("dd.MM.yyyy HH:mm")) + QStringLiteral("</p>")
           + QStringLiteral("<p>Müşteri : ") + kacis(QevAlan::duzMetin(*kart, "CODE")) + QStringLiteral(" - ")
           + kacis(QevAlan::duzMetin(*kart, "DEFINITION_")) + QStringLiteral("</p>");
}

QString MusteriExtreDetayBack::faturaBilgisi(const Json &fatura)
{
    // Stays empty when `DATE_` is absent, is not text or is no valid date; the slip number is
    // shown all the same. Only the calendar day is kept, so the time sent with it is dropped.
    QString tarih;
    if (const Json *d = QevAlan::bul(fatura, "DATE_"); d && d->is_string())
        if (const auto t = QevDateTime::fromIso(d->get_ref<const std::string &>()); t && t->isValid())
            tarih = Ortak::formatDatetime(QDateTime(t->date(), QTime(0, 0)));
    return QStringLiteral("<p>Fis No : ") + kacis(QevAlan::duzMetin(fatura, "FICHENO")) + QStringLiteral("  |  Tarih : ")
           + tarih + QStringLiteral("</p>");
}

std::vector<std::pair<QString, double>> MusteriExtreDetayBack::faturaToplamlari(const Json &fatura)
{
    // The net total contains the VAT, so the subtotal is found by subtraction: 1200 net with 200
    // VAT gives 1000.
    const double net = sayi(fatura, "NETTOTAL"), kdv = sayi(fatura, "TOTALVAT");
    return {{QStringLiteral("toplam"), sayi(fatura, "GROSSTOTAL")},
            {QStringLiteral("toplam_indirim"), sayi(fatura, "TOTALDISCOUNTS")},
            {QStringLiteral("ara_toplam"), net - kdv},
            {QStringLiteral("kdv_toplami"), kdv},
            {QStringLiteral("genel_toplam"), net}};
}

QString MusteriExtreDetayBack::faturaAltBilgi(const Json &fatura)
{
    QString metin;
    // Labels, amounts and order come from the same list the page draws its totals from, so screen
    // and export agree.
    for (const auto &[etiket, tutar] : faturaToplamlari(fatura))
        metin += QStringLiteral("<p style='text-align:right;'>") + Static::getLangData(etiket) + QStringLiteral(" : ")
                 + Ortak::formatMoney(tutar) + QStringLiteral(" </p>");
    return metin;
}
