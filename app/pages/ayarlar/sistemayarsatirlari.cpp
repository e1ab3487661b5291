/*
 * Makes the rows of the system settings, each bound to one key of the static settings map. A
 * builder reads the key with oku, sets up its control and wraps it in a named row; the control's
 * callback stores the new value with yaz. Switches and choices then ask for a rebuild, while text
 * and number fields do not, so typing is not interrupted. The callbacks hold copies of the key and
 * the rebuild function and not the builder object, so rows can outlive it.
 */
#include "sistemayarsatirlari.h"

#include "ayarlistesi.h"
#include "classes/qevalan.h"
#include "classes/static.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwinputfieldv2.h"
#include "ui/qwmultipleselectbox.h"
#include "ui/qwselectbox.h"
#include "ui/qwtextformfield.h"
#include "ui/qwcombobox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// "GRUP.ANAHTAR" as its group ("" for a top-level key) and the key.
std::pair<std::string, std::string> sistemAyarYolu(std::string_view yol)
{
    // Only the first dot splits: "A.B" gives group "A" and key "B", "A.B.C" gives "A" and "B.C",
    // and "A" gives an empty group. A top-level key that itself contains a dot cannot be
    // addressed.
    const size_t nokta = yol.find('.');
    if (nokta == std::string_view::npos)
        return {std::string(), std::string(yol)};
    return {std::string(yol.substr(0, nokta)), std::string(yol.substr(nokta + 1))};
}

// A control under its row's margins, the row named after the key.
QWidget *sistemAyarKabi(const char *anahtar, QWidget *kontrol, int dikey = 4)
{
    // The row is named "satir_" plus the key, while the control carries the bare key, so the two
    // can be looked up separately.
    auto *kap = new QWidget;
    kap->setObjectName(QStringLiteral("satir_") + QString::fromLatin1(anahtar));
    auto *v = new QVBoxLayout(kap);
    v->setContentsMargins(16, dikey, 16, dikey);
    v->addWidget(kontrol);
    return kap;
}

QLabel *sistemAyarIkonu(const QString &ikon)
{
    auto *l = new QLabel;
    // The theme colour is read when the row is built, so a changed colour shows only after a
    // rebuild.
    l->setPixmap(QwEkranIkonu::ikon(ikon, QColor::fromRgba(Static::renkGetir().value), 22).pixmap(22, 22));
    return l;
}

} // namespace

// The rebuild function may be empty; the rows test it before calling.
SistemAyarSatirlari::SistemAyarSatirlari(std::function<void()> yenidenCiz) : m_yenidenCiz(std::move(yenidenCiz)) {}

const Json &SistemAyarSatirlari::oku(std::string_view anahtar)
{
    // The result is a reference and not a copy. A row that needs the value later, as secim does,
    // has to copy it, because a write may change or replace what the reference points to.
    const auto [grup, ad] = sistemAyarYolu(anahtar);
    const Json &harita = Static::ayarlarJsonSistem();
    if (grup.empty())
        return QevAlan::deger(harita, ad);
    return QevAlan::deger(QevAlan::deger(harita, grup), ad);
}

void SistemAyarSatirlari::yaz(std::string_view anahtar, Json deger)
{
    // Missing levels are created on the way: writing 5 to "A.B" in a map that is no object leaves
    // {"A": {"B": 5}}.
    const auto [grup, ad] = sistemAyarYolu(anahtar);
    Json &harita = Static::ayarlarJsonSistem();
    if (!harita.is_object())
        harita = Json::object();
    if (grup.empty()) {
        harita[ad] = std::move(deger);
        return;
    }
    // Indexing adds a missing group as null, which the next test turns into an object. A group
    // holding a text or a number is replaced too, since a key cannot be set inside such a value.
    Json &icerik = harita[grup];
    if (!icerik.is_object())
        icerik = Json::object();
    icerik[ad] = std::move(deger);
}

QString SistemAyarSatirlari::gosterim(const Json &deger) { return QevAlan::duzMetin(deger); }

