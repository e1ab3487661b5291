/*
 * Loads the lines of one order and turns them and the order header into the figures and texts a
 * detail screen shows. detayListele() fetches the lines into a row store and has maliyetHesapla()
 * total them. The other methods work on single JSON maps: durum(), satirRengi() and hucreler() on
 * a line, indirimOraniMetni(), depoAdi() and belgeBilgileri() on the header. The small helpers
 * below settle how missing, null and textual values are read, so the methods rarely test for them
 * themselves.
 */
#include "belgedetaysistemback.h"

#include "business/bllsevkadresleri.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevhttp.h"
#include "classes/qevlisteistegi.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "models/m_sabit_model.h"

#include <QDebug>
#include <cmath>

namespace {

// An amount of a line or header: a number or its text (a comma read as the point),
// rounded to the decimal places; missing or unreadable is 0.
double tutar(const Json &satir, const char *alan) { return Ortak::inputFormatMoney(QevAlan::deger(satir, alan)); }

// True for 0 and for an empty text as well; only a missing or null field counts as absent.
bool var(const Json &satir, const char *alan)
{
    const Json *v = QevAlan::bul(satir, alan);
    return v && !v->is_null();
}

QString para(double d) { return Ortak::formatMoney(d); }
// A field that cannot be formatted shows as a formatted zero, so a cell of this kind is not left
// blank.
QString para(const Json &satir, const char *alan)
{
    return Ortak::formatMoney(QevAlan::deger(satir, alan)).value_or(Ortak::formatMoney(0.0));
}

double sayi(const Json &satir, const char *alan) { return QevAlan::ondalikMetinDahil(satir, alan).value_or(0); }

// The text in yoksa is parsed in place of a field that holds no text, and a date that cannot be
// read gives an empty string.
QString gun(const Json &satir, const char *alan, const char *yoksa)
{
    const auto t = Ortak::shortDate(toQString(QevAlan::metin(satir, alan).value_or(yoksa)));
    return t ? Ortak::formatDatetime(*t) : QString();
}

// Two references or codes: numbers by value, anything else by its text.
bool ayni(const Json &a, const Json &b)
{
    // Null equals nothing, not even another null. Without this an order with no reference would
    // match the first list entry that has none either.
    if (a.is_null() || b.is_null())
        return false;
    // Comparing as doubles makes an integer 5 equal to 5.0, which might differ as text.
    if (a.is_number() && b.is_number())
        return a.get<double>() == b.get<double>();
    return QevAlan::duzMetin(a) == QevAlan::duzMetin(b);
}

// The first entry of a constant list whose `alan` equals the value.
const Json *ilk(const std::optional<Json> &liste, const char *alan, const Json &deger)
{
    // The returned pointer refers into the list itself, so it is valid only as long as the
    // caller's list is.
    if (!liste || !liste->is_array())
        return nullptr;
    for (const Json &e : *liste)
        if (ayni(QevAlan::deger(e, alan), deger))
            return &e;
    return nullptr;
}

} // namespace

BelgeDetaySistemBack::BelgeDetaySistemBack() : m_http(std::make_shared<QevHttp>()) {}
BelgeDetaySistemBack::~BelgeDetaySistemBack() = default;

QCoro::Task<BelgeDetaySistemBack::Detay> BelgeDetaySistemBack::detayListele(qint64 siparisRef)
{
    // A copy of the shared pointer in the coroutine frame, so the client survives the wait even if
    // this object is destroyed first.
    const std::shared_ptr<QevHttp> http = m_http;
    Json form = Json::object();
    form["orfiche_ref"] = std::to_string(siparisRef);
    auto istek = QevListeIstegi::iste(http, QStringLiteral("/Belge/LogoSiparisDetaylari"), std::move(form));
    QevListeIstegi::Cevap cevap = co_await std::move(istek);
    Detay d;
    // A reply without rows is replaced by an empty store, so Detaylar is not null and the totals
    // come out as 0.
    d.Detaylar = cevap.satirlar ? std::move(cevap.satirlar) : std::make_shared<const QevSatirDeposu>();
    d.maliyet = maliyetHesapla(*d.Detaylar);
    co_return d;
}

