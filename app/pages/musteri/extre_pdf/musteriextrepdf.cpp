/*
 * Turns a customer's movements into an HTML statement and hands the page to the PDF printing.
 * Control runs from `disaAktar` to `pdfCikart`, which fetches the detailed movements, picks either
 * those or the plain source rows, fills the template through `html` and prints the result, or
 * shows an alert when there is no page. `html` writes front to back into one `ExtreSayfaYazici`,
 * taking each detailed movement's item lines from `KalemOkuyucu`. That reader has two routes that
 * must give the same cells, a fast one over simdjson and a fallback over `kalemler`, so a change
 * to one belongs in the other too. Its cells point into the reader's own memory and last until the
 * next movement is read.
 */
#include "musteriextrepdf.h"

#include "extresayfayazici.h"

#include "pages/musteri/musteri_raporlar/musteriextredetayback.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cmath>
#include <simdjson.h>
#include <span>
#include <string_view>
#include <vector>

namespace {

// A date text on the local wall clock; none when unreadable.
std::optional<QevDateTime> anOku(std::string_view t)
{
    // The shift to local time can change the day that is printed: 22:30 UTC on 31 January is 01:30
    // on 1 February on a clock three hours ahead.
    if (const std::optional<QevDateTime> an = QevDateTime::fromIso(t))
        return an->isUtc() ? an->toLocal() : *an;
    return std::nullopt;
}

// A row's DATE_ on the local wall clock; none when missing or unreadable.
std::optional<QevDateTime> satirAni(const Json &satir)
{
    if (const Json *t = QevAlan::bul(satir, "DATE_"); t && t->is_string())
        return anOku(t->get_ref<const std::string &>());
    return std::nullopt;
}

// A JSON list held as its text (or as the list itself); empty when it is neither.
Json listeMetni(const Json &satir, const char *alan)
{
    const Json &v = QevAlan::deger(satir, alan);
    if (v.is_array())
        return v;
    if (v.is_string()) {
        // Parsed with exceptions off: a broken text gives a discarded value, which is no array,
        // and so ends in the empty list below.
        Json j = Json::parse(v.get<std::string>(), nullptr, false);
        if (j.is_array())
            return j;
    }
    return Json::array();
}

// A number that must be there: none when it is missing, null or no number.
std::optional<double> gerekliSayi(const Json &satir, const char *alan)
{
    return QevAlan::ondalikMetinDahil(satir, alan);
}

// A number that counts as 0 when missing; none when it is there and no number.
std::optional<double> bosSifirSayi(const Json &satir, const char *alan)
{
    const Json &v = QevAlan::deger(satir, alan);
    if (v.is_null())
        return 0.0;
    return QevAlan::ondalikMetinDahil(v);
}

// For texts going into markup. The result is already escaped, so it must be written with `ekle`;
// `kacisli` would escape it a second time.
QString kacis(const Json &satir, const char *alan) { return QevAlan::duzMetin(satir, alan).toHtmlEscaped(); }

// Replaces the first occurrence and leaves the text as it is when the placeholder is absent, so a
// template may omit fields.
void ilkiniDegistir(QString &metin, const QString &yer, const QString &deger)
{
    const qsizetype i = metin.indexOf(yer);
    if (i >= 0)
        metin.replace(i, yer.size(), deger);
}

// The item columns in print order: code, heading, the key read.
struct KalemSutunu
{
    // The number by which the setting selects the column; the reader's switch in `metindenOku`
    // uses the same numbers.
    int kod;
    const char *baslik;
    const char *alan;
    // Decides which half of a `BasilanKalem` holds the cell: `sayi` when true, `metin` when false.
    // The reader and `html` must agree on it.
    bool para;
};
// The print order is the order here, not that of the setting: code 8 stands before 6. Code 7 is no
// column; `html` takes it as the switch for the due date line. A new column needs a case in
// `metindenOku` as well.
constexpr std::array<KalemSutunu, 8> kKalemSutunlari{{{0, "Ürün K.", "ITEM_CODE", false},
                                                      {1, "Ürün", "IS_DEFINITION", false},
                                                      {2, "Miktar", "AMOUNT", true},
                                                      {3, "Birim", "UNIT_NAME", false},
                                                      {4, "Fiyat", "PRICE", true},
                                                      {5, "İndirim", "INDIRIM", true},
                                                      {8, "İndirim Oranları", "INDIRIM_ORANLARI", false},
                                                      {6, "Toplam", "KDV_DAHIL_TOPLAM", true}}};

// Entries that are no whole number are passed over. A setting that is no list gives no codes, and
// the item table then has its marker column alone.
std::vector<int> gosterilecekSutunlar()
{
    std::vector<int> kodlar;
    const Json &ayar = QevAlan::sistemAyari("EXTRE_GOSTERILECEK_SUTUNLAR");
    if (ayar.is_array())
        for (const Json &k : ayar)
            if (const std::optional<qint64> n = QevAlan::tamSayiMetinDahil(k))
                kodlar.push_back(int(*n));
    return kodlar;
}

bool var(const std::vector<int> &kodlar, int kod) { return std::find(kodlar.begin(), kodlar.end(), kod) != kodlar.end(); }

// One amount cell: the amount as money, a blank and the symbol.
void tutarHucresi(ExtreSayfaYazici &s, double tutar, QStringView simge)
{
    // The symbol goes in unescaped, so the caller must hand it over escaped already.
    s.ekle(u"<td style='text-align:right;'>");
    s.tutar(tutar);
    s.ekle(u" ");
    s.ekle(simge);
    s.ekle(u"</td>");
}

namespace dom = simdjson::dom;

// A text cell of an item line: a value of the line, a text of the parsed list, a text of
// its own, or nothing.
struct KalemMetni
{
    // `Deger` and `Utf8` borrow memory that must outlive the cell, while `Sahip` and `Metin` own
    // their text. Just the member named by `tur` counts; the others may still hold what an earlier
    // line left there.
    enum Tur { Bos, Deger, Utf8, Sahip, Metin } tur = Bos;
    const Json *deger = nullptr;
    std::string_view utf8;
    std::string sahip;
    QString metin;