namespace {

// A switch row over a key: on as `acik` says; toggling stores what `deger` makes of the
// new state and asks for the rebuild.
QWidget *sistemAyarAnahtari(const char *anahtar, const QString &etiket, bool acik, Json (*deger)(bool),
                            const std::function<void()> &ciz)
{
    auto *kutu = new QCheckBox;
    kutu->setObjectName(QString::fromLatin1(anahtar));
    // The state is set before the signal is connected. The other way round, building a switch that
    // is on would store its value and ask for a rebuild, which would build the switch again.
    kutu->setChecked(acik);
    const std::string ad(anahtar);
    QObject::connect(kutu, &QCheckBox::toggled, kutu, [ad, deger, ciz](bool yeni) {
        SistemAyarSatirlari::yaz(ad, deger(yeni));
        if (ciz)
            ciz();
    });
    QWidget *w = AyarListesi::satir(etiket, kutu);
    w->setObjectName(QStringLiteral("satir_") + QString::fromLatin1(anahtar));
    return w;
}

} // namespace

QWidget *SistemAyarSatirlari::anahtar(const char *anahtar, const QString &etiket) const
{
    // A value that cannot be read as a flag shows the switch off; toggling then stores a real true
    // or false.
    return sistemAyarAnahtari(anahtar, etiket, QevAlan::bayrak(oku(anahtar)).value_or(false),
                              [](bool acik) { return Json(acik); }, m_yenidenCiz);
}

// For keys that hold 1 or 0 instead of true or false. Toggling writes the same number form that
// the test reads, so the state survives a rebuild.
QWidget *SistemAyarSatirlari::tamSayiAnahtar(const char *anahtar, const QString &etiket) const
{
    // Only the number 1 is on: true, 2 or a text show the switch off.
    return sistemAyarAnahtari(anahtar, etiket, QevAlan::tamSayi(oku(anahtar)) == 1,
                              [](bool acik) { return Json(acik ? 1 : 0); }, m_yenidenCiz);
}

QWidget *SistemAyarSatirlari::secim(const char *anahtar, const QString &baslik, const Json &liste,
                                    const QString &degerAlani, const QString &metinAlani) const
{
    const std::string ad(anahtar);
    // A copy, since the callback compares with it later. It is fixed for the life of the box, so
    // the rebuild after a choice matters: in a box opened with 1, picking 2 and then 1 again would
    // leave 2 stored, because 1 equals the opening value.
    const Json onceki = oku(anahtar);
    const auto ciz = m_yenidenCiz;
    auto *kutu = new QwSelectBox(baslik, liste, onceki, degerAlani, metinAlani, [ad, onceki, ciz](const Json &deger) {
        // The list closed without a choice answers the value it was opened with: the key
        // stays as it is (a missing key is not added).
        if (deger != onceki)
            yaz(ad, deger);
        if (ciz)
            ciz();
    });
    kutu->setObjectName(QString::fromLatin1(anahtar));
    return sistemAyarKabi(anahtar, kutu, 2);
}

QWidget *SistemAyarSatirlari::acilirListe(const char *anahtar, const QString &etiket, const Json &liste) const
{
    auto *kutu = new QwComboBox;
    kutu->setObjectName(QString::fromLatin1(anahtar));
    const Json &deger = oku(anahtar);
    // Runs parallel to the entries of the box: an item that is no object is skipped in both, so an
    // entry's index finds its ID here.
    std::vector<Json> degerler;
    int secili = -1;
    if (liste.is_array())
        for (const Json &g : liste) {
            if (!g.is_object())
                continue;
            const Json &id = QevAlan::deger(g, "ID");
            // The first match wins. Json values are compared with their type, so a stored text "1"
            // does not select the ID 1, and a null value selects nothing.
            if (secili < 0 && !deger.is_null() && id == deger)
                secili = int(degerler.size());
            kutu->addItem(QevAlan::duzMetin(g, "NAME"));
            degerler.push_back(id);
        }
    // Qt selects the first entry when items are added to an empty box. Setting -1 undoes that, so
    // an unknown value shows no choice instead of a wrong one.
    kutu->setCurrentIndex(secili);
    const std::string ad(anahtar);
    const auto ciz = m_yenidenCiz;
    // The activated signal comes only from the user, not from setCurrentIndex. The ID is stored as
    // the list holds it, with its type kept.
    QObject::connect(kutu, &QComboBox::activated, kutu, [ad, degerler, ciz](int i) {
        if (i < 0 || i >= int(degerler.size()))
            return;
        yaz(ad, degerler[size_t(i)]);
        if (ciz)
            ciz();
    });
    QWidget *w = AyarListesi::satir(etiket, kutu);
    w->setObjectName(QStringLiteral("satir_") + QString::fromLatin1(anahtar));
    return w;
}

