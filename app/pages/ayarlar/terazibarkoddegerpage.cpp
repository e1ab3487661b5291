/*
 * Edits the list of scale barcode rules directly in the system settings map and keeps no copy of
 * it. Adding and removing follow the same path: copy the list out, change the copy, write it back
 * whole, then redraw the rows from the map. Input from the two fields is checked in ekleTiklandi
 * before it reaches ekle. A row's delete button knows its rule only by its place in the list, so
 * each change to the list must be followed by ciz.
 */
#include "terazibarkoddegerpage.h"

#include "ayarlistesi.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "sistemayarsatirlari.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const char *const kuralListesi = "TERAZI_AYAR.BARKOD_ISLEMLERI";
} // namespace

TeraziBarkodDegerPage::TeraziBarkodDegerPage(QWidget *parent)
    : QWidget(parent), m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("TeraziBarkodDegerPage"));
    auto *dis = QwUI::beyazSayfa(this);
    m_onay = SatirPenceresi::onayButonu(QStringLiteral("onayButonu"), false);
    connect(m_onay, &QToolButton::clicked, this, [this] { SatirPenceresi::kapat(this, Json()); });
    dis->addWidget(SatirPenceresi::baslikCubugu(this, Static::getLangData("terazi_barkod_degerleri"), m_onay));

    // The page owns both controllers. They are made before the fields that use them, and
    // ekleTiklandi reads and clears the input through them rather than through the fields.
    m_bolum = new QwTextController(QString(), this);
    m_deger = new QwTextController(QString(), this);
    auto *girdi = new QWidget;
    auto *gl = new QHBoxLayout(girdi);
    gl->setContentsMargins(16, 12, 16, 12);
    gl->setSpacing(8);
    auto alan = [](QwTextController *c, const QString &etiket, const char *ad) {
        QwInputField::Secenekler s;
        s.controller = c;
        s.labeltext = etiket;
        s.maxLength = 123;
        auto *f = new QwInputField(s);
        f->setObjectName(QLatin1String(ad));
        return f;
    };
    // The stretch factors 3, 6 and 1 share out the row between the divisor, the prefix and the add
    // button.
    gl->addWidget(alan(m_bolum, QString::fromUtf8("Bölüm"), "bolumAlani"), 3);
    gl->addWidget(alan(m_deger, QString::fromUtf8("Değer"), "degerAlani"), 6);
    m_ekle = new QToolButton;
    m_ekle->setObjectName(QStringLiteral("ekleButonu"));
    m_ekle->setText(QStringLiteral("+"));
    m_ekle->setToolTip(QStringLiteral("Ekle"));
    m_ekle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_ekle->setStyleSheet(QStringLiteral("font-size:22px;font-weight:700;"));
    connect(m_ekle, &QToolButton::clicked, this, &TeraziBarkodDegerPage::ekleTiklandi);
    gl->addWidget(m_ekle, 1);
    dis->addWidget(girdi);

    auto *ayrac = new QFrame;
    ayrac->setObjectName(QStringLiteral("renkliAyrac"));
    ayrac->setFixedHeight(2);
    ayrac->setStyleSheet(QStringLiteral("background:%1;").arg(QColor::fromRgba(Static::renkGetir().value).name()));
    dis->addWidget(ayrac);

    auto *kaydirma = new QScrollArea;
    kaydirma->setWidgetResizable(true);
    kaydirma->setFrameShape(QFrame::NoFrame);
    m_kurallar = new QWidget;
    m_kurallar->setObjectName(QStringLiteral("kurallar"));
    m_kuralDuzeni = new QVBoxLayout(m_kurallar);
    m_kuralDuzeni->setContentsMargins(0, 0, 0, 0);
    m_kuralDuzeni->setSpacing(0);
    kaydirma->setWidget(m_kurallar);
    dis->addWidget(kaydirma, 1);
    // The first draw has to come last, because it fills the layout created just above.
    ciz();
}

TeraziBarkodDegerPage::~TeraziBarkodDegerPage() = default;

