/*
 * Finds a print design, cuts it into parts and fills its "#name#" tokens with laid-out values. A
 * caller picks a design by id or takes the built-in one, passes it to `ayir` for the parts, width
 * and field attributes, then works with `Dolgu`: `adaylar` lists the template's tokens, `ekle`
 * lays out each wanted value through `yerlesim`, and `uygula` writes the result. Steps that cannot
 * go on return nothing, while the small value readers fall back to defaults. `sifreCoz` changes a
 * row in place and therefore has to run before its values are read.
 */
#include "btyazicitasarim.h"

#include "btyazici.h"
#include "classes/ortak.h"
#include "classes/ortaknative.h"
#include "classes/qevalan.h"
#include "classes/qevalansifreleyici.h"
#include "classes/qevsayibicimi.h"
#include "classes/static.h"

#include <QDebug>

// A failed read and an empty store are kept apart: nothing stops the caller, while an empty list
// lets the receipt go on to its built-in design.
std::optional<std::vector<Json>> BtYaziciTasarim::tasarimlar(const BllYaziciTasarimi &depo)
{
    BaseRepository::GetAllArgs hepsi;
    hepsi.takeDahil = false;
    const DbResult<Rows> satirlar = depo.getAll(hepsi);
    if (!satirlar) {
        qWarning().noquote() << "Yazıcı tasarımları okunamadı:" << satirlar.error();
        return std::nullopt;
    }
    if (satirlar->empty())
        return std::vector<Json>{};
    const Json &metin = QevAlan::deger(satirlar->front(), "DESIGN_JSON");
    // Parsing runs without exceptions. Broken text gives a discarded value, which is no array, so
    // the check below catches it together with valid JSON of another shape.
    Json liste = metin.is_string() ? Json::parse(metin.get<std::string>(), nullptr, false) : metin;
    if (!liste.is_array()) {
        qWarning() << "Yazıcı tasarımları bir JSON listesi değil";
        return std::nullopt;
    }
    return std::vector<Json>(liste.begin(), liste.end());
}

std::optional<Json> BtYaziciTasarim::idIle(const std::vector<Json> &tasarimlar, qint64 id)
{
    // A design without a readable ID yields an empty optional, which equals no number, not even
    // the -1 of an unset setting.
    for (const Json &t : tasarimlar)
        if (QevAlan::tamSayiMetinDahil(t, "ID") == id)
            return t;
    return std::nullopt;
}

std::optional<Json> BtYaziciTasarim::yerlesik(const QString &asset)
{
    const std::optional<QString> sablon = BtYazici::defaultTasarimlar(asset);
    if (!sablon) {
        qWarning().noquote() << "Yerleşik tasarım bulunamadı:" << asset;
        return std::nullopt;
    }
    // Uses the keys of a stored design, so `ayir` handles both alike; the empty PAPER_WITH becomes
    // width 50 there.
    return Json{{"CUSTOM_DESIGN", toStd(*sablon)}, {"PAPER_WITH", ""}, {"STATIC_CONTENT", false}, {"CONTENT_HEIGHT", 80}};
}