    void yaz(ExtreSayfaYazici &s) const
    {
        switch (tur) {
        case Deger: s.kacisli(*deger); break;
        case Utf8: s.kacisli(utf8); break;
        case Sahip: s.kacisli(std::string_view(sahip)); break;
        case Metin: s.kacisli(QStringView(metin)); break;
        case Bos: break;
        }
    }
};

// One item line as the page prints it: whether its VAT is a number, and a cell per
// printed column (a number for a money column; none when it is missing or no number).
struct BasilanKalem
{
    // When false, `html` gives up the whole page, even if no printed column shows the VAT.
    bool kdvVar = false;
    // Indexed by the place among the chosen columns, not by the column's code: with codes 0, 2 and
    // 6 chosen, the total is at index 2. The size is the most that can be chosen.
    std::array<std::optional<double>, kKalemSutunlari.size()> sayi;
    std::array<KalemMetni, kKalemSutunlari.size()> metin;
};

// The item lines of the movements, computed as `MusteriExtrePdf::kalemler` computes them
// (discount lines and entries that are no lines left out) and read into their printed
// cells. A list sent as text is read with simdjson straight into the cells, each field
// read by the field readers' rules; the rest goes through `kalemler` and the readers: a
// list held as JSON, a text with \u escapes or one simdjson refuses (nlohmann may read
// it otherwise), and a printed text that is a list, a map or a real -0.
class KalemOkuyucu
{
public:
    explicit KalemOkuyucu(const std::vector<const KalemSutunu *> &sutunlar) : m_sutunlar(sutunlar) {}

    // The lines of a movement; valid until the next movement is read.
    std::span<const BasilanKalem> oku(const Json &satir)
    {
        m_adet = 0;
        const Json &d = QevAlan::deger(satir, "DETAYLAR_JSON");
        if (!d.is_string() || !metindenOku(d.get_ref<const std::string &>())) {
            // The fast route may have filled some lines before it met a value it leaves to the
            // other route. They are dropped here, otherwise they would be printed twice.
            m_adet = 0;
            jsondanOku(satir);
        }
        return {m_kalemler.data(), m_adet};
    }

