/*
 * Builds the form rows of a settings page over one shared Json map. A builder looks its value up
 * with `oku`, hands it to a control, and gives that control a callback that stores through `yaz`.
 * The callbacks hold their own copies of the map pointer, the key and, where they redraw, the
 * redraw function, so they do not reach back into the object that built them. Where a redraw
 * follows, the store comes first, because a row built again takes its value from the map.
 */
#include "ayarvantelalanlari.h"

#include "ayarlistesi.h"
#include "classes/qevalan.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwinputfield.h"
#include "ui/qwinputfieldv2.h"
#include "ui/qwmultipleselectbox.h"
#include "ui/qwselectbox.h"

#include <QCheckBox>
#include <algorithm>
#include <QVBoxLayout>

namespace {

// Widget names are decoded as Latin-1 while the map key keeps the raw bytes, so paths should stay
// plain ASCII for the two to agree.
QString adOf(const char *yol) { return QString::fromLatin1(yol); }

} // namespace

// The builders dereference the map without a check, so it must not be null; the redraw function
// may be empty.
AyarVantelAlanlari::AyarVantelAlanlari(std::shared_ptr<Json> ayarlar, std::function<void()> yenidenCiz)
    : m_ayarlar(std::move(ayarlar)), m_yenidenCiz(std::move(yenidenCiz))
{
}

// Takes one section per turn: "sanalPos.netTahsilat.altBayi" steps into "sanalPos", then
// "netTahsilat", and with no dot left returns "altBayi". The result is a reference that can point
// into the map, so use it before the next write or copy it.
const Json &AyarVantelAlanlari::oku(const Json &harita, std::string_view yol)
{
    const Json *h = &harita;
    while (true) {
        const size_t nokta = yol.find('.');
        if (nokta == std::string_view::npos)
            return QevAlan::deger(*h, yol);
        h = &QevAlan::deger(*h, yol.substr(0, nokta));
        yol.remove_prefix(nokta + 1);
    }
}

void AyarVantelAlanlari::yaz(Json &harita, std::string_view yol, Json deger)
{
    Json *h = &harita;
    while (true) {
        // Whatever stands where a map is needed is replaced: writing "genel.firmaAdi" into
        // {"genel": 5} drops the 5. This also turns the null entry made by the step below into a
        // map.
        if (!h->is_object())
            *h = Json::object();
        const size_t nokta = yol.find('.');
        if (nokta == std::string_view::npos) {
            (*h)[std::string(yol)] = std::move(deger);
            return;
        }
        h = &(*h)[std::string(yol.substr(0, nokta))];
        yol.remove_prefix(nokta + 1);
    }
}

// The layout makes `w` the parent of the control, so deleting the row deletes both. The row itself
// has no parent yet; the caller must place it.
QWidget *AyarVantelAlanlari::kap(const QString &ad, QWidget *kontrol)
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("satir_") + ad);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(16, 4, 16, 4);
    v->addWidget(kontrol);
    return w;
}

QWidget *AyarVantelAlanlari::metin(const char *yol, const QString &etiket, bool gizli, const QString &yedek) const
{
    const Json &deger = oku(*m_ayarlar, yol);
    QwInputField::Secenekler s;
    // Only null brings in the fallback; a stored "" is shown as empty. The fallback is shown
    // without being written to the map here.
    s.value = deger.is_null() ? yedek : QevAlan::duzMetin(deger);
    s.labeltext = etiket;
    s.password = gizli;
    s.maxLength = QwInputField::sinirsiz;
    const std::string ad(yol);
    s.onChange = [harita = m_ayarlar, ad](const QString &t) { yaz(*harita, ad, toStd(t)); };
    auto *alan = new QwInputField(s);
    alan->setObjectName(adOf(yol));
    return kap(adOf(yol), alan);
}

QWidget *AyarVantelAlanlari::cokSatirli(const char *yol, const QString &etiket, const QString &yedek) const
{
    const Json &deger = oku(*m_ayarlar, yol);
    QwInputFieldV2::Secenekler s;
    s.initialValue = deger.is_null() ? yedek : QevAlan::duzMetin(deger);
    s.labeltext = etiket;
    s.minLines = 5;
    s.maxLines = 10;
    const std::string ad(yol);
    s.onChanged = [harita = m_ayarlar, ad](const QString &t) { yaz(*harita, ad, toStd(t)); };
    auto *alan = new QwInputFieldV2(s);
    alan->setObjectName(adOf(yol));
    return kap(adOf(yol), alan);
}

QWidget *AyarVantelAlanlari::sayi(const char *yol, const QString &etiket, std::optional<qint64> yedek) const
{
    const Json &deger = oku(*m_ayarlar, yol);
    QwInputField::Secenekler s;
    s.value = deger.is_null() && yedek ? QString::number(*yedek) : QevAlan::duzMetin(deger);
    s.labeltext = etiket;
    s.maxLength = QwInputField::sinirsiz;
    s.keyboardType = QwKlavyeTuru::Sayi;
    const std::string ad(yol);
    s.onChange = [harita = m_ayarlar, ad](const QString &t) {
        // Surrounding blanks are cut before the test. Typing "12" and then "a" leaves 12 stored
        // while the field shows "12a".
        if (const std::optional<qint64> n = QevAlan::tamSayiMetinDahil(Json(toStd(t.trimmed()))))
            yaz(*harita, ad, *n);
    };
    auto *alan = new QwInputField(s);
    alan->setObjectName(adOf(yol));
    return kap(adOf(yol), alan);
}

