/*
 * Draws a customer's risk report as label and value rows with a tappable card beneath them,
 * rebuilding the whole column each time instead of updating labels. The constructor draws it
 * without figures; showing the panel draws it again and starts the one request, whose answer is
 * stored in m_risk and drawn by the same ciz(). The stored right is read afresh on each draw and
 * before the request, so a change to it takes effect at the next draw. Both coroutines are started
 * without being awaited, so yukle() must check that the panel still exists before touching it.
 */
#include "qwcaririskbilgileri.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "ui/qwsayfatablosu.h"
#include "business/bllcaririsklimiti.h"
#include "qwekranikonu.h"
#include "qwui.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The label's stretch of 1 takes the spare width, which pushes the value to the right edge. The
// row has no parent until the caller adds it to a layout.
QWidget *satir(const QString &ad, const QString &etiket, const QString &deger)
{
    auto *w = new QWidget;
    w->setObjectName(ad);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(12, 8, 12, 8);
    auto *sol = new QLabel(etiket);
    sol->setObjectName(QStringLiteral("etiket"));
    sol->setStyleSheet(QStringLiteral("font-weight:bold;"));
    auto *sag = new QLabel(deger);
    sag->setObjectName(QStringLiteral("deger"));
    sag->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->addWidget(sol, 1);
    l->addWidget(sag);
    return w;
}

// The 360 card: a tap anywhere on it opens the view.
class Kart final : public QFrame
{
public:
    std::function<void()> tiklandi;
    using QFrame::QFrame;

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // A press that is dragged off the card and released outside it does not count as a tap.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && tiklandi)
            tiklandi();
    }
};

} // namespace

QwCariRiskBilgileri::QwCariRiskBilgileri(qint64 logicalRef, QWidget *parent)
    : QWidget(parent), m_logicalRef(logicalRef), m_riskRaporu(std::make_shared<BllCariRiskLimiti>())
{
    setObjectName(QStringLiteral("QwCariRiskBilgileri"));
    m_duzen = new QVBoxLayout(this);
    m_duzen->setContentsMargins(0, 0, 0, 0);
    ciz();
}

QwCariRiskBilgileri::~QwCariRiskBilgileri() = default;

// The order here is the order on screen. Each key also becomes its row's object name, so the
// BEKLEYENSIPARIS amount sits in a row named BEKLEYENSIPARIS.
const std::vector<QwCariRiskBilgileri::Satir> &QwCariRiskBilgileri::tutarSatirlari()
{
    static const std::vector<Satir> s = {
        {"bakiye_acik_hesap", "BAKIYE"},       {"bekleyen_siparis", "BEKLEYENSIPARIS"},
        {"cek_senet_toplami", "CEKSENET"},     {"toplam_risk", "TOPLAMRISK"},
        {"risk_limiti", "RISK_LIMITI"},        {"toplam_borc", "TOPLAMBORC"},
        {"gunu_gecen_borc", "GUNUGECENBORC"},  {"faturalanmamis_irsaliye", "FATURALANMAMISIRSALIYE"},
    };
    return s;
}

bool QwCariRiskBilgileri::bakiyeGorebilir()
{
    // The tree as stored at sign-in, not laid over the defaults: a right that is not
    // there is not granted.
    const QString metin = QevLocalStorage().getLocalStorage(QStringLiteral("yetki"));
    // With exceptions turned off, text that is not valid JSON gives a discarded value instead of
    // throwing.
    const Json agac = Json::parse(toStd(metin), nullptr, false);
    const Json &cari = QevAlan::deger(QevAlan::deger(agac, "YETKI_ROOT"), "CARI_YETKI");
    return QevAlan::tamSayi(cari, "CARI_BAKIYELERINI_GOREBILSIN") == 1;
}

void QwCariRiskBilgileri::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    ciz();
    // The flag is set only once the right is there, so a panel first shown without it can still
    // ask on a later show. Once set it is never cleared: later shows only redraw, even after a
    // failed report.
    if (!m_istendi && bakiyeGorebilir()) {
        m_istendi = true;
        [[maybe_unused]] auto t = yukle();
    }
}