QWidget *SistemAyarSatirlari::formAcilirListe(const char *anahtar, const QString &etiket, const Json &liste,
                                              const QString &ikon) const
{
    QwDropdownButtonFormField::Secenekler s;
    // This row takes its texts from the ADI column, while acilirListe reads NAME; the list passed
    // in must match.
    s.dataItemValue = QStringLiteral("ID");
    s.dataItemText = QStringLiteral("ADI");
    s.labelText = etiket;
    if (!ikon.isEmpty())
        s.prefixIcon = sistemAyarIkonu(ikon);
    const std::string ad(anahtar);
    const auto ciz = m_yenidenCiz;
    auto *alan = new QwDropdownButtonFormField(
        gosterim(oku(anahtar)), liste,
        [ad, ciz](const QString &metin) {
            // An empty answer counts as 1, so it stores the number 1, and "7" stores 7. A text
            // that is no whole number leaves the key alone, but the rebuild still runs and shows
            // the stored value again.
            const QString secilen = metin.isEmpty() ? QStringLiteral("1") : metin;
            if (const std::optional<qint64> n = QevAlan::tamSayiMetinDahil(Json(toStd(secilen))))
                yaz(ad, *n);
            if (ciz)
                ciz();
        },
        s);
    alan->setObjectName(QString::fromLatin1(anahtar));
    return sistemAyarKabi(anahtar, alan);
}

QWidget *SistemAyarSatirlari::cokluSecim(const char *anahtar, const QString &baslik, const Json &liste,
                                         const QString &degerAlani, const QString &metinAlani) const
{
    const Json &deger = oku(anahtar);
    // The box works on a shared copy and not on the map's own array, so the map changes only
    // through the callback. A value that is no list starts as an empty selection.
    auto secim = std::make_shared<Json>(deger.is_array() ? deger : Json::array());
    const std::string ad(anahtar);
    const auto ciz = m_yenidenCiz;
    auto *kutu = new QwMultipleSelectBox(baslik, degerAlani, metinAlani, nullptr, liste, secim,
                                         [ad, ciz](const Json &l) {
                                             yaz(ad, l.is_array() ? l : Json::array());
                                             if (ciz)
                                                 ciz();
                                         });
    kutu->setObjectName(QString::fromLatin1(anahtar));
    return sistemAyarKabi(anahtar, kutu, 2);
}

QWidget *SistemAyarSatirlari::metin(const char *anahtar, const QString &etiket, Etiket yer, bool sifre) const
{
    // The caption is set either as the hint or as the label, as yer says; the other stays unset.
    QwInputField::Secenekler s;
    s.value = gosterim(oku(anahtar));
    (yer == Etiket::Ipucu ? s.hintText : s.labeltext) = etiket;
    s.password = sifre;
    s.maxLength = QwInputField::sinirsiz;
    const std::string ad(anahtar);
    // An emptied field stores nothing: the key keeps its last non-empty text.
    s.onChange = [ad](const QString &t) {
        if (!t.isEmpty())
            yaz(ad, toStd(t));
    };
    auto *alan = new QwInputField(s);
    alan->setObjectName(QString::fromLatin1(anahtar));
    return sistemAyarKabi(anahtar, alan);
}