QWidget *AyarVantelAlanlari::acilirListe(const char *yol, const QString &etiket, const Json &liste,
                                         std::optional<qint64> yedek, bool secinizEklensin, const QString &degerAlani,
                                         const QString &metinAlani) const
{
    const Json &deger = oku(*m_ayarlar, yol);
    QwDropdownButtonFormField::Secenekler s;
    s.dataItemValue = degerAlani;
    s.dataItemText = metinAlani;
    s.labelText = etiket;
    s.secinizEklensin = secinizEklensin;
    // Stays empty when there is neither a stored value nor a fallback, so no entry is preselected.
    std::optional<QString> secili;
    if (!deger.is_null())
        secili = QevAlan::duzMetin(deger);
    else if (yedek)
        secili = QString::number(*yedek);
    const std::string ad(yol);
    auto *alan = new QwDropdownButtonFormField(
        secili, liste,
        [harita = m_ayarlar, ad, ciz = m_yenidenCiz](const QString &t) {
            if (const std::optional<qint64> n = QevAlan::tamSayiMetinDahil(Json(toStd(t))))
                yaz(*harita, ad, *n);
            // Runs even when the chosen text was no whole number and nothing was stored.
            if (ciz)
                ciz();
        },
        s);
    alan->setObjectName(adOf(yol));
    return kap(adOf(yol), alan);
}

QWidget *AyarVantelAlanlari::secim(const char *yol, const QString &etiket, const Json &liste) const
{
    // A copy, not a reference: the callback compares with the value as it was at building, after
    // the map may have changed. An unchanged null is thus not written, and a missing key stays
    // missing.
    const Json onceki = oku(*m_ayarlar, yol);
    const std::string ad(yol);
    auto *kutu = new QwSelectBox(etiket, liste, onceki, QStringLiteral("ID"), QStringLiteral("ADI"),
                                 [harita = m_ayarlar, ad, onceki, ciz = m_yenidenCiz](const Json &d) {
                                     if (d != onceki)
                                         yaz(*harita, ad, d);
                                     if (ciz)
                                         ciz();
                                 });
    kutu->setObjectName(adOf(yol));
    return kap(adOf(yol), kutu);
}

QWidget *AyarVantelAlanlari::cokluSecim(const char *yol, const QString &etiket, const Json &liste,
                                        const QString &degerAlani, const QString &metinAlani) const
{
    const Json &deger = oku(*m_ayarlar, yol);
    // The chooser works on its own copy, so ticks reach the map only through the callback. A
    // stored value that is no array counts as nothing ticked.
    auto secim = std::make_shared<Json>(deger.is_array() ? deger : Json::array());
    const std::string ad(yol);
    auto *kutu = new QwMultipleSelectBox(etiket, degerAlani, metinAlani, nullptr, liste, secim,
                                         [harita = m_ayarlar, ad, ciz = m_yenidenCiz](const Json &l) {
                                             yaz(*harita, ad, l.is_array() ? l : Json::array());
                                             if (ciz)
                                                 ciz();
                                         });
    kutu->setObjectName(adOf(yol));
    return kap(adOf(yol), kutu);
}

// Translates both ways: stored records become a list of their keys for ticking, and the ticked
// keys become whole records again. The callback keeps its own copy of `kayitlar` for the way back.
QWidget *AyarVantelAlanlari::kayitSecimi(const char *yol, const QString &etiket, const Json &kayitlar,
                                         const QString &anahtar, const QString &metinAlani) const
{
    const std::string anahtarAdi = toStd(anahtar);
    auto secim = std::make_shared<Json>(Json::array());
    const Json &saklanan = oku(*m_ayarlar, yol);
    if (saklanan.is_array())
        for (const Json &k : saklanan)
            secim->push_back(QevAlan::deger(k, anahtarAdi));
    const std::string ad(yol);
    auto *kutu = new QwMultipleSelectBox(
        etiket, anahtar, metinAlani, nullptr, kayitlar, secim,
        [harita = m_ayarlar, ad, kayitlar, anahtarAdi, ciz = m_yenidenCiz](const Json &l) {
            // Walking `kayitlar` rather than the ticks sets the order: with records A, B, C and
            // ticks C, A, the result is A, C. Records sharing a ticked key are all taken.
            Json secilen = Json::array();
            if (kayitlar.is_array() && l.is_array())
                for (const Json &k : kayitlar) {
                    const Json &ref = QevAlan::deger(k, anahtarAdi);
                    // A stored record without the key puts a null among the ticks; without the
                    // null test it would select every record that lacks the key.
                    if (!ref.is_null() && std::find(l.begin(), l.end(), ref) != l.end())
                        secilen.push_back(k);
                }
            yaz(*harita, ad, std::move(secilen));
            if (ciz)
                ciz();
        });
    kutu->setObjectName(adOf(yol));
    return kap(adOf(yol), kutu);
}

QWidget *AyarVantelAlanlari::anahtar(const char *yol, const QString &etiket) const
{
    auto *kutu = new QCheckBox;
    kutu->setObjectName(adOf(yol));
    // Set before the signal is connected, so showing the stored state neither writes to the map
    // nor redraws. A missing value shows as off.
    kutu->setChecked(QevAlan::bayrak(oku(*m_ayarlar, yol)).value_or(false));
    const std::string ad(yol);
    QObject::connect(kutu, &QCheckBox::toggled, kutu, [harita = m_ayarlar, ad, ciz = m_yenidenCiz](bool acik) {
        yaz(*harita, ad, acik);
        if (ciz)
            ciz();
    });
    QWidget *w = AyarListesi::satir(etiket, kutu);
    // This row comes from `AyarListesi::satir` instead of `kap`, so it is given the same kind of
    // name here.
    w->setObjectName(QStringLiteral("satir_") + adOf(yol));
    return w;
}
