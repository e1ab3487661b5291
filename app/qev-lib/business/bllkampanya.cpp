/*
 * Applies sales campaigns to one order, either against the local order lines or by posting a
 * provisional order and returning the lines the server answers with; the settings decide which.
 * Conditions and formulas arrive as texts: placeholders are replaced by sums or line values,
 * integer divisions are folded, and the result is evaluated. In the local path line campaigns run
 * before general ones, and each reads its lines from the database again, so a later one sees what
 * an earlier one stored. The counters and the list of finished codes belong to one run, which is
 * why runs queue for a ticket.
 */
#include "bllkampanya.h"

#include "classes/qevaritmetik.h"

#include "blldovizcins.h"
#include "classes/qevalan.h"
#include "classes/qevmola.h"
#include "classes/qevifade.h"
#include "classes/qevkayityazici.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsayibicimi.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "models/m_order_fiche.h"

#include <QDebug>
#include <chrono>
#include <cmath>
#include <qcorotimer.h>

namespace {

// A missing field and an empty one both come out as the empty text.
QString qmetin(const Json &map, const char *ad) { return toQString(QevAlan::metin(map, ad).value_or("")); }

QString sayiYaz(double d) { return QevSayiBicimi::ondalik(d); }

// A value as the request writes it: texts as they are, numbers as their text, nothing
// as the text null.
std::string istekMetni(const Json &map, const char *ad)
{
    const Json &v = QevAlan::deger(map, ad);
    return v.is_null() ? std::string("null") : toStd(QevAlan::jsonMetni(v));
}

// "DIV(P4,5)" becomes "DIV(P4/5)": the part before the first DIV, DIV, and the part up
// to the second DIV with its commas made divisions; what follows a second DIV goes.
QString divKurali(const QString &metin)
{
    // `value(1)` is there because of this test; a text without DIV keeps its commas, since only
    // those after the first DIV are rewritten.
    if (!metin.contains(QStringLiteral("DIV")))
        return metin;
    const QStringList parcalar = metin.split(QStringLiteral("DIV"));
    QString arasi = parcalar.value(1);
    arasi.replace(QLatin1Char(','), QLatin1Char('/'));
    return parcalar.value(0) + QStringLiteral("DIV") + arasi;
}

// Each call of the function `ad` ("DIV(12.0/5)", "parseInt(12.0/5)") whose argument is
// plain arithmetic becomes its integer quotient ("2"): the ERP's DIV is integer
// division, which neither the condition evaluator nor the text's later readers know.
// A call whose argument does not compute is left as it stands.
QString tamBolumleriCoz(QString metin, const QString &ad)
{
    const QString ac = ad + QLatin1Char('(');
    qsizetype bas = 0;
    while ((bas = metin.indexOf(ac, bas)) >= 0) {
        const qsizetype ic = bas + ac.size();
        qsizetype derinlik = 1, son = ic;
        // Counts brackets so that an argument with inner brackets is taken whole. `son` stops one
        // past the closing bracket: in "DIV(12.0/5)" `ic` is 4 and `son` 11, so the argument is
        // the 6 characters "12.0/5", and the call becomes 2.
        for (; son < metin.size() && derinlik > 0; ++son) {
            if (metin[son] == QLatin1Char('('))
                ++derinlik;
            else if (metin[son] == QLatin1Char(')'))
                --derinlik;
        }
        // The brackets never close, so there is no argument to take and the rest of the text stays
        // as it is.
        if (derinlik != 0)
            break;
        const std::optional<double> deger = QevAritmetik::hesapla(metin.mid(ic, son - 1 - ic));
        // The bound keeps the value well inside `qint64` before the cast. Resuming at `ic` steps
        // past the opening bracket, which keeps the loop moving and still gives a call nested in
        // the argument its turn.
        if (!deger || !std::isfinite(*deger) || std::abs(*deger) > 1e15) {
            bas = ic;
            continue;
        }
        // Truncation is towards zero: 2.4 gives 2 and -3.5 gives -3.
        const QString sonuc = QString::number(qint64(std::trunc(*deger)));
        metin.replace(bas, son - bas, sonuc);
        bas += sonuc.size();
    }
    return metin;
}

// Evaluates a condition text; only a boolean counts, anything else is false.
bool dogruMu(const QString &metin)
{
    const QevIfade::Sonuc s = QevIfade::hesapla(metin.trimmed());
    if (!s.mantiksalMi()) {
        // Only a text that fails to evaluate is logged; one that gives a number or a text is false
        // without a message.
        if (!s.ok())
            qDebug().noquote() << "Kampanya koşulu hesaplanamadı:" << metin << s.hata;
        return false;
    }
    return s.mantiksal;
}

// A formula text that is a plain number ("3", "2.5").
std::optional<double> duzSayi(const QString &metin)
{
    bool ok = false;
    const double d = metin.trimmed().toDouble(&ok);
    return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

// The LIKE pattern of a campaign code: "*" is the only wildcard; "%", "_" and the escape
// character stand for themselves.
std::string likeDeseni(const std::string &kod)
{
    // "A*_1" becomes "A%\_1". The escapes work only in a query that names the backslash with
    // ESCAPE, as the one in `yerelUygula` does.
    std::string d;
    for (char c : kod) {
        if (c == '*')
            d += '%';
        else if (c == '%' || c == '_' || c == '\\') {
            d += '\\';
            d += c;
        } else
            d += c;
    }
    return d;
}

// The lines of the provisional order as a JSON list, written from their fields as their maps
// would dump; a text that is not valid UTF-8 sends every line through its map, with such
// bytes replaced.
std::string satirlarMetni(const std::vector<const M_ORDER_LINE *> &satirlar)
{
    std::string metin = "[";
    try {
        for (const M_ORDER_LINE *s : satirlar) {
            // A length of 1 means that only the opening bracket is there, so the first line gets
            // no comma.
            if (metin.size() > 1)
                metin += ',';
            QevKayitYazici::yaz(*s, metin);
            // Lines are of one width: the first one sizes the text for all.
            if (s == satirlar.front())
                metin.reserve(metin.size() * (satirlar.size() + 1));
        }
        metin += ']';
    } catch (const Json::exception &) {
        // The partly written text is dropped and the whole list is built again, so the result
        // never mixes the two ways of writing.
        Json haritalar = Json::array();
        for (const M_ORDER_LINE *s : satirlar)
            haritalar.push_back(s->toJson());
        metin = haritalar.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    return metin;
}

// The request's form: the provisional order as [{ORDER_FICHE, ORDER_DETAILS}] and the check
// flag, byte for byte what the form of these two fields encodes to. The order's text (some
// megabytes for a long document) is encoded where it stands, not copied into the form first.
// Both parts of it are valid UTF-8: the header is dumped with bad bytes replaced, and lines
// the record writer cannot write go the same way (satirlarMetni).
QByteArray belgeFormu(const Json &baslik, const std::vector<const M_ORDER_LINE *> &satirlar)
{
    const std::string belge = M_ORDER_FICHE::gonderimBelgesiMetni(baslik, satirlarMetni(satirlar));
    QByteArray govde;
    // Percent-encoding turns one byte into at most three, so the buffer need not grow while a
    // large order is appended. The 64 covers the fixed parts: 21 and 18 bytes of field text and up
    // to 6 for the two encoded brackets.
    govde.reserve(qsizetype(belge.size()) * 3 + 64);
    govde += "eklenecek_siparisler=";
    QevHttp::formMetniEkle(govde, "[");
    QevHttp::formMetniEkle(govde, belge);
    QevHttp::formMetniEkle(govde, "]");
    govde += "&kayitKontrol=true";
    return govde;
}

} // namespace

BllKampanya::BllKampanya() : m_calismaListesi(Json::array()) {}

// ---- sums and rewrites -----------------------------------------------------------------

BllKampanya::Toplamlar BllKampanya::satirToplamlari(const std::vector<Json> &satirlar)
{
    // Each line is priced from its own fields and a missing field counts as 0. The stored
    // discounts go into the calculation, so the sums follow the lines as they stand when the
    // method is called.
    Toplamlar t;
    for (const Json &s : satirlar) {
        const double fiyat = QevAlan::ondalik(s, "PRICE").value_or(0), miktar = QevAlan::ondalik(s, "AMOUNT").value_or(0);
        const Price p = Ortak::fiyatHesapla(fiyat, miktar, QevAlan::ondalik(s, "VAT").value_or(0), QevAlan::ondalik(s, "DISCOUNT1").value_or(0), QevAlan::ondalik(s, "DISCOUNT2").value_or(0),
                                            QevAlan::ondalik(s, "DISCOUNT3").value_or(0), QevAlan::ondalik(s, "DISCOUNT4").value_or(0), QevAlan::ondalik(s, "DISCOUNT5").value_or(0),
                                            QevAlan::ondalik(s, "DISCOUNT6").value_or(0), 0, 8, QevAlan::ondalik(s, "ADDTAXCONVFACT").value_or(0),
                                            QevAlan::ondalik(s, "ADDTAXRATE").value_or(0), QevAlan::ondalik(s, "EFFECTKDV").value_or(0));
        t.miktar += miktar;
        t.brut += p.toplam;
        t.net += p.araToplam;
    }
    return t;
}

QString BllKampanya::kosulMetni(const QString &kosul, const M_CLCARD &cari, const Toplamlar &t,
                                const std::optional<Json> &siparisDetayX) const
{
    // Without a line the placeholders for item codes get empty values and KG becomes 0, so a
    // condition on a whole group can use the same rewriting.
    const Json x = siparisDetayX ? *siparisDetayX : Json{{"AMOUNT", 0}};
    QString m = kosulKalibi(kosul, cari, t, x);
    const std::optional<double> kg = QevAlan::ondalik(x, "AMOUNT");
    // KG is filled in last, after `kosulKalibi` has replaced everything else; that split lets
    // `satirKosulu` keep the rest of the text and vary only the quantity.
    m.replace(QStringLiteral("KG"), siparisDetayX && kg ? sayiYaz(*kg) : QStringLiteral("0"));
    return m.trimmed();
}

// Rewrites a condition up to the quantity KG, which stays in the text. With a total quantity of
// 12, "DIV(P4,5)>=2" becomes "DIV(P4/5)>=2", then "parseInt(12.0/5)>=2", and finally "2>=2".
QString BllKampanya::kosulKalibi(const QString &kosul, const M_CLCARD &cari, const Toplamlar &t, const Json &x) const
{
    QString m = divKurali(kosul);
    // Conditions write equality as a single "=". Doubling it also hits the other comparisons, and
    // the next steps undo that: ">=" becomes ">==" and then ">=" again. The order of these
    // replacements therefore matters.
    m.replace(QStringLiteral("="), QStringLiteral("=="));
    m.replace(QStringLiteral(">="), QStringLiteral(">"));
    m.replace(QStringLiteral("<="), QStringLiteral("<"));
    // "!=" came out as "!==" above: it stays the comparison it was.
    m.replace(QStringLiteral("!=="), QStringLiteral("!="));
    // The three-digit placeholders must go before P1. Otherwise P114 would turn into the net total
    // followed by "14". This one is put in quotes, so it compares as a text, while the four after
    // it are inserted bare.
    m.replace(QStringLiteral("P114"), QLatin1Char('"') + qmetin(x, "STOCK_SPECODE") + QLatin1Char('"'));
    m.replace(QStringLiteral("P118"), qmetin(x, "STOCK_SPECODE2"));
    m.replace(QStringLiteral("P119"), qmetin(x, "STOCK_SPECODE3"));
    m.replace(QStringLiteral("P120"), qmetin(x, "STOCK_SPECODE4"));
    m.replace(QStringLiteral("P121"), qmetin(x, "STOCK_SPECODE5"));
    const QString net = sayiYaz(t.net);
    m.replace(QStringLiteral("P1"), net);
    m.replace(QStringLiteral("P82"), net);
    m.replace(QStringLiteral("P2"), net);
    // The customer's balance, debit less credit. It has to come before P4, which would otherwise
    // match the start of P46.
    m.replace(QStringLiteral("P46"), sayiYaz(cari.getReal("DEBIT").value_or(0) - cari.getReal("CREDIT").value_or(0)));
    m.replace(QStringLiteral("P4"), sayiYaz(t.miktar));
    m.replace(QStringLiteral("P5"), sayiYaz(t.miktar));
    m.replace(QStringLiteral("P75"), sayiYaz(t.brut));
    m.replace(QStringLiteral("P76"), sayiYaz(t.brut));
    m.replace(QStringLiteral("DIV"), QStringLiteral("parseInt"));
    // Only quotients that can be computed now are folded; the others stay as `parseInt` calls in
    // the text.
    m = tamBolumleriCoz(m, QStringLiteral("parseInt"));
    return m;
}

// The number is read back from the written text, not taken from `kg`, so the compiled program and
// the text replacement work with the same value.
BllKampanya::SatirKosulu::Miktar::Miktar(double kg) : metin(sayiYaz(kg)), sayi(QevIfade::yazilanSayi(metin)) {}

BllKampanya::SatirKosulu BllKampanya::satirKosulu(const QString &kosul, const M_CLCARD &cari,
                                                  const std::vector<Json> &satirlar, const Json &satir) const
{
    SatirKosulu k;
    // The totals and the line's codes are fixed at this point. The returned condition does not
    // follow later changes to `satirlar` or `satir`; only the quantity can vary.
    k.m_kalip = kosulKalibi(kosul, cari, satirToplamlari(satirlar), satir);
    k.m_program = QevIfade::Program::derle(k.m_kalip, QStringLiteral("KG"));
    return k;
}

bool BllKampanya::SatirKosulu::tutar(const Miktar &kg) const
{
    if (m_program && kg.sayi) {
        // Only a boolean counts, as for the text; a value that fails the program (a
        // division by zero) is left to the text, which says why.
        if (const std::optional<QevIfade::Sonuc> s = m_program->hesapla(*kg.sayi))
            return s->mantiksalMi() && s->mantiksal;
    }
    // Reached when the template did not compile, the quantity has no number form, or the program
    // failed on this quantity. The template is copied first, so the stored one keeps its KG for
    // the next call.
    QString m = m_kalip;
    m.replace(QStringLiteral("KG"), kg.metin);
    return dogruMu(m.trimmed());
}

QString BllKampanya::replaceConditionsMetni(const QString &kosul, const M_CLCARD &cari,
                                            const std::vector<Json> &satirlar,
                                            const std::optional<Json> &siparisDetayX) const
{
    // Sums the lines on every call. To test many lines of one group, compute the totals once and
    // use `kosulMetni`, as `yerelUygula` does.
    return kosulMetni(kosul, cari, satirToplamlari(satirlar), siparisDetayX);
}

bool BllKampanya::replaceConditions(const QString &kosul, const M_CLCARD &cari, const std::vector<Json> &satirlar,
                                    const std::optional<Json> &siparisDetayX) const
{
    return dogruMu(replaceConditionsMetni(kosul, cari, satirlar, siparisDetayX));
}

QString BllKampanya::genelKampanyaReplaceConditionsMetni(const QString &kosul, const LINE_DETAILS &toplamlar) const
{
    // The quantities are written out as a bracketed sum, so lines of 3 and 2 stand in the
    // condition as one added term. The brackets keep a factor beside the placeholder applying to
    // the whole sum.
    QStringList miktarlar;
    for (const M_ORDER_LINE &s : toplamlar.DETAYLAR)
        miktarlar << sayiYaz(s.getReal("AMOUNT").value_or(0.0));
    const QString miktarMetni = QLatin1Char('(') + miktarlar.join(QLatin1Char('+')) + QLatin1Char(')');
    // Operators and DIV pass through as written here, unlike in `kosulKalibi`; only the five
    // placeholders are replaced.
    QString m = kosul;
    m.replace(QStringLiteral("P20"), sayiYaz(toplamlar.tutar("TOPLAM")));
    m.replace(QStringLiteral("P83"), sayiYaz(toplamlar.tutar("GENEL_TOPLAM")));
    m.replace(QStringLiteral("P23"), sayiYaz(toplamlar.tutar("TOPLAM_ISKONTO")));
    m.replace(QStringLiteral("P25"), miktarMetni);
    m.replace(QStringLiteral("P26"), miktarMetni);
    return m.trimmed();
}

bool BllKampanya::genelKampanyaReplaceConditions(const QString &kosul, const LINE_DETAILS &toplamlar) const
{
    return dogruMu(genelKampanyaReplaceConditionsMetni(kosul, toplamlar));
}

QString BllKampanya::replaceFormulasMetni(const QString &formul, const std::vector<Json> &satirlar) const
{
    const Toplamlar t = satirToplamlari(satirlar);
    // The part after "#" is a percentage and not arithmetic, so it is cut off before anything is
    // replaced. With a quantity of 12, "DIV(P4,5)*2#50" leaves "2*2" here, and `replaceFormulas`
    // reads the 50.
    QString m = divKurali(formul.section(QLatin1Char('#'), 0, 0));
    const QString net = sayiYaz(t.net);
    m.replace(QStringLiteral("P1"), net);
    m.replace(QStringLiteral("P82"), net);
    m.replace(QStringLiteral("P4"), sayiYaz(t.miktar));
    m.replace(QStringLiteral("P5"), sayiYaz(t.miktar));
    m.replace(QStringLiteral("P75"), sayiYaz(t.brut));
    m.replace(QStringLiteral("P76"), sayiYaz(t.brut));
    m = tamBolumleriCoz(m, QStringLiteral("DIV"));
    m.replace(QStringLiteral("DIV"), QStringLiteral("double.parse"));
    return m;
}

Json BllKampanya::replaceFormulas(const QString &formul, const std::vector<Json> &satirlar) const
{
    // The percentage is 100 unless the formula carries a plain number after "#"; a part that is no
    // number also leaves 100.
    double yuzde = 100;
    if (formul.contains(QLatin1Char('#')))
        yuzde = duzSayi(formul.section(QLatin1Char('#'), 1, 1)).value_or(100);
    const QString m = replaceFormulasMetni(formul, satirlar);
    // The script's answer counts only as a finite number.
    const std::optional<double> betik = duzSayi(m_js.evalJS(m));
    // When the script gives no finite number, the same text goes through the money calculator
    // instead.
    const double deger = betik ? *betik : Ortak::calculateFormatMoney(m);
    return Json{{"FORMULA", deger}, {"YUZDELIK", yuzde}};
}

// The same placeholders mean other things here than in `replaceFormulasMetni`: P1, P2, P3 and P82
// are this line's price times quantity, P4 and P5 its quantity, and P75 and P76 its unit price
// instead of the gross total.
QString BllKampanya::satirIndirimiMetni(const QString &formul, const Json &satir) const
{
    const double fiyat = QevAlan::ondalik(satir, "PRICE").value_or(0), miktar = QevAlan::ondalik(satir, "AMOUNT").value_or(0);
    const QString tutar = sayiYaz(fiyat * miktar);
    QString m = divKurali(formul);
    m.replace(QStringLiteral("P1"), tutar);
    m.replace(QStringLiteral("P2"), tutar);
    m.replace(QStringLiteral("P82"), tutar);
    m.replace(QStringLiteral("P4"), sayiYaz(miktar));
    m.replace(QStringLiteral("P5"), sayiYaz(miktar));
    m.replace(QStringLiteral("P75"), sayiYaz(fiyat));
    m.replace(QStringLiteral("P76"), sayiYaz(fiyat));
    m.replace(QStringLiteral("P3"), tutar);
    m = tamBolumleriCoz(m, QStringLiteral("DIV"));
    m.replace(QStringLiteral("DIV"), QStringLiteral("double.parse"));
    return m;
}

double BllKampanya::satirIndirimiHesapla(const QString &formul, const Json &satir) const
{
    // The formula gives an amount, which is returned as a percentage of the line. For price 10 and
    // quantity 4, "P1*0.1" gives 4, and 4 / 40 * 100 is 10. A negative amount counts as 1, which
    // is 2.5 percent of that line.
    double tutar = Ortak::calculateFormatMoney(satirIndirimiMetni(formul, satir));
    if (tutar < 0)
        tutar = 1;
    const double satirTutari = QevAlan::ondalik(satir, "PRICE").value_or(0) * QevAlan::ondalik(satir, "AMOUNT").value_or(0);
    // Nothing to take a share of (no price, or no quantity): no discount.
    if (QevAlan::ondalik(satir, "PRICE").value_or(0) <= 0 || !(satirTutari > 0))
        return 0;
    return tutar / satirTutari * 100;
}

// ---- promotion lines -------------------------------------------------------------------

QCoro::Task<void> BllKampanya::satirGenelOrtakPromosyon(Json satir, int tur, M_CLCARD cari, LINE_DETAILS toplamlar,
                                                        qint64 trCode, qint64 modulTipi,
                                                        std::optional<std::vector<Json>> satirSiparisDetaylari)
{
    // Replaces the promotion line of one campaign: works out the quantity, finds the item, deletes
    // the line added earlier and adds the new one. `tur` is 2 for a line campaign and 1 for a
    // general one. The parameters are copies because the coroutine suspends while it still needs
    // them.
    const QString formul = qmetin(satir, "FORMULA");
    if (formul.isEmpty())
        co_return;
    double miktar = 0, yuzde = 100;
    // A formula that is just a number is the quantity itself, at 100 percent; anything else is
    // evaluated over the campaign's lines.
    if (const std::optional<double> d = duzSayi(formul)) {
        miktar = *d;
    } else {
        std::vector<Json> satirlar;
        // Lines with SITEID 1 are left out, because that mark is carried by promotion lines and by
        // lines a campaign has re-priced. Counting them would let a campaign feed on its own
        // result.
        if (tur == 2 && satirSiparisDetaylari)
            for (const Json &s : *satirSiparisDetaylari)
                if (QevAlan::tamSayi(s, "SITEID") != 1)
                    satirlar.push_back(s);
        const Json f = replaceFormulas(formul, satirlar);
        miktar = QevAlan::ondalik(f, "FORMULA").value_or(0);
        yuzde = QevAlan::ondalik(f, "YUZDELIK").value_or(100);
    }

    Json stok;
    {
        Json esit = Json::object();
        esit["LOGICALREF"] = QevAlan::deger(satir, "ITEMREF");
        esit["UNITSETREF"] = QevAlan::deger(satir, "USREF");
        esit["UNITLINEREF"] = QevAlan::deger(satir, "UOMREF");
        BaseRepository::GetAllArgs a;
        // Item, unit set and unit must all match one card. Without such a card the method ends
        // before the old promotion line is touched.
        a.entity = esit;
        a.take = 1;
        auto bulunan = m_viewStokKarti.getAll(a);
        if (!bulunan || bulunan->empty())
            co_return;
        stok = bulunan->front();
    }

    Json ilk = Json::object();
    if (!toplamlar.DETAYLAR.empty())
        ilk = toplamlar.DETAYLAR.front().toJson();
    Json belge = QevAlan::deger(ilk, "ORDFICHEREF");
    // The first order line names the document; -1 stands in when there is no line or it has no
    // reference.
    if (belge.is_null())
        belge = -1;
    const Json kod = QevAlan::deger(satir, "CONDITEMCODE");

    Json eski = Json::object();
    eski["STOCKREF"] = QevAlan::deger(satir, "ITEMREF");
    eski["CLIENTREF"] = cari.get("LOGICALREF");
    eski["ORDFICHEREF"] = belge;
    eski["UOMREF"] = QevAlan::deger(satir, "UOMREF");
    eski["SITEID"] = 1;
    eski["SPEC_FIELD1"] = kod;
    // Deleting first makes a repeated run replace the promotion instead of adding a second one. If
    // the delete fails the method stops, since going on could leave both lines.
    if (const DbStatus silindi = m_siparisDetay.delete_(eski); !silindi) {
        qWarning().noquote() << "Eski promosyon satırı silinemedi:" << silindi.error();
        co_return;
    }
    // The same filter is read once more, with the campaign code for a general campaign and an
    // empty one for a line campaign. A row that is still found, a failed read or a quantity not
    // above 0 ends the method. The delete has already happened by then, so a formula that now
    // gives 0 takes the old promotion away.
    eski["SPEC_FIELD1"] = tur == 1 ? kod : Json("");
    BaseRepository::GetAllArgs kalanArgs;
    kalanArgs.entity = eski;
    kalanArgs.takeDahil = false;
    auto kalan = m_siparisDetay.getAll(kalanArgs);
    if (!kalan || !kalan->empty() || !(miktar > 0))
        co_return;

    std::optional<M_ITEM_PRICE_LIST> fiyat = M_ITEM_PRICE_LIST();
    // A price is looked up only when the percentage is below 100; otherwise an empty price record
    // is passed on.
    if (yuzde < 100) {
        auto secim = m_stokFiyat.stokFiyatGetir(cari, QevAlan::tamSayi(satir, "ITEMREF").value_or(0), 2,
                                                QevAlan::tamSayi(satir, "UOMREF").value_or(0));
        fiyat = co_await std::move(secim);
    }
    if (QevAlan::metin(stok, "SPECODE") == std::optional<std::string>("TUP"))
        stok["SPECODE"] = "";

    SiparisDetayEkleArgs args;
    args.mtype = modulTipi;
    args.kampanyaBilgisi = satir;
    std::optional<qint64> araSatis = QevAlan::tamSayi(ilk, "ARA_SATIS_ID");
    const qint64 belgeNo = belge.is_number_integer() ? belge.get<qint64>() : -1;
    const Json varyant{{"LOGICALREF", 0}, {"NAME", ""}};
    auto ekleme = m_siparisDetay.siparisDetayEkle(stok, cari, belgeNo, miktar, fiyat, yuzde, 0, 0, "", 1, trCode, 0,
                                                  araSatis, 2, 0, varyant, 1, 0, 0, 0, args);
    const IslemSonucu sonuc = co_await std::move(ekleme);
    // A refused line is only logged, and the campaigns after this one still run.
    if (sonuc.Sonuc != 1)
        qWarning().noquote() << "Promosyon satırı eklenemedi:" << sonuc.SonucMesaji.value_or(QString());
}

// ---- application -----------------------------------------------------------------------

void BllKampanya::say(const Json &satir, const QString &kod)
{
    // Counts the uses of a campaign code within one run. The first call stores 0 and each later
    // call adds 1, so the stored number is one less than the calls. With a limit of 0 the code is
    // finished at its first use. Finished codes take effect when `yerelUygula` next filters lines,
    // not for the group being worked on.
    const qint64 sinir = QevAlan::tamSayi(satir, "CLAPPLYCOUNT").value_or(0);
    for (Json &sayac : m_calismaListesi) {
        if (qmetin(sayac, "STOK_KODU") != kod)
            continue;
        const qint64 yeni = QevAlan::tamSayi(sayac, "UYG_SAYISI").value_or(0) + 1;
        sayac["UYG_SAYISI"] = yeni;
        if (yeni > sinir)
            m_stokKodlari << kod;
        return;
    }
    m_calismaListesi.push_back(Json{{"UYG_SAYISI", 0}, {"STOK_KODU", toStd(kod)}});
    if (sinir < 1)
        m_stokKodlari << kod;
}

QCoro::Task<Json> BllKampanya::kampanyaUygula(M_CLCARD cari, LINE_DETAILS toplamlar, qint64 trCode,
                                              qint64 modulTipi, bool modulBazli)
{
    // The ticket is a local of the coroutine and so is held across every suspension until the run
    // ends. The reset below has to come after it, or a waiting call would wipe the counters of the
    // run in progress.
    auto siraIstegi = m_sira.sirayaGir();
    QevSiraKilidi::Bilet bilet = co_await std::move(siraIstegi);
    m_calismaListesi = Json::array();
    m_stokKodlari.clear();

    const Json &ayarlar = Static::ayarlarJsonSistem();
    // Missing settings give model 1, which is the local path. That path returns an empty list
    // because its results are in the stored lines; only the server path returns rows, and any
    // other combination does nothing.
    const qint64 model = QevAlan::tamSayi(ayarlar, "LOGO_MODEL").value_or(1);
    const qint64 tur = QevAlan::tamSayi(QevAlan::deger(ayarlar, "REST_SERVIS_AYARLARI"), "KAMPANYA_UYGULAMA_TURU").value_or(2);
    if (model == 1 || (model == 2 && tur == 2)) {
        auto yerel = yerelUygula(std::move(cari), std::move(toplamlar), trCode, modulTipi, modulBazli);
        co_await std::move(yerel);
        co_return Json::array();
    }
    if (model == 2 && tur == 1) {
        auto sunucu = sunucudaUygula(std::move(cari), std::move(toplamlar), trCode);
        Json satirlar = co_await std::move(sunucu);
        co_return satirlar;
    }
    co_return Json::array();
}

// Builds an order header for a document that is not stored, posts it with the lines and picks the
// resulting items out of the reply. It changes only its own copy of the lines and writes no order
// line to the database. Every failure ends in an empty list, so the caller cannot tell it from a
// reply without items.
QCoro::Task<Json> BllKampanya::sunucudaUygula(M_CLCARD cari, LINE_DETAILS toplamlar, qint64 trCode)
{
    const Json kart = cari.toJson();
    const std::optional<Json> personel = QevLocalStorage().storagePersonelGetirMapped();
    const QevDateTime simdi = QevDateTime::now();

    M_ORDER_FICHE baslik;
    QString hata;
    // Keeps the first field that is refused and lets the rest go on, so that one check before
    // sending covers the whole header.
    auto yaz = [&](const char *ad, const Json &v) {
        QString e;
        if (!baslik.set(ad, v, &e) && hata.isEmpty())
            hata = e;
    };
    yaz("PK_ID", -1);
    yaz("LOGICALREF", -1);
    yaz("M_TYPE", 1);
    yaz("TRCODE", trCode);
    for (const char *ad : {"FICHENO", "DOCODE", "CYPHCODE", "SPECODE", "GENEXP1", "GENEXP2", "GENEXP3", "GENEXP4"})
        yaz(ad, "");
    baslik.setDateTime("DATE_", simdi);
    baslik.setDateTime("POFFERENDDT", simdi);
    baslik.setDateTime("APPROVEDATE", simdi);
    yaz("CLIENTREF", QevAlan::deger(kart, "LOGICALREF"));
    yaz("CLIENT_CODE", QevAlan::metin(kart, "CODE").value_or(""));
    for (const char *ad : {"TRADINGGRP", "EINVOICEID", "PROFILEID", "EINVOICETYP", "SENDMOD", "INSTEADOFDESP"})
        yaz(ad, QevAlan::deger(kart, ad));
    yaz("SHPAGNCOD", QevAlan::deger(kart, "DELIVERYFIRM"));
    yaz("SHPTYPCOD", QevAlan::deger(kart, "DELIVERYMETHOD"));
    yaz("PAYMENTTYPE", QevAlan::tamSayi(kart, "PAYMENTTYPE").value_or(0));
    yaz("PAYDEFREF", QevAlan::tamSayi(kart, "PAYMENTREF").value_or(0));
    yaz("SALESMANREF", personel ? QevAlan::tamSayi(*personel, "SLSMAN_REF").value_or(-1) : -1);
    for (const char *ad : {"SOURCEINDEX", "STATUS", "BRANCH", "DEPARTMENT", "FACTORYNR", "SOURCECOSTGRP", "IS_SYNC"})
        yaz(ad, 0);
    yaz("ADDDISCOUNTS", 0.0);
    yaz("TOTALDISCOUNTS", toplamlar.tutar("TOPLAM_ISKONTO"));
    yaz("TOTALDISCOUNTED", toplamlar.tutar("ARA_TOPLAM"));
    yaz("TOTALVAT", toplamlar.tutar("TOPLAM_KDV"));
    yaz("GROSSTOTAL", toplamlar.tutar("TOPLAM"));
    yaz("TOTALADDTAX", toplamlar.tutar("TOPLAM_EK_VERGI"));
    yaz("NETTOTAL", toplamlar.tutar("GENEL_TOPLAM"));
    yaz("TRCURR", 0);
    yaz("LINEEXCTYP", 0);
    yaz("GENEXCTYP", 0);
    yaz("TRRATE", 0.0);
    yaz("TRNET", 0.0);
    // Type -1 is the reporting currency and `true` divides the local total by its rate: 1000 at a
    // rate of 40 gives 25.
    const DovizIslem rapor = BllDovizCins::dovizHesapla(-1, toplamlar.tutar("GENEL_TOPLAM"), true);
    const double kur = rapor.doviz.getReal("EfektifSatis").value_or(1.0);
    // The rate is tested again because the record's field can be missing or unusable, and the
    // header must not carry an infinite or zero rate.
    yaz("REPORTRATE", std::isfinite(kur) && kur > 0 ? kur : 1.0);
    yaz("REPORTNET", std::isfinite(rapor.tutar) ? rapor.tutar : 0.0);
    if (!hata.isEmpty()) {
        qWarning().noquote() << "Kampanya belgesi hazırlanamadı:" << hata;
        co_return Json::array();
    }

    // These are pointers into `toplamlar.DETAYLAR`, so that vector must not grow or shrink until
    // the form has been written.
    std::vector<const M_ORDER_LINE *> gidenler;
    for (M_ORDER_LINE &s : toplamlar.DETAYLAR) {
        // The lines go out without the discounts they had, while the header totals above are still
        // the ones that were passed in.
        for (const char *ad : {"DISCOUNT1", "DISCOUNT2", "DISCOUNT3", "DISCOUNT4", "DISCOUNT5", "DISCOUNT6"})
            s.set(ad, 0.0);
        // Only lines marked 0 are sent. Promotion lines and re-priced lines carry 1, and a line
        // without a mark is skipped too.
        if (s.getInt("SITEID") != std::optional<qint64>(0))
            continue;
        // The local key travels in LOGICALREF, replacing whatever reference the line had.
        s.set("LOGICALREF", s.get("PK_ID"));
        gidenler.push_back(&s);
    }
    auto istek = m_http.httpPostGovde(QStringLiteral("/Belge/SiparisKaydet"), belgeFormu(baslik.toJson(), gidenler));
    const IslemSonucu cevap = co_await std::move(istek);

    const Json rest = QevAlan::deger(QevAlan::deger(cevap.SonucEx, "SiparisIslemleri"), "RestSonuc");
    if (!rest.is_array() || rest.empty())
        co_return Json::array();
    // The message field holds JSON as text, so it is parsed a second time. Parsing runs without
    // exceptions, and a broken text comes back as discarded.
    const std::string mesaj = QevAlan::metin(rest[0], "SonucMesaji").value_or("[]");
    const Json ciftler = Json::parse(mesaj, nullptr, false);
    if (ciftler.is_discarded() || !ciftler.is_array())
        co_return Json::array();
    // The parsed list holds Name/Value pairs. The first pair named "Result" decides the answer,
    // even when it has no item list.
    for (const Json &cift : ciftler) {
        if (QevAlan::metin(cift, "Name") != std::optional<std::string>("Result"))
            continue;
        const Json kalemler = QevAlan::deger(QevAlan::deger(QevAlan::deger(cift, "Value"), "TRANSACTIONS"), "items");
        co_return kalemler.is_array() ? kalemler : Json::array();
    }
    co_return Json::array();
}

QCoro::Task<Json> BllKampanya::kampanyaListesiGetir()
{
    auto istek = kiraKampanyalariGetir();
    const std::optional<Json> liste = co_await std::move(istek);
    // Turns a missing list into an empty one. A caller that must tell a failed request from no
    // campaigns should use `kiraKampanyalariGetir`.
    co_return liste ? *liste : Json::array();
}

QCoro::Task<std::optional<Json>> BllKampanya::kiraKampanyalariGetir()
{
    const Json form{{"cari_kodu", ""},      {"cari_specode", ""},  {"cari_specode2", ""}, {"cari_specode3", ""},
                    {"cari_specode4", ""}, {"cari_specode5", "KIRA"}, {"malzeme_kodu_array", ""}};
    auto istek = m_http.httpPost(QStringLiteral("/Kampanya/UygulanacakKampanyaDetaylari"), form);
    const IslemSonucu cevap = co_await std::move(istek);
    // The absence of a list is reported as no value, which keeps it apart from an empty list.
    if (!cevap.SonucJSON.is_array())
        co_return std::nullopt;
    co_return cevap.SonucJSON;
}

QCoro::Task<void> BllKampanya::yerelUygula(M_CLCARD cari, LINE_DETAILS toplamlar, qint64 trCode, qint64 modulTipi,
                                           bool modulBazli)
{
    if (toplamlar.DETAYLAR.empty())
        co_return;
    std::vector<Json> belgeSatirlari;
    for (const M_ORDER_LINE &s : toplamlar.DETAYLAR) {
        if (!s.getText("STOCK_CODE"))
            co_return; // a line that names no item: nothing to match the campaigns with
        // These maps serve the request and the document reference. The discounts are applied to
        // rows read from the database, not to these copies.
        belgeSatirlari.push_back(s.toJson());
    }
    const Json kart = cari.toJson();

    Json form = Json::object();
    form["cari_kodu"] = istekMetni(kart, "CODE");
    form["cari_specode"] = istekMetni(kart, "SPECODE");
    // `ad + 7` skips the letters of "SPECODE" and leaves the digit, so SPECODE2 fills
    // "cari_specode2".
    for (const char *ad : {"SPECODE2", "SPECODE3", "SPECODE4", "SPECODE5"})
        form["cari_specode" + std::string(ad + 7)] = istekMetni(kart, ad);
    std::string kodlar;
    // Field by field, then line by line: two items A and B give "A,B" followed by both group
    // codes, and so on. A missing code is sent as the word null.
    for (const char *ad : {"STOCK_CODE", "STOCK_GROUP_CODE", "STOCK_SPECODE", "STOCK_SPECODE2", "STOCK_SPECODE3",
                           "STOCK_SPECODE4", "STOCK_SPECODE5"})
        for (const Json &s : belgeSatirlari)
            kodlar += (kodlar.empty() ? "" : ",") + istekMetni(s, ad);
    form["malzeme_kodu_array"] = kodlar;
    auto istek = m_http.httpPost(QStringLiteral("/Kampanya/UygulanacakKampanyaDetaylari"), form);
    const IslemSonucu cevap = co_await std::move(istek);
    if (!cevap.SonucJSON.is_array())
        co_return;
    std::vector<Json> kampanyalar;
    // In module mode only campaigns whose CLSPECODE5 equals the customer's SPECODE5 are kept.
    for (const Json &k : cevap.SonucJSON)
        if (k.is_object() && (!modulBazli || QevAlan::deger(k, "CLSPECODE5") == QevAlan::deger(kart, "SPECODE5")))
            kampanyalar.push_back(k);

    const Json &ilk = belgeSatirlari.front();
    const Json liste = QevAlan::deger(ilk, "ORDFICHEREF");
    const Json cariRef = QevAlan::deger(kart, "LOGICALREF");
    // When true, the line query below leaves out the customer and selects by document alone.
    const bool herMusteri = trCode == 7 || modulBazli;

    // Line campaigns, in the order received.
    QevMola mola(25);
    for (const Json &k : kampanyalar) {
        co_await mola.gerekirse();
        // APPLYTYPE 0 marks a line campaign and 1 a general one; a row without the field fits
        // neither loop.
        if (QevAlan::tamSayi(k, "APPLYTYPE") != 0)
            continue;
        const std::optional<std::string> kosulKodu = QevAlan::metin(k, "CONDITEMCODE");
        if (!kosulKodu)
            continue;
        // Two forms of the code are kept. `kod` only has "*" turned into "%" and serves as counter
        // key and for exact comparison, while `desen` is escaped for the query. "A_1*" gives
        // "A_1%" and "A\_1%".
        std::string kodStd = *kosulKodu;
        for (char &c : kodStd)
            if (c == '*')
                c = '%';
        const QString kod = toQString(kodStd);
        const std::string desen = likeDeseni(*kosulKodu);

        std::string sql = "ORDFICHEREF = ? and (STOCK_CODE LIKE ? ESCAPE '\\' or STOCK_GROUP_CODE LIKE ? ESCAPE '\\' "
                          "or STOCK_SPECODE4 LIKE ? ESCAPE '\\')";
        // The order must follow the question marks: the document, the pattern once for each of the
        // three columns, and then the customer if that condition is added.
        DbParams params{liste, Json(desen), Json(desen), Json(desen)};
        if (!herMusteri) {
            sql += " and CLIENTREF = ?";
            params.push_back(cariRef);
        }
        auto okunan = m_siparisDetay.getAllWithSpecificQuery(sql, params, false);
        if (!okunan) {
            qWarning().noquote() << "Kampanya satırları okunamadı:" << okunan.error();
            continue;
        }
        std::vector<Json> satirlar;
        for (const Json &s : *okunan) {
            const QString stokKodu = qmetin(s, "STOCK_CODE");
            bool bitti = false;
            // Drops lines whose item code contains a finished code with its "%" removed; a
            // finished "AB%" takes out every item code with AB in it. The empty code and a lone
            // "%" are passed over, because an empty part is contained in every text and would drop
            // all lines.
            for (const QString &b : std::as_const(m_stokKodlari)) {
                if (b.isEmpty() || b == QStringLiteral("%"))
                    continue;
                QString parca = b;
                parca.remove(QLatin1Char('%'));
                if (stokKodu.contains(parca)) {
                    bitti = true;
                    break;
                }
            }
            if (!bitti)
                satirlar.push_back(s);
        }
        if (satirlar.empty())
            continue;

        const qint64 satirTuru = QevAlan::tamSayi(k, "LINETYPE").value_or(0);
        const QString kosul = qmetin(k, "CONDITION");
        const QString formul = qmetin(k, "FORMULA");
        if (satirTuru == 1) {
            const Toplamlar t = satirToplamlari(satirlar); // the same for every line of the row
            // The discounts of one campaign are stored together: the first failed write ends the
            // loop and the commit is not reached.
            QevSqlite::Transaction tx;
            bool yazildi = tx.ok();
            for (Json s : satirlar) {
                if (!dogruMu(kosulMetni(kosul, cari, t, s)))
                    continue;
                // A line a campaign has re-priced (or that has no mark) is not touched again.
                if (!QevAlan::tamSayi(s, "SITEID") || QevAlan::tamSayi(s, "SITEID") == 1)
                    continue;
                const double yuzde = satirIndirimiHesapla(formul, s);
                if (yuzde > 100) {
                    // Above 100 percent the result is a new price and not a discount. For price 10
                    // and quantity 4 a formula result of 60 gives 150 percent and a price of 15,
                    // so the line comes to 60. SITEID 1 then keeps later line campaigns off it.
                    s["PRICE"] = QevAlan::ondalik(s, "PRICE").value_or(0) * yuzde / 100;
                    s["SITEID"] = 1;
                } else {
                    // True when DISCOUNT1 is still empty but another campaign has already marked
                    // the line. The new percentage then goes to DISCOUNT1, so the value the other
                    // campaign put in DISCOUNT2 or DISCOUNT4 survives.
                    const bool baskasinin = !(QevAlan::ondalik(s, "DISCOUNT1").value_or(0) != 0) && !QevAlan::deger(s, "CMPGLINEREF").is_null()
                                            && QevAlan::deger(s, "CMPGLINEREF") != QevAlan::deger(k, "LOGICALREF");
                    // The comparison is exact, so a code with a wildcard normally fails both tests
                    // and its discount lands in DISCOUNT1, even if the query matched it through
                    // the group.
                    if (qmetin(s, "STOCK_SPECODE4") == kod && !baskasinin) {
                        s["DISCOUNT4"] = yuzde;
                    } else if (qmetin(s, "STOCK_GROUP_CODE") == kod && !baskasinin) {
                        s["DISCOUNT2"] = yuzde;
                    } else {
                        s["DISCOUNT1"] = yuzde;
                        s["CAMPAIGNREFS1"] = QevAlan::deger(k, "CAMPCARDREF");
                    }
                    // Marks the line with the campaign that wrote last; the test for a foreign
                    // mark above reads this field when the next campaign arrives.
                    s["CMPGLINEREF"] = QevAlan::deger(k, "LOGICALREF");
                }
                if (auto r = m_siparisDetay.insertOrUpdate(s); !r) {
                    qWarning().noquote() << "Kampanya indirimi yazılamadı:" << r.error();
                    yazildi = false;
                    break;
                }
                say(k, kod);
            }
            if (yazildi) {
                if (const DbStatus c = tx.commit(); !c)
                    qWarning().noquote() << "Kampanya indirimleri kaydedilemedi:" << c.error();
            }
        } else if (satirTuru == 3) {
            if (QevAlan::tamSayi(k, "UYG_SAYISI").value_or(0) != 0)
                continue;
            // A promotion is given only while the counter of its code is absent or 0, so a code
            // that has been counted past its first use brings no further item.
            bool sayacSifir = true;
            for (const Json &sayac : m_calismaListesi)
                if (qmetin(sayac, "STOK_KODU") == kod)
                    sayacSifir = QevAlan::tamSayi(sayac, "UYG_SAYISI").value_or(0) == 0;
            // The condition is tested once for the whole group, with the group's totals and no
            // single line, so KG counts as 0.
            if (!sayacSifir || !dogruMu(kosulMetni(kosul, cari, satirToplamlari(satirlar), std::nullopt)))
                continue;
            auto promosyon = satirGenelOrtakPromosyon(k, 2, cari, toplamlar, trCode, modulTipi, satirlar);
            co_await std::move(promosyon);
            say(k, kod);
        }
    }

    // General campaigns over the whole document.
    for (const Json &k : kampanyalar) {
        co_await mola.gerekirse();
        // The condition uses the totals as they were passed in. Discounts that the line campaigns
        // have just stored do not change which general campaigns apply.
        if (QevAlan::tamSayi(k, "APPLYTYPE") != 1 || !genelKampanyaReplaceConditions(qmetin(k, "CONDITION"), toplamlar))
            continue;
        const qint64 satirTuru = QevAlan::tamSayi(k, "LINETYPE").value_or(0);
        if (satirTuru == 1) {
            BaseRepository::GetAllArgs a;
            // The lines are read again here, promotion lines included, so the formula works on the
            // prices and quantities that are stored now.
            a.entity = Json{{"CLIENTREF", cariRef}, {"ORDFICHEREF", liste}};
            a.takeDahil = false;
            auto okunan = m_siparisDetay.getAll(a);
            if (!okunan)
                continue;
            const QString formul = qmetin(k, "FORMULA");
            QevSqlite::Transaction tx;
            bool yazildi = tx.ok();
            for (Json s : *okunan) {
                // No condition is tested per line, and DISCOUNT1 is overwritten whatever it held.
                // With several general discount campaigns the last one therefore decides.
                s["DISCOUNT1"] = satirIndirimiHesapla(formul, s);
                if (auto r = m_siparisDetay.insertOrUpdate(s); !r) {
                    qWarning().noquote() << "Genel kampanya indirimi yazılamadı:" << r.error();
                    yazildi = false;
                    break;
                }
            }
            if (yazildi)
                tx.commit();
        } else if (satirTuru == 3) {
            // No lines are handed over for a general campaign; `tur` 1 also makes the check for
            // remaining promotion lines use the campaign code.
            auto promosyon = satirGenelOrtakPromosyon(k, 1, cari, toplamlar, trCode, modulTipi);
            co_await std::move(promosyon);
        }
    }
}