    // The payment plan's first entry: false without a plan; its day when it has one.
    bool vade(const Json &satir, std::optional<QDate> &gun)
    {
        gun.reset();
        const Json &p = QevAlan::deger(satir, "PAYTRANS_JSON");
        if (p.is_string()) {
            const std::string &metin = p.get_ref<const std::string &>();
            dom::element kok;
            // Parsed with `m_yan`, because `html` asks for the due date between reading the item
            // lines and writing them; a parse with `m_kalem` would overwrite the texts those cells
            // point to. A text that is refused falls through to the nlohmann reading below.
            if (metin.find("\\u") == std::string::npos && !m_yan.parse(metin).get(kok)) {
                dom::array plan;
                if (kok.get_array().get(plan) || plan.size() == 0)
                    return false;
                dom::object ilk;
                // A first entry that is no object, or has no readable date, still counts as a
                // plan: the answer is true and the day stays empty.
                if (!(*plan.begin()).get_object().get(ilk)) {
                    std::optional<dom::element> tarih;
                    // The loop runs to the end without a break, so that a key given twice counts
                    // with its last value, as it does in nlohmann.
                    for (dom::key_value_pair a : ilk)
                        if (a.key == "DATE_")
                            tarih = a.value;
                    std::string_view t;
                    if (tarih && !tarih->get_string().get(t))
                        if (const std::optional<QevDateTime> an = anOku(t))
                            gun = an->date();
                }
                return true;
            }
        }
        const Json plan = listeMetni(satir, "PAYTRANS_JSON");
        if (plan.empty())
            return false;
        if (const std::optional<QevDateTime> an = satirAni(plan[0]))
            gun = an->date();
        return true;
    }

private:
    // The fields of a line the page reads, by their place here.
    enum Alan { Fiyat, Net, Miktar, Kdv, KdvDahil, SatirTuru, Indirimler, Kod, Ad, Birim, AlanSayisi };
    // The place of a key in the field array, or -1 for a key the page doesn't use. A new key must
    // go under its exact length, or it will never match.
    static int alanNo(std::string_view ad)
    {
        // By length first: every line has a dozen keys.
        switch (ad.size()) {
        case 3: return ad == "VAT" ? Kdv : -1;
        case 5: return ad == "PRICE" ? Fiyat : -1;
        case 6: return ad == "AMOUNT" ? Miktar : ad == "VATINC" ? KdvDahil : -1;
        case 7: return ad == "LINENET" ? Net : -1;
        case 8: return ad == "LINETYPE" ? SatirTuru : -1;
        case 9: return ad == "ITEM_CODE" ? Kod : ad == "UNIT_NAME" ? Birim : -1;
        case 13: return ad == "IS_DEFINITION" ? Ad : -1;
        case 22: return ad == "INDIRIM_SATIRLARI_JSON" ? Indirimler : -1;
        default: return -1;
        }
    }

    // `QevAlan::ondalikMetinDahil` of a parsed value.
    static std::optional<double> sayi(const dom::element *e)
    {
        if (!e)
            return std::nullopt;
        switch (e->type()) {
        case dom::element_type::INT64: return double(int64_t(*e));
        case dom::element_type::UINT64: return double(uint64_t(*e));
        case dom::element_type::DOUBLE: return double(*e);
        case dom::element_type::STRING: {
            const std::string_view t = std::string_view(*e);
            bool ok = false;
            const double d = QString::fromUtf8(t.data(), qsizetype(t.size())).toDouble(&ok);
            return ok ? std::optional<double>(d) : std::nullopt;
        }
        default: return std::nullopt;
        }
    }

    // Whether `QevAlan::duzMetin` of a parsed value is the text (a digit here; a list or a
    // map is never one).
    static bool duzMetinMi(const dom::element *e, std::string_view hedef)
    {
        // Compares by printed text, so that the number 2, the text "2" and the real 2.0 (which
        // `QString::number` writes as "2") all match "2".
        if (!e)
            return hedef.empty();
        switch (e->type()) {
        case dom::element_type::STRING: return std::string_view(*e) == hedef;
        case dom::element_type::INT64: return std::to_string(int64_t(*e)) == hedef;
        case dom::element_type::UINT64: return std::to_string(uint64_t(*e)) == hedef;
        case dom::element_type::DOUBLE: return QString::number(double(*e)) == QLatin1String(hedef.data(), qsizetype(hedef.size()));
        case dom::element_type::BOOL: return (bool(*e) ? std::string_view("true") : std::string_view("false")) == hedef;
        case dom::element_type::NULL_VALUE: return hedef.empty();
        default: return false;
        }
    }

    // The cell of `QevAlan::duzMetin` of a parsed value; false for the values read the
    // other way.
    static bool metinKoy(KalemMetni &m, const dom::element *e)
    {
        // Cells are used again from movement to movement, so the kind is reset first; otherwise a
        // missing value would show the text of an earlier line.
        m.tur = KalemMetni::Bos;
        if (!e)
            return true;
        switch (e->type()) {
        case dom::element_type::STRING:
            m.tur = KalemMetni::Utf8;
            // A view into the parser's string buffer, not a copy: it holds until the parser that
            // made `e` parses again.
            m.utf8 = std::string_view(*e);
            return true;
        case dom::element_type::INT64:
            m.tur = KalemMetni::Sahip;
            m.sahip = std::to_string(int64_t(*e));
            return true;
        case dom::element_type::UINT64:
            m.tur = KalemMetni::Sahip;
            m.sahip = std::to_string(uint64_t(*e));
            return true;
        case dom::element_type::DOUBLE: {
            const double d = double(*e);
            // -0.0 equals 0, so the sign bit is what tells them apart. This value is left to the
            // other route.
            if (d == 0 && std::signbit(d))
                return false;
            m.tur = KalemMetni::Metin;
            m.metin = QString::number(d);
            return true;
        }
        case dom::element_type::BOOL:
            m.tur = KalemMetni::Utf8;
            m.utf8 = bool(*e) ? std::string_view("true") : std::string_view("false");
            return true;
        case dom::element_type::NULL_VALUE: return true;
        default: return false;
        }
    }

