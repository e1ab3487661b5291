/*
 * Builds the form that edits one inspection record, held as a JSON map in m_kayit. The field
 * tables below drive both the default record and the widgets, so a field's name serves as the map
 * key and as the widget's object name. The constructor fills each widget from the map once; from
 * then on its change handler writes straight back under the same key, so the map is current
 * whenever it is read. tamam() hands the map out twice, through the kapandi signal and as the
 * result of the closed page.
 */
#include "tupmuayeneparametrepage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevlocalstorage.h"
#include "pages/nivro/tup_kimlik_karti/tupkartyardimci.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Both pointers refer to string literals, so the callbacks may keep them for the life of the page.
struct MuayeneAlani
{
    const char *ad;
    const char *etiket;
};
// The order here is the order of the grid. The constructor walks this table with a fixed bound of
// 4, so a new entry needs that bound raised too.
const MuayeneAlani kMuayeneKontrolleri[] = {{"KUNYE_KONTROLU", "Künye Kontrolü"},
                            {"DIS_KONTROL", "Diş Kontrolü"},
                            {"MUF_KONTROLU", "Muf Kontrolü"},
                            {"IC_KONTROL", "İç Kontrolü"}};
const MuayeneAlani kMuayeneOlcumleri[] = {{"OLCUM_CAP1", "Ölçüm Çap 1"}, {"OLCUM_CAP2", "Ölçüm Çap 2"}, {"OLCUM_CAP3", "Ölçüm Çap 3"}};
const MuayeneAlani kMuayeneMetinleri[] = {{"ACIKLAMA", "Açıklama"}, {"TAMIR_HURDAYA_AYIRMA_NEDENI", "Hurdaya Ayırma Nedeni"}};

QLabel *muayeneBasligi(const QString &metin)
{
    auto *l = new QLabel(metin);
    l->setStyleSheet(QStringLiteral("color:%1;font-weight:700;").arg(TupKartYardimci::turuncu().name()));
    return l;
}
} // namespace

// Returned by reference so that a caller can assign it. It starts as a default QDateTime, which is
// invalid, and simdi() then falls back to the system clock.
QDateTime &TupMuayeneParametrePage::simdiSaati()
{
    static QDateTime saat;
    return saat;
}

QDateTime TupMuayeneParametrePage::simdi()
{
    return simdiSaati().isValid() ? simdiSaati() : QDateTime::currentDateTime();
}

// The checks start at 0, the same value kontrolDegisti() writes for an unticked box. TARTILAN_DARA
// has no widget on this page, so it leaves the page as it came in.
Json TupMuayeneParametrePage::varsayilanKayit(const QDateTime &an)
{
    Json k = Json::object();
    k["ID"] = 0;
    k["TUP_YASAM_DONGUSU_ID"] = 0;
    k["MUAYENE_GUID"] = nullptr;
    k["ISLEM_TARIHI"] = toStd(QevLocalStorage::tarihMetni(an));
    for (const MuayeneAlani &a : kMuayeneKontrolleri)
        k[a.ad] = 0;
    for (const MuayeneAlani &a : kMuayeneOlcumleri)
        k[a.ad] = 0.0;
    k["TARTILAN_DARA"] = 0.0;
    k["TAMIR_HURDAYA_AYIRMA_NEDENI"] = "";
    k["ACIKLAMA"] = "";
    return k;
}

QWidget *TupMuayeneParametrePage::argumanlardan(const Json &a) { return new TupMuayeneParametrePage(QevAlan::deger(a, "kayit")); }