// Sums cost and revenue over the lines that have a cost. With one line of net 100 and cost 80 and
// another of net 50 without a cost, revenue is 100, cost 80, profit 20 and the average 20 / 80 *
// 100 = 25. The percentage is on cost, not on revenue.
Json BelgeDetaySistemBack::maliyetHesapla(const QevSatirDeposu &satirlar)
{
    double gelir = 0, maliyet = 0;
    const int sonAlis = satirlar.sutun("SON_ALIS"), net = satirlar.sutun("LINENET");
    // This lambda and the next hide the helpers of the same names, because here a cell is
    // addressed by row and column in the store and not by field name in a map.
    auto var = [&satirlar](size_t r, int c) {
        const QevSatirDeposu::Tur t = satirlar.hucre(r, c).tur;
        return t != QevSatirDeposu::Tur::Yok && t != QevSatirDeposu::Tur::Null;
    };
    // One value reused for every cell read, so its content holds only until the next call of
    // tutar.
    Json v;
    auto tutar = [&satirlar, &v](size_t r, int c) {
        satirlar.degerYaz(r, c, v);
        return Ortak::inputFormatMoney(v);
    };
    for (size_t r = 0; r < satirlar.satirSayisi(); ++r) {
        // A line without its cost counts neither as revenue nor as cost.
        if (!var(r, sonAlis))
            continue;
        maliyet += tutar(r, sonAlis);
        // A line with a cost but no net amount still adds its cost, which lowers the profit.
        if (var(r, net))
            gelir += tutar(r, net);
    }
    const double kar = gelir - maliyet;
    // Without any cost the percentage is set to 0 instead of dividing by zero.
    const double ortalama = maliyet != 0 ? kar / maliyet * 100 : 0;
    Json r = Json::object();
    r["ToplamTutar"] = gelir;
    r["ToplamMaliyet"] = maliyet;
    r["ToplamKarTutari"] = kar;
    r["OrtalamaKar"] = std::isfinite(ortalama) ? ortalama : 0.0;
    return r;
}

QString BelgeDetaySistemBack::indirimOraniMetni(const Json &siparis)
{
    const double brut = tutar(siparis, "GROSSTOTAL");
    // Written as a negation so that NaN is turned away together with zero and negative totals; the
    // same form guards the rate below. For a gross total of 200 and discounts of 30 the rate is 30
    // / 200 * 100 = 15.
    if (!(brut > 0))
        return QString();
    const double oran = tutar(siparis, "TOTALDISCOUNTS") / brut * 100;
    if (!std::isfinite(oran) || !(oran > 0))
        return QString();
    return QStringLiteral("(% ") + para(oran) + QStringLiteral(") ");
}

// The order of the tests decides: a line without profit is Zarar even when it is also sold under
// the defined price. A missing KAR_ORANI reads as 0 and so is Zarar too. With KAR_ORANI 5,
// TANIMLI_SATIS 120 and PRICE 100 the difference is 20, which gives FiyatAltinda.
BelgeDetaySistemBack::Durum BelgeDetaySistemBack::durum(const Json &satir)
{
    if (sayi(satir, "KAR_ORANI") <= 0)
        return Durum::Zarar;
    if (sayi(satir, "TANIMLI_SATIS") - sayi(satir, "PRICE") > 0)
        return Durum::FiyatAltinda;
    return Durum::Uygun;
}

QString BelgeDetaySistemBack::durumIkonu(Durum d)
{
    switch (d) {
    case Durum::Zarar:
        return QStringLiteral("cancel");
    case Durum::FiyatAltinda:
        return QStringLiteral("error");
    case Durum::Uygun:
        break;
    }
    return QStringLiteral("check_circle");
}

// Uses the same limit as the first test of durum(), and the two must change together. A
// FiyatAltinda line gets the same colour as an Uygun one; only its icon differs.
quint32 BelgeDetaySistemBack::satirRengi(const Json &satir)
{
    return sayi(satir, "KAR_ORANI") <= 0 ? 0x7DF44336u : 0x734CAF4Fu;
}

// Sixteen titles against the fifteen texts of hucreler(): the first column, Durum, has no text
// there, so title i + 1 belongs to cell i. A column added or moved here has to be changed there as
// well.
QStringList BelgeDetaySistemBack::sutunBasliklari()
{
    const QString toplam = Static::getLangData("toplam");
    return {QStringLiteral("Durum"),
            Static::getLangData("malzeme_hizmet"),
            Static::getLangData("miktar"),
            Static::getLangData("tanimli_satis"),
            Static::getLangData("birim_fiyat"),
            Static::getLangData("net_birim_fiyat"),
            Static::getLangData("kdv"),
            Static::getLangData("indirim_toplam"),
            Static::getLangData("Ort. indirim"),
            Static::getLangData("İndirimler"),
            QStringLiteral("S. ") + toplam,
            QStringLiteral("M. ") + toplam,
            Static::getLangData("kar"),
            Static::getLangData("kar_toplam"),
            Static::getLangData("satir_aciklama"),
            Static::getLangData("teslim_tarihi")};
}

QString BelgeDetaySistemBack::depoAdi(const Json &siparis)
{
    return var(siparis, "DEPO_ADI") ? QevAlan::duzMetin(siparis, "DEPO_ADI") : QStringLiteral("Ambar belirtilmemiş");
}

// Falls back to the line's own text only when the definition is missing or null; an empty
// definition is shown empty.
QString BelgeDetaySistemBack::malzemeAdi(const Json &satir)
{
    return var(satir, "IS_DEFINITION") ? QevAlan::duzMetin(satir, "IS_DEFINITION") : QevAlan::duzMetin(satir, "LINEEXP");
}