    // INDIRIM_ORANLARI as `indirimSatirlariAyarla` writes it, in UTF-8; false for the lists
    // read the other way.
    bool oranlar(const dom::element *liste, std::string &out)
    {
        out.clear();
        dom::array dizi;
        bool var = false;
        // The list may itself be a JSON text inside the line. It needs the second parser, since
        // the caller is still walking the document held by `m_kalem`.
        if (liste && liste->type() == dom::element_type::STRING) {
            const std::string_view t = std::string_view(*liste);
            dom::element kok;
            if (t.find("\\u") != std::string_view::npos || m_yan.parse(t.data(), t.size()).get(kok))
                return false;
            // `get` returns an error code that is zero on success, hence the negation. A text that
            // parses but holds no list counts as no discounts and ends as "0".
            var = !kok.get_array().get(dizi);
        } else if (liste) {
            var = !liste->get_array().get(dizi);
        }
        if (var) {
            KalemMetni m;
            for (dom::element i : dizi) {
                std::optional<dom::element> oran;
                dom::object o;
                if (!i.get_object().get(o))
                    for (dom::key_value_pair a : o)
                        if (a.key == "INDIRIM_ORANI")
                            oran = a.value;
                // An entry without a rate leaves the cell empty and adds a bare "%". Rates of 10
                // and 5 give "%10 + %5", as `indirimSatirlariAyarla` writes them.
                if (!metinKoy(m, oran ? &*oran : nullptr))
                    return false;
                if (!out.empty())
                    out += " + ";
                out += '%';
                if (m.tur == KalemMetni::Utf8)
                    out += m.utf8;
                else if (m.tur == KalemMetni::Sahip)
                    out += m.sahip;
                else if (m.tur == KalemMetni::Metin)
                    out += m.metin.toStdString();
            }
        }
        if (out.empty())
            out.push_back('0');
        return true;
    }

    bool metindenOku(const std::string &metin)
    {
        dom::element kok;
        if (metin.find("\\u") != std::string::npos || m_kalem.parse(metin).get(kok))
            return false;
        dom::array liste;
        // Valid JSON that is no list is a finished answer, a movement without lines, and needs no
        // second reading.
        if (kok.get_array().get(liste))
            return true;
        for (dom::element k : liste) {
            dom::object o;
            if (k.get_object().get(o))
                continue;
            // A key given twice counts with its last value, as the readers see it.
            std::array<std::optional<dom::element>, AlanSayisi> a;
            for (dom::key_value_pair alan : o)
                if (const int i = alanNo(alan.key); i >= 0)
                    a[size_t(i)] = alan.value;
            // A null pointer stands for a key the line doesn't have; a key holding null gives an
            // element instead. The helpers taking a pointer handle both.
            auto al = [&a](Alan i) { return a[size_t(i)] ? &*a[size_t(i)] : nullptr; };
            // Discount lines are skipped before a place is taken, so they leave no gap among the
            // printed lines.
            if (duzMetinMi(al(SatirTuru), "2"))
                continue;
            BasilanKalem &b = yeniKalem();
            b.kdvVar = sayi(al(Kdv)).has_value();
            // A missing number counts as 0 in the calculation only. The quantity and price cells
            // below are read again without that default, so a missing one stays empty there and
            // makes `html` give up the page.
            const IndirimHesabi h = MusteriExtreDetayBack::indirimHesapla(
                sayi(al(Fiyat)).value_or(0.0), sayi(al(Net)).value_or(0.0), sayi(al(Miktar)).value_or(0.0),
                sayi(al(Kdv)).value_or(0.0), duzMetinMi(al(KdvDahil), "1"));
            for (size_t c = 0; c < m_sutunlar.size(); ++c) {
                bool tamam = true;
                switch (m_sutunlar[c]->kod) {
                case 0: tamam = metinKoy(b.metin[c], al(Kod)); break;
                case 1:
                case 3: {
                    const dom::element *e = al(m_sutunlar[c]->kod == 1 ? Ad : Birim);
                    if (!e || e->is_null()) {
                        // A line without a name or unit shows this word in the cell. The view is
                        // of a literal, which lives as long as the program.
                        b.metin[c].tur = KalemMetni::Utf8;
                        b.metin[c].utf8 = "İndirim";
                    } else {
                        tamam = metinKoy(b.metin[c], e);
                    }
                    break;
                }
                case 2: b.sayi[c] = sayi(al(Miktar)); break;
                case 4: b.sayi[c] = sayi(al(Fiyat)); break;
                case 5: b.sayi[c] = h.indirim; break;
                case 6: b.sayi[c] = h.kdvDahilToplam; break;
                case 8:
                    // `oranlar` builds the text directly in the cell's own string, whose buffer is
                    // kept for later movements.
                    b.metin[c].tur = KalemMetni::Sahip;
                    tamam = oranlar(al(Indirimler), b.metin[c].sahip);
                    break;
                default: break;
                }
                // One value that can't be read this way fails the whole movement, not just the
                // cell; `oku` then starts it over from its JSON.
                if (!tamam)
                    return false;
            }
        }
        return true;
    }

