/*
 * Lets the user edit one request line on a copy held by the page. The constructor first loads the
 * warehouses and the line's customer, then builds the fields from them. Choices and valid numbers
 * go straight into the copy, while the customer is kept apart in m_cari until the check button is
 * pressed. A number that fails its check is remembered by column and blocks that button. When
 * nothing is blocked, the copy closes the modal as JSON.
 */
#include "talepfiskalemdetaypage.h"

#include "business/bllcarikart.h"
#include "business/blldepo.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "talepfisleriback.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwekranikonu.h"
#include "ui/qwtextformfield.h"
#include "ui/qwui.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

QString tamMetni(const std::optional<qint64> &v) { return v ? QString::number(*v) : QString(); }

// Fifteen significant digits hide binary rounding: a stored 0.1 + 0.2 shows as 0.3, not
// 0.30000000000000004. A missing value gives an empty field.
QString sayiMetni(const std::optional<double> &v) { return v ? QString::number(*v, 'g', 15) : QString(); }

QLabel *etiket(const QString &metin) { return new QLabel(metin); }

} // namespace

// The data has to be loaded before kur(), which hands m_depolar to the warehouse field and draws
// the customer from m_cari.
TalepFisKalemDetayPage::TalepFisKalemDetayPage(const M_TALEP_FIS_HAREKET &satir, QWidget *parent)
    : QWidget(parent), m_satir(satir), m_back(std::make_unique<TalepFisleriBack>())
{
    setObjectName(QStringLiteral("TalepFisKalemDetayPage"));
    alanlariDoldur();
    kur();
}

TalepFisKalemDetayPage::~TalepFisKalemDetayPage() = default;

void TalepFisKalemDetayPage::alanlariDoldur()
{
    const DbResult<Rows> depolar = BllDepo().getAll();
    // An empty result and a failed one both leave m_depolar the empty array it started as, so the
    // page still opens with no warehouses to choose from. Only the failure is logged.
    if (depolar && !depolar->empty()) {
        m_depolar = Json::array();
        for (const Json &d : *depolar)
            m_depolar.push_back(d);
    } else if (!depolar) {
        qWarning().noquote() << "Depolar okunamadı:" << depolar.error();
    }

    BllCariKart::GetAllArgs a;
    // The line holds the customer's reference, so the record is looked up for its name. When the
    // query fails or finds nothing, m_cari stays unset and the button shows its prompt instead.
    a.entity = Json{{"LOGICALREF", m_satir.get("CLIENTREF")}};
    const DbResult<Rows> cariler = BllCariKart().getAll(a);
    if (cariler && !cariler->empty())
        m_cari = cariler->front();
}