QCoro::Task<void> QwCariRiskBilgileri::yukle()
{
    QPointer<QwCariRiskBilgileri> ben(this);
    // The request keeps its own companion: the panel may go while it runs.
    std::shared_ptr<BllCariRiskLimiti> rapor = m_riskRaporu;
    Json risk = co_await rapor->riskRaporuGetir(m_logicalRef);
    if (!ben)
        co_return;
    // Anything but an object becomes an empty one, so ciz() can look up keys in the same way
    // before, after and without a report. m_yuklendi therefore means that the request ended, not
    // that it brought figures.
    m_risk = risk.is_object() ? std::move(risk) : Json::object();
    m_yuklendi = true;
    ciz();
}

QCoro::Task<void> QwCariRiskBilgileri::musteri360Ac()
{
    Json argumanlar = Json::object();
    argumanlar["cari"] = m_logicalRef;
    argumanlar["ilkTablo"] = 1;
    QWidget *sayfa = QwSayfaTablosu::sayfa(QStringLiteral("Musteri360Page"), argumanlar);
    if (!sayfa) {
        // The service is owned by the coroutine, so it lives until the awaited message is done.
        std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
        co_await dialogs->islemdeHataOlustu();
        co_return;
    }
    co_await Ortak::navPush(this, sayfa);
}

void QwCariRiskBilgileri::ciz()
{
    if (m_icerik) {
        m_duzen->removeWidget(m_icerik);
        m_icerik->hide();
        // Deletion waits for the event loop, so a handler of the old content that is still running
        // can finish. Until then the old content is hidden and out of the layout.
        m_icerik->deleteLater();
        m_icerik = nullptr;
    }
    m_icerik = new QWidget;
    m_icerik->setObjectName(QStringLiteral("riskIcerigi"));
    m_duzen->addWidget(m_icerik);
    // Without the right the content stays an empty widget, even when m_risk already holds a
    // report.
    if (!bakiyeGorebilir())
        return;

    auto *l = new QVBoxLayout(m_icerik);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    bool ilk = true;
    for (const Satir &s : tutarSatirlari()) {
        if (!ilk)
            l->addWidget(QwUI::ayrac());
        ilk = false;
        const Json &deger = QevAlan::deger(m_risk, s.anahtar);
        // An amount that formatMoney gives no text for is written as a formatted zero.
        const QString tutar = Ortak::formatMoney(deger).value_or(Ortak::formatMoney(0.0));
        l->addWidget(satir(QString::fromLatin1(s.anahtar), Static::getLangData(s.etiket), QStringLiteral("₺") + tutar));
    }
    l->addWidget(QwUI::ayrac());
    l->addWidget(satir(QStringLiteral("ENESKIBORC"), QStringLiteral("En Eski Borç Tarihi"),
                       QevAlan::duzMetin(m_risk, "ENESKIBORC")));
    l->addWidget(QwUI::ayrac());
    l->addWidget(satir(QStringLiteral("ORTALAMA_VADETARIHI"), QStringLiteral("Ortalama Vade Tarihi"),
                       QevAlan::duzMetin(m_risk, "ORTALAMA_VADETARIHI")));

    const QColor ana = QColor::fromRgba(Static::renkGetir().value);
    auto *kart = new Kart;
    kart->setObjectName(QStringLiteral("musteri360Karti"));
    kart->setCursor(Qt::PointingHandCursor);
    // The selector names the card, so the background does not spread to the labels inside it.
    // name() leaves out the alpha: 0xFF336699 becomes #336699.
    kart->setStyleSheet(QStringLiteral("#musteri360Karti{background:%1;border-radius:4px;}").arg(ana.name()));
    auto *kl = new QVBoxLayout(kart);
    kl->setContentsMargins(12, 12, 12, 12);
    auto *ikon = new QLabel;
    ikon->setAlignment(Qt::AlignCenter);
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("home_work"), Qt::white, 32).pixmap(32, 32));
    auto *yazi = new QLabel(Static::getLangData("musteri_360"));
    yazi->setObjectName(QStringLiteral("musteri360Yazisi"));
    yazi->setAlignment(Qt::AlignCenter);
    yazi->setStyleSheet(QStringLiteral("color:white;font-weight:bold;"));
    kl->addWidget(ikon);
    kl->addWidget(yazi);
    QPointer<QwCariRiskBilgileri> ben(this);
    kart->tiklandi = [ben] {
        if (ben) {
            [[maybe_unused]] auto t = ben->musteri360Ac();
        }
    };
    l->addSpacing(8);
    l->addWidget(kart);
}
