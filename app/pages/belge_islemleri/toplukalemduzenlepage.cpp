/*
 * Lets the user choose a price group code, a VAT rate or both, and writes them to a set of
 * document lines in one call. The widgets only change m_grupKodu and m_secenekler; islemiTamamla
 * reads these two, calls BllSiparisDetay and closes the surrounding modal. Each option row is
 * built only when its right is held, so the widget pointers of a missing row stay null. ac is the
 * entry point that puts the page in a modal and waits for it.
 */
#include "toplukalemduzenlepage.h"

#include "belgekodtanimlaripage.h"
#include "business/bllsiparisdetay.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "ui/qwdialogs.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwmodalroute.h"
#include "ui/qwui.h"

#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel *ikinciSatir(const QString &metin)
{
    auto *l = new QLabel(metin);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color:#757575;font-size:12px;"));
    return l;
}

// The style is tied to the object name because QLabel is itself a QFrame: a plain QFrame rule
// would draw the border around the labels inside the card too.
QFrame *kart(QWidget *icerik)
{
    auto *k = new QFrame;
    k->setObjectName(QStringLiteral("secenekKarti"));
    k->setStyleSheet(QStringLiteral("QFrame#secenekKarti{background:white;border:1px solid #e0e0e0;border-radius:8px;}"));
    auto *d = new QVBoxLayout(k);
    d->setContentsMargins(0, 0, 0, 0);
    d->addWidget(icerik);
    return k;
}

} // namespace

// Customer and lines are copied, so the page does not depend on the caller's objects while it is
// open.
TopluKalemDuzenlePage::TopluKalemDuzenlePage(const M_CLCARD &cari, const LINE_DETAILS &detaylar, QWidget *parent)
    : QWidget(parent), m_cari(cari), m_satirlar(detaylar.DETAYLAR)
{
    setObjectName(QStringLiteral("TopluKalemDuzenlePage"));
    // A plain QWidget paints its palette's window colour only with this switched on; as a child it
    // would otherwise let the parent show through.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF5, 0xF5, 0xF5));
    setPalette(pal);
    setMinimumSize(420, 320);

    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->setSpacing(0);
    m_baslik = QwUI::baslikCubugu(QevAlan::duzMetin(m_cari.get("DEFINITION_")));
    dis->addWidget(m_baslik);

    auto *govde = new QVBoxLayout;
    govde->setContentsMargins(12, 12, 12, 12);
    govde->setSpacing(10);
    dis->addLayout(govde, 1);

    // The right is read once, while the page is being built. Without it m_grupSatiri stays null,
    // which grupCiz tests for.
    if (Yetki::hakVar("BELGE_YETKI", "TOPLU_FIYAT_GUNCELLEYEBILSIN")) {
        // The returned task is dropped on purpose: a QCoro task starts at once and runs on without
        // its handle.
        m_grupSatiri = new QwDokunmaAlani([this] { [[maybe_unused]] auto g = grupKoduSec(); });
        m_grupSatiri->setObjectName(QStringLiteral("grupSatiri"));
        auto *yatay = new QHBoxLayout(m_grupSatiri);
        yatay->setContentsMargins(12, 10, 8, 10);
        auto *metin = new QVBoxLayout;
        metin->setSpacing(2);
        m_grupMetni = new QLabel;
        m_grupMetni->setObjectName(QStringLiteral("grupMetni"));
        m_grupMetni->setStyleSheet(QStringLiteral("font-size:15px;"));
        metin->addWidget(m_grupMetni);
        metin->addWidget(ikinciSatir(grupAciklama()));
        yatay->addLayout(metin, 1);
        m_grupSil = new QToolButton;
        m_grupSil->setObjectName(QStringLiteral("grupSil"));
        m_grupSil->setAutoRaise(true);
        m_grupSil->setIcon(QwEkranIkonu::ikon(QStringLiteral("cancel"), Qt::red, 22));
        m_grupSil->setToolTip(Static::getLangData("sil"));
        connect(m_grupSil, &QToolButton::clicked, this, [this] { setGrupKodu(QString()); });
        yatay->addWidget(m_grupSil);
        govde->addWidget(kart(m_grupSatiri));
        // Called last because it uses both the label and the clear button. It sets the first
        // state: hint shown, clear button hidden.
        grupCiz();
    }

    if (Yetki::hakVar("BELGE_YETKI", "TOPLU_KDV_GUNCELLEYEBILSIN")) {
        auto *satir = new QWidget;
        satir->setObjectName(QStringLiteral("kdvSatiri"));
        auto *yatay = new QHBoxLayout(satir);
        yatay->setContentsMargins(8, 10, 8, 10);
        m_kdvKutusu = new QCheckBox;
        m_kdvKutusu->setObjectName(QStringLiteral("kdvDegistir"));
        // The box starts unticked, in line with the false that m_secenekler begins with, so no
        // first signal is needed.
        connect(m_kdvKutusu, &QCheckBox::toggled, this, [this](bool b) { m_secenekler["kdvDegistir"] = b; });
        yatay->addWidget(m_kdvKutusu, 0, Qt::AlignTop);
        auto *metin = new QVBoxLayout;
        metin->setSpacing(2);
        auto *ana = new QLabel(kdvMetni());
        ana->setObjectName(QStringLiteral("kdvMetni"));
        ana->setWordWrap(true);
        ana->setStyleSheet(QStringLiteral("font-size:15px;"));
        metin->addWidget(ana);
        metin->addWidget(ikinciSatir(kdvUyarisi()));
        yatay->addLayout(metin, 1);
        QwInputField::Secenekler s;
        s.value = QevAlan::jsonMetni(m_secenekler["secilenKdvOrani"]);
        s.selectAll = true;
        s.keyboardType = QwKlavyeTuru::OndalikSayi;
        auto *yuzde = new QLabel(QStringLiteral("%"));
        yuzde->setStyleSheet(QStringLiteral("color:#757575;font-weight:600;"));
        s.suffix = yuzde;
        // Typing a rate does not tick the box. The rate is kept here, but islemiTamamla reads it
        // only when kdvDegistir is true.
        s.onChange = [this](const QString &t) { m_secenekler["secilenKdvOrani"] = Ortak::inputFormatMoney(t); };
        m_kdvAlani = new QwInputField(s);
        m_kdvAlani->setObjectName(QStringLiteral("kdvOrani"));
        m_kdvAlani->setFixedWidth(110);
        yatay->addWidget(m_kdvAlani, 0, Qt::AlignVCenter);
        govde->addWidget(kart(satir));
    }
    // Takes up the spare height, which keeps the cards at the top and the button at the bottom,
    // whichever rows exist.
    govde->addStretch(1);

    m_tamam = new QToolButton;
    m_tamam->setObjectName(QStringLiteral("tamamButonu"));
    m_tamam->setToolTip(Static::getLangData("tamam"));
    m_tamam->setAutoRaise(true);
    m_tamam->setIcon(QwEkranIkonu::ikon(QStringLiteral("check_circle"), QColor::fromRgba(Static::renkGetir().value), 48));
    m_tamam->setIconSize(QSize(48, 48));
    m_tamam->setCursor(Qt::PointingHandCursor);
    connect(m_tamam, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = islemiTamamla(); });
    govde->addWidget(m_tamam, 0, Qt::AlignRight | Qt::AlignBottom);
}