void TalepFisKalemDetayPage::kur()
{
    QVBoxLayout *dis = QwUI::beyazSayfa(this);
    setMinimumSize(380, 520);
    dis->addWidget(SatirPenceresi::baslikCubugu(this, QStringLiteral("Talep fişi detay")));

    auto *kaydirma = new QScrollArea;
    kaydirma->setWidgetResizable(true);
    kaydirma->setFrameShape(QFrame::NoFrame);
    auto *icerik = new QWidget;
    auto *liste = new QVBoxLayout(icerik);
    // The deep bottom margin lets the last field scroll clear of the check button floating over
    // the corner.
    liste->setContentsMargins(16, 12, 16, 88);
    liste->setSpacing(12);
    kaydirma->setWidget(icerik);
    dis->addWidget(kaydirma, 1);

    // Both tables of TalepFisleriBack have ID and ADI keys, so these options serve the status and
    // the fulfilment type with just the label changed. Warehouse rows are keyed by NR and NAME and
    // need options of their own.
    QwDropdownButtonFormField::Secenekler s;
    s.dataItemValue = QStringLiteral("ID");
    s.dataItemText = QStringLiteral("ADI");
    s.labelText = QStringLiteral("Durum");
    // The field works in text: the number goes in as digits, or as the empty text when the line
    // has none, and durumSec() turns the chosen text back into a number.
    m_durum = new QwDropdownButtonFormField(tamMetni(m_satir.getInt("STATUS")), m_back->durumlar(),
                                            [this](const QString &d) { durumSec(d); }, s);
    m_durum->setObjectName(QStringLiteral("durumAlani"));
    liste->addWidget(m_durum);

    s.labelText = QStringLiteral("Karşılama türü");
    m_karsilama = new QwDropdownButtonFormField(tamMetni(m_satir.getInt("MEETTYPE")), m_back->karsilamaTurleri(),
                                                [this](const QString &d) { karsilamaTuruSec(d); }, s);
    m_karsilama->setObjectName(QStringLiteral("karsilamaTuruAlani"));
    liste->addWidget(m_karsilama);

    QwDropdownButtonFormField::Secenekler ds;
    ds.dataItemValue = QStringLiteral("NR");
    ds.dataItemText = QStringLiteral("NAME");
    ds.labelText = QStringLiteral("Karşılama ambarı");
    m_depo = new QwDropdownButtonFormField(tamMetni(m_satir.getInt("SOURCEINDEX")), m_depolar,
                                           [this](const QString &d) { depoSec(d); }, ds);
    m_depo->setObjectName(QStringLiteral("depoAlani"));
    liste->addWidget(m_depo);

    auto *cariSatiri = new QWidget;
    cariSatiri->setObjectName(QStringLiteral("cariSatiri"));
    auto *h = new QHBoxLayout(cariSatiri);
    h->setContentsMargins(0, 0, 0, 0);
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("person"), QColor(0x61, 0x61, 0x61), 24).pixmap(24, 24));
    h->addWidget(ikon);
    m_cariButonu = new QPushButton;
    m_cariButonu->setObjectName(QStringLiteral("cariButonu"));
    m_cariButonu->setFlat(true);
    m_cariButonu->setCursor(Qt::PointingHandCursor);
    m_cariButonu->setStyleSheet(QStringLiteral("text-align:left;"));
    // A QCoro task starts running when called and carries on after its handle is dropped, so
    // nothing has to keep `t`.
    connect(m_cariButonu, &QPushButton::clicked, this, [this] { [[maybe_unused]] auto t = cariSec(); });
    h->addWidget(m_cariButonu, 1);
    m_cariSil = QwUI::ikonDugmesi(QStringLiteral("cariSilButonu"),
                                  QwEkranIkonu::ikon(QStringLiteral("delete"), QColor(0xF4, 0x43, 0x36), 24), QString::fromUtf8("Müşteriyi kaldır"));
    connect(m_cariSil, &QToolButton::clicked, this, [this] { cariTemizle(); });
    h->addWidget(m_cariSil);
    liste->addWidget(cariSatiri);
    cariCiz();

    liste->addWidget(QwUI::ayrac());

    m_miktar = new QwTextFormField(sayiMetni(m_satir.getReal("AMOUNT")), etiket(QStringLiteral("Miktar")),
                                   [this](const QString &t) { miktarYazildi(t); });
    m_miktar->setObjectName(QStringLiteral("miktarAlani"));
    liste->addWidget(m_miktar);
    m_fiyat = new QwTextFormField(sayiMetni(m_satir.getReal("PRICE")), etiket(QStringLiteral("Birim fiyat")),
                                  [this](const QString &t) { fiyatYazildi(t); });
    m_fiyat->setObjectName(QStringLiteral("fiyatAlani"));
    liste->addWidget(m_fiyat);
    liste->addStretch(1);

    // The check button is a child of the page but in no layout. resizeEvent() places it, and
    // raise() keeps it above the scroll area that fills the page.
    m_onay = SatirPenceresi::onayButonu(QStringLiteral("onayButonu"), true);
    m_onay->setParent(this);
    connect(m_onay, &QToolButton::clicked, this, [this] { onayla(); });
    m_onay->raise();
}

void TalepFisKalemDetayPage::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // m_onay is null until the end of kur(), and a resize may come before that. On a page 380
    // wide, a button 56 wide would stand at x = 380 - 56 - 16 = 308.
    if (m_onay)
        m_onay->move(width() - m_onay->width() - 16, height() - m_onay->height() - 16);
}

// Draws the customer row from m_cari alone, so it has to be called after each change of m_cari.
// The remove button is shown only while there is a customer to remove.
void TalepFisKalemDetayPage::cariCiz()
{
    m_cariButonu->setText(m_cari ? QevAlan::duzMetin(*m_cari, "DEFINITION_")
                                 : QStringLiteral("Cari seçmek için dokunun"));
    m_cariSil->setVisible(m_cari.has_value());
}