// Rebuilds the rows instead of patching them: after a removal the later rules move up one place,
// and the indexes held by their delete buttons would otherwise point at the wrong rule.
void TeraziBarkodDegerPage::ciz()
{
    AyarListesi::bosalt(m_kuralDuzeni);
    const Json &liste = SistemAyarSatirlari::oku(kuralListesi);
    if (liste.is_array()) {
        // Guards the delayed removal below, since the page may be gone by the time it runs.
        QPointer<TeraziBarkodDegerPage> ben(this);
        for (size_t i = 0; i < liste.size(); ++i) {
            const Json &kural = liste[i];
            // A rule needs a readable whole number here to get a row. Skipped entries still count
            // in i, so if entry 0 is unreadable, the first row shown carries index 1 and deletes
            // the right rule.
            const std::optional<qint64> bolum = QevAlan::tamSayi(kural, "BOLUM");
            if (!kural.is_object() || !bolum)
                continue; // unreadable: kept as it is, not shown
            auto *satir = new QWidget;
            satir->setObjectName(QStringLiteral("kural"));
            auto *h = new QHBoxLayout(satir);
            h->setContentsMargins(16, 10, 8, 10);
            h->setSpacing(16);
            auto *b = new QLabel(QString::number(*bolum));
            b->setObjectName(QStringLiteral("bolum"));
            b->setStyleSheet(QStringLiteral("font-weight:700;"));
            h->addWidget(b);
            auto *d = new QLabel(QevAlan::duzMetin(kural, "DEGER"));
            d->setObjectName(QStringLiteral("deger"));
            h->addWidget(d, 1);
            auto *silButonu = QwUI::ikonDugmesi(QStringLiteral("silButonu"),
                                                QwEkranIkonu::ikon(QStringLiteral("delete"), QColor(0xE5, 0x39, 0x35)),
                                                QStringLiteral("Sil"));
            connect(silButonu, &QToolButton::clicked, this, [ben, i] {
                // Removed once the button's own signal is done: the row goes with it.
                QTimer::singleShot(0, ben.data(), [ben, i] {
                    if (ben)
                        ben->sil(i);
                });
            });
            h->addWidget(silButonu);
            // The separator goes before a row and not after it, so none precedes the first row and
            // none trails the last, even when entries were skipped.
            if (m_kuralDuzeni->count() > 0)
                m_kuralDuzeni->addWidget(QwUI::ayrac());
            m_kuralDuzeni->addWidget(satir);
        }
    }
    // Takes up the spare height so that a short list stays at the top.
    m_kuralDuzeni->addStretch(1);
}

// Does no checking of its own: the tests for a zero divisor, an empty prefix and a duplicate are
// in ekleTiklandi, so another caller must make them first.
void TeraziBarkodDegerPage::ekle(Json kural)
{
    // A copy, because oku gives read-only access to the map's own value.
    Json liste = SistemAyarSatirlari::oku(kuralListesi);
    if (!liste.is_array())
        liste = Json::array();
    liste.push_back(std::move(kural));
    SistemAyarSatirlari::yaz(kuralListesi, std::move(liste));
    ciz();
}

void TeraziBarkodDegerPage::sil(size_t sira)
{
    Json liste = SistemAyarSatirlari::oku(kuralListesi);
    // A place past the end, or a stored value that is no list, changes nothing and skips the
    // redraw.
    if (!liste.is_array() || sira >= liste.size())
        return;
    // The rest keep their order: removing place 1 from A, B, C leaves A, C, and C is now at place
    // 1.
    liste.erase(liste.begin() + std::ptrdiff_t(sira));
    SistemAyarSatirlari::yaz(kuralListesi, std::move(liste));
    ciz();
}

void TeraziBarkodDegerPage::ekleTiklandi()
{
    const QString bolumMetni = m_bolum->text();
    const QString degerMetni = m_deger->text();
    bool sayi = false;
    // The whole text must be a number: "100" gives 100, while "10a", "1,5" or a number too large
    // for 64 bits clears the flag and is refused below.
    const qint64 bolum = bolumMetni.toLongLong(&sayi);
    // Prefixes are compared as exact text, so "27" and "027" count as different. A rule that ciz
    // hides because its divisor is unreadable still blocks its prefix here.
    bool tekrar = false;
    const Json &liste = SistemAyarSatirlari::oku(kuralListesi);
    if (liste.is_array())
        for (const Json &k : liste)
            if (k.is_object() && QevAlan::duzMetin(k, "DEGER") == degerMetni)
                tekrar = true;
    if (bolumMetni.isEmpty() || !sayi || bolum == 0 || degerMetni.isEmpty() || tekrar) {
        [[maybe_unused]] auto g = m_dialogs->snackBar(Static::getLangData("uyari"), QStringLiteral("Kontrol ediniz."), 1000);
        return;
    }
    // The divisor is stored as a number, which is how ciz reads it back; the prefix stays text, so
    // a leading zero is kept.
    ekle(Json{{"BOLUM", bolum}, {"DEGER", toStd(degerMetni)}});
    m_bolum->clear();
    m_deger->clear();
}