TopluKalemDuzenlePage::~TopluKalemDuzenlePage() = default;

// Sole place that changes the code after construction, so text and clear button follow it. An
// empty string means no group.
void TopluKalemDuzenlePage::setGrupKodu(const QString &kod)
{
    m_grupKodu = kod;
    grupCiz();
}

void TopluKalemDuzenlePage::grupCiz()
{
    // setGrupKodu is public and may be called when the row was never built; the label and button
    // are null then.
    if (!m_grupSatiri)
        return;
    m_grupMetni->setText(m_grupKodu.isEmpty() ? grupIpucu() : m_grupKodu);
    m_grupSil->setVisible(!m_grupKodu.isEmpty());
}

QCoro::Task<void> TopluKalemDuzenlePage::grupKoduSec()
{
    // The page may be closed while the picker is open, so it is tested before use. A picker closed
    // without a choice gives no value and leaves the earlier code in place, unlike an empty
    // string, which would clear it.
    QPointer<TopluKalemDuzenlePage> ben(this);
    const BelgeKodFiltresi filtre = BelgeKodFiltresi::topluGrupKodu();
    auto secim = BelgeKodTanimlariPage::sec(this, filtre);
    const std::optional<QString> kod = co_await std::move(secim);
    if (!ben || !kod)
        co_return;
    setGrupKodu(*kod);
}

QCoro::Task<void> TopluKalemDuzenlePage::islemiTamamla()
{
    const bool kdvDegistir = QevAlan::bayrak(m_secenekler, "kdvDegistir").value_or(false);
    // Either choice is enough. A code with the box unticked writes prices only, and an empty code
    // with the box ticked writes VAT only. A call made while m_calisiyor is set ends here.
    if ((m_grupKodu.isEmpty() && !kdvDegistir) || m_calisiyor)
        co_return;
    m_calisiyor = true;
    QPointer<TopluKalemDuzenlePage> ben(this);
    // No value means "leave the VAT alone", which differs from 0.0, a rate that does get written.
    // With the box ticked, a rate that cannot be read is taken as 0.0.
    std::optional<double> kdv;
    if (kdvDegistir)
        kdv = QevAlan::ondalik(m_secenekler, "secilenKdvOrani").value_or(0.0);
    // Not awaited: the write is finished, or has failed, before the next line runs.
    const DbResult<qint64> yazilan = BllSiparisDetay().topluKalemGuncelle(m_satirlar, toStd(m_grupKodu), kdv);
    if (!yazilan) {
        qWarning().noquote() << "Toplu satır düzenlemesi yazılamadı:" << yazilan.error();
        // Released before the alert, so the page can be used for another try; the chosen code and
        // rate are still there.
        m_calisiyor = false;
        auto dialogs = QevDialogService::olustur();
        const QString baslik = QStringLiteral("Uyarı");
        const QString mesaj = QStringLiteral("İşlem sırasında bir hata oluştu!");
        auto uyari = dialogs->showAlert(ben, baslik, mesaj, false);
        co_await std::move(uyari);
        co_return;
    }
    m_calisiyor = false;
    // Outside a modal there is no route, and the page simply stays. The empty Json carries no
    // result; ac passes none to its caller either.
    if (QwModalRoute *r = QwModalRoute::of(this))
        r->kapat(Json());
}

// The arguments are taken by value because a coroutine may outlive the caller's variables. The
// dialogs object likewise lives in the coroutine until the modal has closed.
QCoro::Task<void> TopluKalemDuzenlePage::ac(QObject *context, M_CLCARD cari, LINE_DETAILS detaylar)
{
    QwDialogs dialogs;
    auto *sayfa = new TopluKalemDuzenlePage(cari, detaylar);
    co_await dialogs.showPageInModal(context, sayfa);
}