QWidget *SistemAyarSatirlari::formMetin(const char *anahtar, const QString &etiket, const QString &ikon, bool sifre) const
{
    QwTextFormField::Secenekler s;
    s.password = sifre;
    if (!ikon.isEmpty())
        s.prefixIcon = sistemAyarIkonu(ikon);
    const std::string ad(anahtar);
    // Unlike metin, this row stores an emptied field as "", so it suits texts that may be cleared.
    auto *alan = new QwTextFormField(gosterim(oku(anahtar)), new QLabel(etiket),
                                     [ad](const QString &t) { yaz(ad, toStd(t)); }, s);
    alan->setObjectName(QString::fromLatin1(anahtar));
    return sistemAyarKabi(anahtar, alan);
}

QWidget *SistemAyarSatirlari::cokSatirliMetin(const char *anahtar, const QString &etiket) const
{
    QwInputFieldV2::Secenekler s;
    s.initialValue = gosterim(oku(anahtar));
    s.labeltext = etiket;
    s.minLines = 3;
    s.maxLines = 10;
    const std::string ad(anahtar);
    // The whole text is stored on each change, an empty one included, and it stays a text even if
    // it holds only digits.
    s.onChanged = [ad](const QString &t) { yaz(ad, toStd(t)); };
    auto *alan = new QwInputFieldV2(s);
    alan->setObjectName(QString::fromLatin1(anahtar));
    return sistemAyarKabi(anahtar, alan);
}

QWidget *SistemAyarSatirlari::sayi(const char *anahtar, const QString &etiket, Etiket yer, bool sayiKlavyesi) const
{
    QwInputField::Secenekler s;
    s.value = gosterim(oku(anahtar));
    (yer == Etiket::Ipucu ? s.hintText : s.labeltext) = etiket;
    s.maxLength = QwInputField::sinirsiz;
    // The flag changes only the keyboard offered; the rule for what is stored is the same either
    // way.
    if (sayiKlavyesi)
        s.keyboardType = QwKlavyeTuru::OndalikSayi;
    const std::string ad(anahtar);
    // Whole numbers only: "2.5" typed stores 2 at its first key and ignores the rest.
    s.onChange = [ad](const QString &t) {
        // Clearing the field stores nothing, so the last number read stays: deleting "25" key by
        // key stores 2 and then keeps it.
        if (t.isEmpty())
            return;
        if (const std::optional<qint64> n = QevAlan::tamSayiMetinDahil(Json(toStd(t))))
            yaz(ad, *n);
    };
    auto *alan = new QwInputField(s);
    alan->setObjectName(QString::fromLatin1(anahtar));
    return sistemAyarKabi(anahtar, alan);
}

QWidget *SistemAyarSatirlari::acici(const QString &nesneAdi, const QString &baslik, const QString &altBaslik,
                                    std::function<void()> ac)
{
    // The whole row is one touch area that runs the given action. It is bound to no key, so the
    // caller names it, and it sets its own margins instead of going through sistemAyarKabi.
    auto *w = new QwDokunmaAlani(std::move(ac));
    w->setObjectName(nesneAdi);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(16, 8, 16, 8);
    auto *v = new QVBoxLayout;
    v->setSpacing(2);
    auto *ust = new QLabel(baslik);
    ust->setObjectName(QStringLiteral("satirBasligi"));
    ust->setWordWrap(true);
    ust->setStyleSheet(QStringLiteral("font-size:15px;color:#212121;"));
    v->addWidget(ust);
    auto *alt = new QLabel(altBaslik);
    alt->setObjectName(QStringLiteral("satirAltBasligi"));
    alt->setWordWrap(true);
    alt->setStyleSheet(QStringLiteral("font-size:13px;color:#757575;"));
    v->addWidget(alt);
    // The stretch lets the two texts take the free width and keeps the arrow at the right edge.
    h->addLayout(v, 1);
    auto *ok = new QLabel(QStringLiteral("›"));
    ok->setStyleSheet(QStringLiteral("font-size:22px;color:#9e9e9e;"));
    h->addWidget(ok);
    return w;
}