    // The next line's place; the places of earlier movements are used again, their texts'
    // buffers with them.
    BasilanKalem &yeniKalem()
    {
        // The place still holds an earlier line's contents, so the caller must set `kdvVar` and
        // the cell of each chosen column. The reference holds until the next call, as growing the
        // vector may move the lines.
        if (m_adet == m_kalemler.size())
            m_kalemler.emplace_back();
        return m_kalemler[m_adet++];
    }

    void jsondanOku(const Json &satir)
    {
        // The lines are kept in a member because the `Deger` cells point into them; a local list
        // would be gone before `html` writes the cells.
        m_json = MusteriExtrePdf::kalemler(satir);
        for (const Json &k : m_json) {
            BasilanKalem &b = yeniKalem();
            b.kdvVar = gerekliSayi(k, "VAT").has_value();
            for (size_t c = 0; c < m_sutunlar.size(); ++c) {
                if (m_sutunlar[c]->para) {
                    b.sayi[c] = gerekliSayi(k, m_sutunlar[c]->alan);
                } else {
                    b.metin[c].tur = KalemMetni::Deger;
                    b.metin[c].deger = &QevAlan::deger(k, m_sutunlar[c]->alan);
                }
            }
        }
    }

    // A reference to the list in `html`, which must outlive the reader and stay unchanged, as the
    // cells are placed by its order.
    const std::vector<const KalemSutunu *> &m_sutunlar;
    // Holds the document behind the current movement's text cells. Use it for nothing but item
    // lists.
    dom::parser m_kalem;
    // For the payment plans and the nested discount lists, which are read while cells still point
    // into `m_kalem`.
    dom::parser m_yan;
    // Grows to the longest movement met and isn't cleared between movements; `m_adet` says how
    // many lines at the front belong to the current one.
    std::vector<BasilanKalem> m_kalemler;
    size_t m_adet = 0;
    Json m_json;
};

} // namespace

MusteriExtrePdf::MusteriExtrePdf() : m_http(std::make_shared<QevHttp>()) {}
MusteriExtrePdf::~MusteriExtrePdf() = default;

Json MusteriExtrePdf::detayliSatirlariSec(const Json &cevap, const Girdi &girdi)
{
    Json sonuc = Json::array();
    if (!cevap.is_array())
        return sonuc;
    const qint64 simdi = QevDateTime::now().wallMicrosecondsSinceEpoch();
    const qint64 baslangic = QevDateTime(girdi.baslangic, 0).wallMicrosecondsSinceEpoch();
    double bakiye = 0;
    for (const Json &s : cevap) {
        if (!s.is_object())
            continue;
        if (!girdi.tumSatirlar && !(QevAlan::tamKismiMetinDahil(s, "TRCODE").value_or(0) > 0))
            continue;
        const std::optional<QevDateTime> an = satirAni(s);
        // A movement without a readable date counts as now, so it is kept unless the start lies in
        // the future.
        if ((an ? an->wallMicrosecondsSinceEpoch() : simdi) < baslangic)
            continue;
        Json satir = s;
        if (girdi.dovizSutunlari) {
            // The balance starts at 0 with the first kept row and follows the order of the answer;
            // rows skipped above don't count. A debit of 100 followed by a credit of 30 gives 100,
            // then 70. Missing amounts count as 0.
            bakiye += QevAlan::ondalikMetinDahil(s, "DEBIT_CUR").value_or(0.0)
                      - QevAlan::ondalikMetinDahil(s, "CREDIT_CUR").value_or(0.0);
            // The key depends on the same flag by which `html` chooses its amount columns. It must
            // be written here, since `html` takes the balance from the row and calculates none.
            satir["DOVIZLI_BAKIYE"] = bakiye;
        } else {
            bakiye += QevAlan::ondalikMetinDahil(s, "DEBIT").value_or(0.0)
                      - QevAlan::ondalikMetinDahil(s, "CREDIT").value_or(0.0);
            satir["BAKIYE"] = bakiye;
        }
        sonuc.push_back(std::move(satir));
    }
    return sonuc;
}