std::optional<BtYaziciTasarim::Parcalar> BtYaziciTasarim::ayir(const Json &tasarim, int enAzParca, bool yukseklikOkunur)
{
    const auto red = [&tasarim](const char *neden) -> std::optional<Parcalar> {
        qWarning().noquote() << "Yazıcı tasarımı" << QevAlan::duzMetin(tasarim, "ID") << "kullanılamadı:" << neden;
        return std::nullopt;
    };
    Parcalar p;
    p.parcalar = QevAlan::duzMetin(tasarim, "CUSTOM_DESIGN").split(QStringLiteral("*-*"));
    if (p.parcalar.size() < enAzParca)
        return red("şablonun parçaları eksik");

    const Json &en = QevAlan::deger(tasarim, "PAPER_WITH");
    if (const auto s = QevAlan::metin(en); s && s->empty())
        p.genislik = 50;
    else if (const auto n = QevAlan::tamSayiMetinDahil(en))
        p.genislik = int(*n);
    else
        return red("PAPER_WITH tam sayı değil");

    // `enAzParca` is both the least number of parts and the place of the attributes: 2 reads index
    // 1, 3 reads index 2. Parts beyond that stay in the list but are not parsed here.
    QString ozellik = p.parcalar[enAzParca - 1];
    // JSON forbids raw line breaks inside a string, so a value wrapped over two lines in the
    // design would otherwise fail to parse.
    ozellik.remove(QStringLiteral("\r\n"));
    p.ozellikler = Json::parse(ozellik.toStdString(), nullptr, false);
    if (!p.ozellikler.is_object())
        return red("alan özellikleri bir JSON nesnesi değil");

    // When the height is not read, `sabitIcerik` stays false and `icerikYuksekligi` 80, whatever
    // the design says, so such a caller must not rely on them.
    if (yukseklikOkunur) {
        p.sabitIcerik = QevAlan::bayrakMetinDahil(tasarim, "STATIC_CONTENT").value_or(false);
        const auto yukseklik = QevAlan::ondalikMetinDahil(tasarim, "CONTENT_HEIGHT");
        if (!yukseklik)
            return red("CONTENT_HEIGHT sayı değil");
        p.icerikYuksekligi = int(*yukseklik);
    }
    return p;
}

QString BtYaziciTasarim::yerlesim(const QString &ad, const QString &deger, const Json &ozellikler, int genislik,
                                  bool html, qint64 yaziciTuru)
{
    const Json &oz = QevAlan::deger(ozellikler, toStd(ad));
    qint64 maxUzunluk = -1, konum = 0, etiketKonum = 0;
    QString etiket;
    if (oz.is_object()) {
        maxUzunluk = QevAlan::tamKismiMetinDahil(oz, "MaxUzunluk").value_or(-1);
        konum = QevAlan::tamKismiMetinDahil(oz, "Konum").value_or(0);
        etiket = metin(oz, "Etiket");
        etiketKonum = QevAlan::tamKismiMetinDahil(oz, "EtiketKonum").value_or(0);
    }
    // The label counts towards the length. "Tutar: " with "12,50" is 12 characters: MaxUzunluk 20
    // adds 8 spaces, in front for Konum 1 or 2 and behind otherwise, while MaxUzunluk 10 cuts it
    // to "Tutar: 12,".
    QString s = etiketKonum == 2 ? deger + etiket : etiket + deger;
    const qsizetype ilkUzunluk = s.size();
    qsizetype dolgu = genislik;
    if (maxUzunluk > 0) {
        if (s.size() > maxUzunluk)
            s.truncate(maxUzunluk);
        dolgu = maxUzunluk;
    }
    if (yaziciTuru == 0) {
        // Without a maximum length, right alignment fills up to the paper width and left alignment
        // adds nothing.
        if (konum == 1 || konum == 2)
            s = s.rightJustified(dolgu, QLatin1Char(' '));
        else if (maxUzunluk > 0 && maxUzunluk - ilkUzunluk > 0)
            s += QString(maxUzunluk - ilkUzunluk, QLatin1Char(' '));
    }
    // Escaping comes last, so that an entity such as "&amp;" counts as one character in the
    // cutting and padding above.
    return html ? s : s.toHtmlEscaped();
}

QSet<QString> BtYaziciTasarim::Dolgu::adaylar(const QString &sablon)
{
    QSet<QString> adlar;
    qsizetype bas = sablon.indexOf(QLatin1Char('#'));
    while (bas >= 0) {
        const qsizetype son = sablon.indexOf(QLatin1Char('#'), bas + 1);
        if (son < 0)
            break;
        adlar.insert(sablon.mid(bas + 1, son - bas - 1));
        // The closing sign also opens the next candidate: "#A# x #B#" yields "A", " x " and "B".
        // The extra names do no harm, since a value is laid out only for a name passed to `ekle`.
        bas = son;
    }
    return adlar;
}

BtYaziciTasarim::Dolgu::Dolgu(const Json &ozellikler, int genislik, const QSet<QString> &adaylar)
    : m_ozellikler(ozellikler), m_genislik(genislik), m_yaziciTuru(yaziciTuru()), m_adaylar(adaylar)
{
}