// A text that is no whole number, the empty one included, leaves the line's status as it was.
void TalepFisKalemDetayPage::durumSec(const QString &deger)
{
    bool ok = false;
    const qint64 v = deger.toLongLong(&ok);
    if (ok)
        m_satir.set("STATUS", v);
}

void TalepFisKalemDetayPage::karsilamaTuruSec(const QString &deger)
{
    bool ok = false;
    const qint64 v = deger.toLongLong(&ok);
    if (ok)
        m_satir.set("MEETTYPE", v);
}

void TalepFisKalemDetayPage::depoSec(const QString &deger)
{
    bool ok = false;
    const qint64 nr = deger.toLongLong(&ok);
    if (!ok)
        return;
    m_satir.set("SOURCEINDEX", nr);
    // The line carries the warehouse's name beside its number, so the name is copied from the
    // first loaded warehouse with that NR.
    for (const Json &d : m_depolar)
        if (QevAlan::tamSayi(d, "NR") == nr) {
            m_satir.set("MEET_WAREHOUSE", toStd(QevAlan::duzMetin(d, "NAME")));
            break;
        }
}

// Shared by the two number fields; `alan` is both the line's column and the key of the error. Zero
// is accepted for a price but not for a quantity. Typing "abc" as quantity records an error under
// AMOUNT and keeps the old value; typing "3" next removes the error and stores 3.
void TalepFisKalemDetayPage::sayiYazildi(const char *alan, const QString &metin)
{
    // A typed number is checked (letters, an exponent, a value out of range are none):
    // what is no number leaves the value and keeps the line from being handed back.
    const bool miktar = std::string_view(alan) == "AMOUNT";
    Ortak::GirilenSayiKurali kural;
    kural.alanAdi = miktar ? QStringLiteral("Miktar") : QStringLiteral("Fiyat");
    kural.sifirOlabilir = !miktar;
    const Ortak::GirilenSayi sayi = Ortak::girilenSayi(metin, kural);
    if (!sayi.deger) {
        m_sayiHatalari[alan] = sayi.hata;
        return;
    }
    // Only this column's error goes: a corrected quantity does not release the line while the
    // price is still wrong.
    m_sayiHatalari.erase(alan);
    m_satir.set(alan, *sayi.deger);
}

void TalepFisKalemDetayPage::miktarYazildi(const QString &metin) { sayiYazildi("AMOUNT", metin); }

void TalepFisKalemDetayPage::fiyatYazildi(const QString &metin) { sayiYazildi("PRICE", metin); }

QCoro::Task<void> TalepFisKalemDetayPage::cariSec()
{
    QPointer<TalepFisKalemDetayPage> self(this);
    // The shared pointer lives in the coroutine's frame, so the object whose modal is awaited
    // exists until the wait ends.
    auto secim = std::make_shared<BllCariKart>();
    auto istek = secim->cariSecModal(this);
    const std::optional<Json> cari = co_await std::move(istek);
    if (!self)
        co_return;
    // A modal closed without a choice yields no object, and the customer shown before stays.
    if (cari && cari->is_object())
        m_cari = *cari;
    cariCiz();
}

void TalepFisKalemDetayPage::cariTemizle()
{
    m_cari.reset();
    cariCiz();
}

void TalepFisKalemDetayPage::onayla()
{
    if (!m_sayiHatalari.empty()) {
        // The map is sorted by column name, so with both fields wrong the AMOUNT message is shown
        // first and the PRICE one on a later press.
        const QString hata = m_sayiHatalari.begin()->second;
        QPointer<TalepFisKalemDetayPage> self(this);
        // The page pointer and the text are passed as parameters because a coroutine copies those
        // into its frame. Captures would belong to the temporary lambda, which is gone by the time
        // the dialog is answered.
        [](QPointer<TalepFisKalemDetayPage> self, QString hata) -> QCoro::Task<void> {
            auto dialogs = QevDialogService::olustur();
            co_await dialogs->showAlert(self.data(), Static::getLangData("uyari"), hata, false);
        }(self, hata);
        return;
    }
    if (m_cari) {
        const std::optional<qint64> ref = QevAlan::tamSayi(*m_cari, "LOGICALREF");
        if (ref)
            m_satir.set("CLIENTREF", *ref);
        m_satir.set("CLCARD_DEF", toStd(QevAlan::duzMetin(*m_cari, "DEFINITION_")));
    }
    SatirPenceresi::kapat(this, m_satir.toJson());
}