QString BelgeDetaySistemBack::indirimler(const Json &satir)
{
    const Json *alan = QevAlan::bul(satir, "INDIRIM_SATIRLARI_JSON");
    if (!alan || alan->is_null())
        return QString();
    // The field is decoded first, and anything that does not come out as a filled array gives an
    // empty text.
    const Json liste = Ortak::qevJsonDecode(*alan);
    if (!liste.is_array() || liste.empty())
        return QString();
    QStringList oranlar;
    for (const Json &e : liste)
        oranlar << QevAlan::duzMetin(e, "INDIRIM_ORANI");
    // The separator carries the percent sign of the rate before it, and the last rate gets its
    // own: 10 and 5 become "10% - 5%".
    return oranlar.join(QStringLiteral("% - ")) + QLatin1Char('%');
}

QStringList BelgeDetaySistemBack::hucreler(const Json &s)
{
    const QString doviz = QevAlan::duzMetin(s, "DOVIZ") + QLatin1Char(' ');
    // At quantity 0 the net unit price is the unit price.
    const double miktar = sayi(s, "AMOUNT");
    // A net amount of 90 over a quantity of 3 shows 30; the test also keeps a zero quantity from
    // dividing.
    const QString netBirim = miktar != 0 ? para(sayi(s, "LINENET") / miktar) : para(s, "PRICE");
    // The two prices are compared exactly and as optional values, so two missing fields count as
    // equal and show as Hariç.
    const bool haric = QevAlan::ondalikMetinDahil(s, "KDV_HARIC_PRICE") == QevAlan::ondalikMetinDahil(s, "PRICE");
    return {malzemeAdi(s),
            para(s, "AMOUNT") + QLatin1Char(' ') + QevAlan::duzMetin(s, "BIRIM_ADI"),
            para(s, "TANIMLI_SATIS"),
            doviz + para(s, "PRICE"),
            doviz + netBirim,
            haric ? QStringLiteral("Hariç") : QStringLiteral("Dahil"),
            para(s, "DISTCOST"),
            para(s, "TOPLAM_INDIRIM_ORANI") + QLatin1Char('%'),
            indirimler(s),
            doviz + para(s, "LINENET"),
            para(s, "SON_ALIS"),
            para(s, "KAR_ORANI") + QLatin1Char('%'),
            para(s, "KAR_TUTARI"),
            QevAlan::duzMetin(s, "LINEEXP"),
            gun(s, "DUEDATE", "1970-01-01")};
}

// Starts with every key set to an empty text, so a lookup that finds nothing leaves a blank and
// the caller can read each key without testing for it.
Json BelgeDetaySistemBack::belgeBilgileri(const Json &siparis, const M_SABIT_MODEL &sabitler)
{
    Json b{{"SEVK_ADRESI", ""}, {"ODEME_PLANI", ""},  {"TICARI_ISLEM_GRUBU", ""}, {"TASIYICI_KODU", ""},
           {"ACIKLAMA1", ""},   {"ACIKLAMA2", ""},    {"ACIKLAMA3", ""}};
    RepositoryGetAllArgs a;
    // An order without an address reference searches for 0.
    a.entity = Json{{"LOGICALREF", QevAlan::tamSayiMetinDahil(siparis, "SHIPINFOREF").value_or(0)}};
    const auto adresler = BllSevkAdresleri().getAll(a);
    // A failed read is only logged; the address stays blank and the remaining fields are still
    // filled. When several addresses match, the first one is used.
    if (!adresler)
        qWarning().noquote() << "Sevk adresi okunamadı:" << adresler.error();
    else if (!adresler->empty())
        b["SEVK_ADRESI"] = toStd(QevAlan::duzMetin(adresler->front(), "NAME") + QStringLiteral(" - ")
                                 + QevAlan::duzMetin(adresler->front(), "ADDR1"));
    // Each of these three lookups turns a stored reference or code into its readable name from the
    // constant lists; a list that is not loaded simply leaves the field empty.
    if (const Json *p = ilk(sabitler.odemePlanlari, "LOGICALREF", QevAlan::deger(siparis, "PAYDEFREF")))
        b["ODEME_PLANI"] = toStd(QevAlan::duzMetin(*p, "DEFINITION_"));
    if (const Json *t = ilk(sabitler.ticariIslemGruplari, "GCODE", QevAlan::deger(siparis, "TRADINGGRP")))
        b["TICARI_ISLEM_GRUBU"] = toStd(QevAlan::duzMetin(*t, "GDEF"));
    if (const Json *c = ilk(sabitler.tasiyicilar, "CODE", QevAlan::deger(siparis, "SHPAGNCOD")))
        b["TASIYICI_KODU"] = toStd(QevAlan::duzMetin(*c, "TITLE"));
    b["ACIKLAMA1"] = toStd(QevAlan::duzMetin(siparis, "GENEXP1"));
    b["ACIKLAMA2"] = toStd(QevAlan::duzMetin(siparis, "GENEXP2"));
    b["ACIKLAMA3"] = toStd(QevAlan::duzMetin(siparis, "GENEXP3"));
    return b;
}