void MusteriExtrePdf::indirimSatirlariAyarla(Json &k)
{
    if (!k.is_object())
        return;
    // A separate copy of the list, so `k` can be written to below.
    const Json indirimler = listeMetni(k, "INDIRIM_SATIRLARI_JSON");
    QString oranlar;
    for (const Json &i : indirimler) {
        if (!oranlar.isEmpty())
            oranlar += QStringLiteral(" + ");
        oranlar += QLatin1Char('%') + QevAlan::duzMetin(i, "INDIRIM_ORANI");
    }
    k["INDIRIM_ORANLARI"] = toStd(oranlar.isEmpty() ? QStringLiteral("0") : oranlar);

    MusteriExtreDetayBack::kalemYaz(k, QevAlan::ondalikMetinDahil(k, "VAT").value_or(0.0),
                                    QevAlan::duzMetin(k, "VATINC") == QLatin1String("1"));
}

Json MusteriExtrePdf::kalemler(const Json &satir)
{
    Json sonuc = Json::array();
    // Works on a copy of the list, whose lines are changed and moved out; the movement itself
    // stays as it was.
    Json liste = listeMetni(satir, "DETAYLAR_JSON");
    for (Json &k : liste) {
        if (!k.is_object())
            continue;
        indirimSatirlariAyarla(k);
        if (QevAlan::duzMetin(k, "LINETYPE") == QLatin1String("2"))
            continue;
        sonuc.push_back(std::move(k));
    }
    return sonuc;
}

Json MusteriExtrePdf::duzSatirlar(const Girdi &girdi)
{
    Json sonuc = Json::array();
    if (!girdi.kaynakSatirlar.is_array())
        return sonuc;
    // The rows go through as they came: no cut at the start date and no running balance. In a
    // statement without currency columns each must therefore already hold a numeric `BAKIYE`, or
    // `html` returns no page.
    for (const Json &s : girdi.kaynakSatirlar)
        if (s.is_object() && (girdi.tumSatirlar || QevAlan::tamKismiMetinDahil(s, "TRCODE").value_or(0) > 0))
            sonuc.push_back(s);
    return sonuc;
}