// A null or any other value that is not a map gives the default record, stamped with the time of
// construction. The member is set before the body runs, as the widgets below read their first
// values from it.
TupMuayeneParametrePage::TupMuayeneParametrePage(Json kayit, QWidget *parent)
    : QWidget(parent), m_kayit(kayit.is_object() ? std::move(kayit) : varsayilanKayit(simdi()))
{
    setObjectName(QStringLiteral("TupMuayeneParametrePage"));
    setMinimumWidth(420);
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    QWidget *ust = QwUI::sayfaBasligi(this, QStringLiteral("Parametreler"));
    auto *tamamButonu = QwUI::ikonDugmesi(QStringLiteral("tamamButonu"), QwEkranIkonu::ikon(QStringLiteral("check"), Qt::white),
                                          QStringLiteral("Tamam"));
    connect(tamamButonu, &QToolButton::clicked, this, [this] { tamam(); });
    QwUI::basligaDugmeler(ust, {tamamButonu});
    v->addWidget(ust);

    auto *icerik = new QWidget;
    auto *iv = new QVBoxLayout(icerik);
    iv->setContentsMargins(16, 12, 16, 12);
    iv->setSpacing(10);
    iv->addWidget(muayeneBasligi(QStringLiteral("Kontroller")));
    auto *izgara = new QGridLayout;
    // Two boxes to a row: index 3 lands in row 3 / 2 = 1, column 3 % 2 = 1.
    for (int i = 0; i < 4; ++i) {
        const MuayeneAlani &a = kMuayeneKontrolleri[i];
        auto *kutu = new QCheckBox(QString::fromUtf8(a.etiket));
        kutu->setObjectName(QString::fromLatin1(a.ad));
        // Set before the signal is connected, so filling the box does not write to the record. A
        // stored value other than 1 shows as unticked and stays in the map until the user toggles
        // the box.
        kutu->setChecked(QevAlan::tamSayi(m_kayit, a.ad) == 1);
        const char *ad = a.ad;
        connect(kutu, &QCheckBox::toggled, this, [this, ad](bool b) { kontrolDegisti(ad, b); });
        izgara->addWidget(kutu, i / 2, i % 2);
        m_kutular.emplace_back(a.ad, kutu);
    }
    iv->addLayout(izgara);
    iv->addWidget(muayeneBasligi(QString::fromUtf8("Ölçümler")));
    // This lambda runs only inside the constructor and may capture by reference. The onChange
    // callbacks it creates live on with the fields, so they take this and the name pointer by
    // value.
    auto alanEkle = [&](const MuayeneAlani &a, bool olcum) {
        QwInputField::Secenekler s;
        s.labeltext = QString::fromUtf8(a.etiket);
        s.value = QevAlan::jsonMetni(m_kayit, a.ad);
        const char *ad = a.ad;
        if (olcum)
            s.onChange = [this, ad](const QString &t) { olcumDegisti(ad, t); };
        else
            s.onChange = [this, ad](const QString &t) { metinDegisti(ad, t); };
        auto *f = new QwInputField(s);
        f->setObjectName(QString::fromLatin1(a.ad));
        iv->addWidget(f);
    };
    for (const MuayeneAlani &a : kMuayeneOlcumleri)
        alanEkle(a, true);
    for (const MuayeneAlani &a : kMuayeneMetinleri)
        alanEkle(a, false);
    iv->addStretch(1);
    auto *kaydir = new QScrollArea;
    kaydir->setWidgetResizable(true);
    kaydir->setFrameShape(QFrame::NoFrame);
    // The title bar stays outside the scroll area, so the Tamam button remains in reach however
    // far the fields are scrolled.
    kaydir->setWidget(icerik);
    v->addWidget(kaydir, 1);
}

TupMuayeneParametrePage::~TupMuayeneParametrePage() = default;

// Compares the text of the name, not the pointer, so any equal string finds its box. A name that
// is not one of the four checks gives nullptr.
QCheckBox *TupMuayeneParametrePage::kutu(const char *alan) const
{
    for (const auto &[ad, k] : m_kutular)
        if (ad == alan)
            return k;
    return nullptr;
}

// Indexing adds the key when a given record lacks it, so such a record gains a field only once the
// user changes it.
void TupMuayeneParametrePage::kontrolDegisti(const char *alan, bool isaretli) { m_kayit[alan] = isaretli ? 1 : 0; }

void TupMuayeneParametrePage::olcumDegisti(const char *alan, const QString &metin)
{
    m_kayit[alan] = Ortak::inputFormatMoney(metin);
}

void TupMuayeneParametrePage::metinDegisti(const char *alan, const QString &metin) { m_kayit[alan] = toStd(metin); }

void TupMuayeneParametrePage::tamam()
{
    Q_EMIT kapandi(m_kayit);
    qwSayfayiKapat(this, m_kayit);
}