void BtYaziciTasarim::Dolgu::ekle(const QString &ad, const QString &deger, bool html)
{
    if (m_adaylar.contains(ad) && !m_degerler.contains(ad))
        m_degerler.insert(ad, yerlesim(ad, deger, m_ozellikler, m_genislik, html, m_yaziciTuru));
}

QString BtYaziciTasarim::Dolgu::uygula(const QString &sablon) const
{
    QString sonuc;
    sonuc.reserve(sablon.size() + sablon.size() / 2);
    qsizetype i = 0;
    while (i < sablon.size()) {
        const qsizetype bas = sablon.indexOf(QLatin1Char('#'), i);
        if (bas < 0)
            break;
        const qsizetype son = sablon.indexOf(QLatin1Char('#'), bas + 1);
        if (son < 0)
            break;
        sonuc += QStringView(sablon).mid(i, bas - i);
        const auto bulunan = m_degerler.constFind(sablon.mid(bas + 1, son - bas - 1));
        if (bulunan != m_degerler.constEnd()) {
            sonuc += *bulunan;
            i = son + 1;
        } else {
            // Not a token of this step: its closing sign may open the next one.
            sonuc += QLatin1Char('#');
            // Moves on by the one sign instead of past the pair. In "No# #Tarih#" the first pair
            // encloses a space, which has no value, and its second sign is then free to open
            // "Tarih".
            i = bas + 1;
        }
    }
    sonuc += QStringView(sablon).mid(i);
    return sonuc;
}

qint64 BtYaziciTasarim::ayarliTasarim(const char *ayar)
{
    return QevAlan::tamKismiMetinDahil(Static::ayarlarJson(), ayar).value_or(-1);
}

qint64 BtYaziciTasarim::yaziciTuru()
{
    return QevAlan::tamKismiMetinDahil(Static::ayarlarJson(), "PRINTER_TYPE").value_or(1);
}

QString BtYaziciTasarim::para(double deger) { return Ortak::formatMoney(deger); }

QString BtYaziciTasarim::duz(double deger) { return QevSayiBicimi::miktar(deger); }

QString BtYaziciTasarim::metin(const Json &map, const char *key)
{
    const Json &v = QevAlan::deger(map, key);
    // An object or array gives the empty text, so raw JSON does not end up on paper.
    return v.is_structured() ? QString() : QevAlan::duzMetin(v);
}

double BtYaziciTasarim::sayi(const Json &map, const char *key, double yoksa)
{
    return QevAlan::ondalikMetinDahil(map, key).value_or(yoksa);
}

void BtYaziciTasarim::sifreCoz(Json &row, const std::vector<std::pair<const char *, const char *>> &adlar)
{
    if (!QevAlan::sistemAyariAcik("SIFRELEME_KULLAN") || !row.is_object())
        return;
    const QevAlanSifreleyici sifreleyici = QevAlanSifreleyici::cihazSifreleyici();
    const auto &sifreli = OrtakNative::sifreliMusteriAlanlari();
    for (const auto &[alan, sutun] : adlar) {
        // The card's own field name decides whether a column is enciphered, whatever the row calls
        // it: CARI is handled as DEFINITION_. The comparison goes through `string_view` because
        // two `const char *` would compare addresses.
        if (std::find_if(sifreli.begin(), sifreli.end(), [alan](const char *a) { return std::string_view(a) == alan; })
            == sifreli.end())
            continue;
        const auto s = QevAlan::metin(row, sutun);
        if (s && !s->empty())
            row[sutun] = toStd(sifreleyici.sifrecoz(toQString(*s)));
    }
}

const std::vector<std::pair<const char *, const char *>> &BtYaziciTasarim::basliktakiCariAlanlari()
{
    static const std::vector<std::pair<const char *, const char *>> adlar = {
        {"DEFINITION_", "CLCARD_DEFINITION"}, {"DEFINITION2", "CLCARD_DEFINITION2"}, {"TAXNR", "TAXNR"},
        {"TCKNO", "TCKNO"},                   {"EMAILADDR", "EMAILADDR"},            {"FAXNR", "FAXNR"},
        {"TELNRS1", "TELNRS1"},               {"TELNRS2", "TELNRS2"},                {"ADDR1", "ADDR1"},
        {"ADDR2", "ADDR2"},
    };
    return adlar;
}