std::optional<QString> MusteriExtrePdf::html(const QString &sablon, const Girdi &girdi, const Json &satirlar,
                                             bool detayli, const QDateTime &simdi)
{
    QString sayfa = sablon;
    const Json &c = girdi.cari;
    QString vergiNo = QevAlan::duzMetin(c, "TAXNR");
    if (vergiNo.isEmpty())
        vergiNo = QevAlan::duzMetin(c, "TCKNO");
    // The header setting is the firm's own markup; the card's fields are texts.
    ilkiniDegistir(sayfa, QStringLiteral("#UST_BILGI#"), QevAlan::duzMetin(QevAlan::sistemAyari("EXTRE_UST_BILGI")));
    ilkiniDegistir(sayfa, QStringLiteral("#SIMDIKI_TARIH#"), Ortak::formatDatetime(simdi));
    ilkiniDegistir(sayfa, QStringLiteral("#CARI_KODU#"), kacis(c, "CODE"));
    ilkiniDegistir(sayfa, QStringLiteral("#CARI_UNVAN#"), kacis(c, "DEFINITION_"));
    ilkiniDegistir(sayfa, QStringLiteral("#CARI_TELEFON#"), kacis(c, "TELNRS1"));
    ilkiniDegistir(sayfa, QStringLiteral("#CARI_MAIL#"), kacis(c, "EMAILADDR"));
    ilkiniDegistir(sayfa, QStringLiteral("#CARI_VD#"), kacis(c, "TAXOFFICE"));
    ilkiniDegistir(sayfa, QStringLiteral("#CARI_VN#"), vergiNo.toHtmlEscaped());

    const std::vector<int> kodlar = gosterilecekSutunlar();
    std::vector<const KalemSutunu *> sutunlar;
    for (const KalemSutunu &k : kKalemSutunlari)
        if (var(kodlar, k.kod))
            sutunlar.push_back(&k);
    // Code 7 adds the due date above a movement's item table instead of a column in it.
    const bool vade = var(kodlar, 7);
    QString kalemBasligi = QStringLiteral("<table class='table'><thead style=\"text-align:left; font-size:12px;\"><tr><th>*</th>");
    for (const KalemSutunu *k : sutunlar)
        kalemBasligi += QStringLiteral("<th>") + QString::fromUtf8(k->baslik) + QStringLiteral("</th>");
    kalemBasligi += QStringLiteral("</tr></thead><tbody>");
    const QString tekrarBaslik = QString::fromUtf8(
        " <tr style='border-top:3px solid #cc0000; text-align:left;'><th>Tarih</th><th>Fiş numarası</th><th>İşlem</th>"
        "<th>Satır Açıklaması</th><th>Borç B.</th><th>Alacak B.</th><th>Bakiye</th></tr>");
    // The day printed for a movement whose date is missing or unreadable.
    const QDate bosTarih(1970, 1, 1);

    // The page is written once, front to back: the template up to the rows, the rows,
    // the rest of the template and the totals, into one text reserved for them.
    const QString yerTutucu = QStringLiteral("#KALEMLER#");
    // Looked up after the header fields are filled, since they change the length of the text
    // before it. When the template lacks it, the rows follow the whole template.
    const qsizetype yer = sayfa.indexOf(yerTutucu);
    // An estimate for reserving, not a limit: a template of 10,000 characters with 100 detailed
    // movements reserves 10,000 + 240,000 + 4,096 = 254,096.
    ExtreSayfaYazici s(sayfa.size() + qsizetype(satirlar.size()) * (detayli ? 2400 : 400) + 4096);
    s.ekle(yer >= 0 ? QStringView(sayfa).left(yer) : QStringView(sayfa));
    KalemOkuyucu okuyucu(sutunlar);
    for (const Json &satir : satirlar) {
        const std::span<const BasilanKalem> kalem = detayli ? okuyucu.oku(satir) : std::span<const BasilanKalem>();
        const bool kalemli = !kalem.empty();
        s.ekle(u"<tr style='color:");
        // In a detailed statement a movement with item lines is red and one without is green; in
        // the plain one all rows are black.
        s.ekle(detayli ? (kalemli ? u"#cc0000" : u"#28a745") : u"black");
        s.ekle(u"'>");
        const std::optional<QevDateTime> an = satirAni(satir);
        s.ekle(u"<td>");
        s.gun(an ? an->date() : bosTarih);
        s.ekle(u"</td><td>");
        s.kacisli(QevAlan::deger(satir, "TRANNO"));
        s.ekle(u"</td><td>");
        s.kacisli(QevAlan::deger(satir, "ISLEM_ADI"));
        s.ekle(u"</td><td>");
        s.kacisli(QevAlan::deger(satir, "LINEEXP"));
        s.ekle(u"</td>");
        if (girdi.dovizSutunlari) {
            // Escaped once here for the three cells, because `tutarHucresi` writes it as it is.
            const QString simge = kacis(satir, "DOVIZ_SIMGE");
            for (const char *alan : {"DEBIT_CUR", "CREDIT_CUR", "DOVIZLI_BAKIYE"}) {
                // A missing currency amount prints as 0, whereas the local amounts in the other
                // branch must be there. In both, a value that is no number drops the page written
                // so far instead of printing a wrong statement.
                const std::optional<double> v = bosSifirSayi(satir, alan);
                if (!v)
                    return std::nullopt;
                tutarHucresi(s, *v, simge);
            }
        } else {
            for (const char *alan : {"DEBIT", "CREDIT", "BAKIYE"}) {
                const std::optional<double> v = gerekliSayi(satir, alan);
                if (!v)
                    return std::nullopt;
                tutarHucresi(s, *v, QStringView());
            }
        }
        s.ekle(u"</tr>");
        if (!kalemli)
            continue;

        s.ekle(u"<tr><td colspan='6'><div style='float:left;width:100%; border-radius:5px;padding:10px;'>");
        std::optional<QDate> vadeGunu;
        // Must come after `oku` and before the next movement's; the cells in `kalem` stay valid
        // across this call.
        if (vade && okuyucu.vade(satir, vadeGunu)) {
            s.ekle(u"<span style='font-weight:bold;color:#cc0000;font-size:14px'>Vade tarihi: ");
            if (vadeGunu)
                s.gun(*vadeGunu);
            s.ekle(u"</span>");
        }
        s.ekle(kalemBasligi);
        for (const BasilanKalem &k : kalem) {
            if (!k.kdvVar)
                return std::nullopt;
            s.ekle(u"<tr style='background-color:white;font-size: 12px;'><td style=\"color:blue\">>></td>");
            // The index runs over the same list the reader was given, so `c` finds the same column
            // in both.
            for (size_t c = 0; c < sutunlar.size(); ++c) {
                s.ekle(u"<td>");
                if (sutunlar[c]->para) {
                    if (!k.sayi[c])
                        return std::nullopt;
                    s.tutar(*k.sayi[c]);
                } else {
                    k.metin[c].yaz(s);
                }
                s.ekle(u"</td>");
            }
            s.ekle(u"</tr>");
        }
        s.ekle(u"</tbody></table></div></td></tr>");
        // The item table has interrupted the movements, so their headings are repeated for the
        // rows that follow.
        s.ekle(tekrarBaslik);
    }
    if (yer >= 0)
        s.ekle(QStringView(sayfa).mid(yer + yerTutucu.size()));

    s.ekle(u"<table class='table table-striped table-bordered table-hover'><thead>"
           u"<tr><td>*</td><td>Borç</td><td>Alacak</td><td>Bakiye</td></tr></thead><tbody>");
    if (girdi.toplamlar.is_array())
        for (const Json &t : girdi.toplamlar) {
            s.ekle(u"<tr><td><b>");
            s.kacisli(QevAlan::deger(t, "DovizKisaltma"));
            s.ekle(u"</b></td>");
            for (const char *alan : {"Borc", "Alacak", "ToplamBakiye"}) {
                s.ekle(u"<td><b>");
                // Unlike the amounts of the movements, a missing or unreadable total prints as 0
                // and doesn't stop the page.
                s.tutar(QevAlan::ondalikMetinDahil(t, alan).value_or(0.0));
                s.ekle(u"</b></td>");
            }
            s.ekle(u"</tr>");
        }
    s.ekle(u"</tbody></table>");
    return s.bitir();
}

QCoro::Task<bool> MusteriExtrePdf::detayliExtreListesiMetod(const Girdi &girdi)
{
    Json form = Json::object();
    // A customer without a readable `LOGICALREF` is sent as "-1".
    form["logo_cari_id"] = std::to_string(QevAlan::tamSayiMetinDahil(girdi.cari, "LOGICALREF").value_or(-1));
    // The coroutine's own share of the client, which keeps it alive while the answer is awaited.
    // `girdi` is held by reference only, so the caller must keep it alive until the task ends.
    std::shared_ptr<QevHttp> http = m_http;
    const QString yol = QStringLiteral("/Musteri/CariExtreDetayli");
    const IslemSonucu cevap = co_await http->httpPost(yol, std::move(form));
    // Anything but a list is a failure and leaves the movements loaded earlier as they were; an
    // empty list is a success.
    if (!cevap.SonucJSON.is_array())
        co_return false;
    m_detayliSatirlar = detayliSatirlariSec(cevap.SonucJSON, girdi);
    m_detayliYuklendi = true;
    co_return true;
}

QCoro::Task<bool> MusteriExtrePdf::pdfCikart(Girdi girdi, bool detaylariGoster)
{
    // `girdi` was taken by value and lives in this coroutine, so the reference passed here stays
    // good throughout. The fetch runs for the plain statement too, and its failure ends that one
    // as well.
    bool tamam = co_await detayliExtreListesiMetod(girdi);
    std::optional<QString> sayfa;
    if (tamam) {
        QFile f(sablonYolu());
        if (f.open(QIODevice::ReadOnly)) {
            const QString sablon = QString::fromUtf8(f.readAll());
            const Json satirlar = detaylariGoster ? m_detayliSatirlar : duzSatirlar(girdi);
            sayfa = html(sablon, girdi, satirlar, detaylariGoster, QDateTime::currentDateTime());
        }
    }
    // A failed fetch, a template that can't be opened and a required number missing from a row all
    // end here, with the same alert and nothing printed.
    if (!sayfa) {
        auto dialogs = QevDialogService::olustur();
        auto uyari = dialogs->islemdeHataOlustu();
        co_await std::move(uyari);
        co_return false;
    }
    co_return co_await Ortak::pdfYazdir(std::move(*sayfa));
}

QCoro::Task<bool> MusteriExtrePdf::disaAktar(Girdi girdi, bool detaylariGoster)
{
    // Held by this coroutine until printing ends, because `pdfCikart` goes on using the object's
    // members after each wait.
    auto pdf = std::make_shared<MusteriExtrePdf>();
    auto adim = pdf->pdfCikart(std::move(girdi), detaylariGoster);
    co_return co_await std::move(adim);
}
