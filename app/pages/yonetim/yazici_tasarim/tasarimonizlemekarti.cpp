/*
 * Draws a template's page image, or a status text in its place, inside a clickable frame.
 * `m_durum` decides what `goster` puts in the label, so a change of state is followed by a call to
 * it. The first `showEvent` starts `yukle`, which fetches the HTML, has it rendered, stores the
 * image and emits `durumDegisti`. The image is kept at its rendered size in `m_sayfa` and scaled
 * anew on each resize. Choosing the card is only signalled; the listener acts on it.
 */
#include "tasarimonizlemekarti.h"

#include "classes/static.h"
#include "tasarimsayfaonizleme.h"
#include "ui/qwekranikonu.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include "ui/qwtema.h"

namespace {
} // namespace

// Common base of both forms. Without `eylemli` the two buttons stay null, and the mouse handlers
// never report a choice.
TasarimOnizlemeKarti::TasarimOnizlemeKarti(QString dosyaAdi, bool eylemli)
    : m_dosyaAdi(std::move(dosyaAdi)), m_eylemli(eylemli)
{
    setObjectName(QStringLiteral("kart_") + m_dosyaAdi);
    setFrameShape(QFrame::StyledPanel);
    setStyleSheet(QStringLiteral("TasarimOnizlemeKarti{background:#eeeeee;border:1px solid #d6d6d6;border-radius:6px;}"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(2);
    m_gorunum = new QLabel;
    m_gorunum->setAlignment(Qt::AlignCenter);
    m_gorunum->setWordWrap(true);
    m_gorunum->setMinimumSize(1, 1);
    // With an ignored size hint and a minimum of 1, the layout alone sizes the label. Otherwise
    // the scaled pixmap would feed back into the layout and keep the card from shrinking.
    m_gorunum->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    v->addWidget(m_gorunum, 1);
    if (m_eylemli) {
        setCursor(Qt::PointingHandCursor);
        auto *cubuk = new QHBoxLayout;
        cubuk->setContentsMargins(0, 0, 0, 0);
        cubuk->addStretch(1);
        m_sec = QwUI::ikonDugmesi(QStringLiteral("secButonu"), QwEkranIkonu::ikon(QStringLiteral("check_circle"), QwTema::anaRenk()),
                                  QStringLiteral("Seç"));
        m_tamEkran = QwUI::ikonDugmesi(QStringLiteral("tamEkranButonu"),
                                       QwEkranIkonu::ikon(QStringLiteral("expand"), QwTema::anaRenk()), QStringLiteral("Tam ekran"));
        connect(m_sec, &QToolButton::clicked, this, [this] { Q_EMIT secildi(m_dosyaAdi); });
        connect(m_tamEkran, &QToolButton::clicked, this, [this] { Q_EMIT tamEkranIstendi(); });
        cubuk->addWidget(m_sec);
        cubuk->addWidget(m_tamEkran);
        v->addLayout(cubuk);
    }
    goster();
}

TasarimOnizlemeKarti::TasarimOnizlemeKarti(QString dosyaAdi, Getirici getir, QWidget *parent)
    : TasarimOnizlemeKarti(std::move(dosyaAdi), true)
{
    setParent(parent);
    // Set after the shared constructor has run, which is early enough because loading waits for
    // the first show.
    m_getir = std::move(getir);
}

TasarimOnizlemeKarti::~TasarimOnizlemeKarti() = default;

// Returns a card without a parent, so the caller must place it. The state is copied once: if the
// source is still waiting, its later result does not reach this copy.
TasarimOnizlemeKarti *TasarimOnizlemeKarti::tamEkran(const TasarimOnizlemeKarti &kart)
{
    auto *t = new TasarimOnizlemeKarti(kart.m_dosyaAdi, false);
    t->setObjectName(QStringLiteral("tamEkranOnizleme"));
    // Marks loading as already done, so showing the copy does not start a fetch.
    t->m_basladi = true;
    t->m_durum = kart.m_durum;
    t->m_sayfa = kart.m_sayfa;
    t->goster();
    return t;
}

QSize TasarimOnizlemeKarti::sizeHint() const
{
    // The full-screen form takes what the window gives it.
    return m_eylemli ? QSize(200, 200) : QSize(4000, 4000);
}

void TasarimOnizlemeKarti::showEvent(QShowEvent *e)
{
    QFrame::showEvent(e);
    // A widget can be shown many times. The flag is set before `yukle` starts, so a later show
    // cannot start a second load.
    if (m_basladi || !m_getir)
        return;
    m_basladi = true;
    [[maybe_unused]] auto g = yukle();
}

QCoro::Task<void> TasarimOnizlemeKarti::yukle()
{
    // The card may be deleted during either wait, for example when the picker rebuilds its grid,
    // so the pointer is checked after both.
    QPointer<TasarimOnizlemeKarti> self(this);
    const std::optional<QString> html = co_await m_getir(m_dosyaAdi);
    if (!self)
        co_return;
    if (!html) {
        m_durum = Durum::Hata;
        goster();
        Q_EMIT durumDegisti();
        co_return;
    }
    QImage sayfa = co_await TasarimSayfaOnizleme::arkaPlandaCiz(*html);
    if (!self)
        co_return;
    m_sayfa = std::move(sayfa);
    // A null image means the page could not be drawn, and ends in the same error state as a failed
    // fetch.
    m_durum = m_sayfa.isNull() ? Durum::Hata : Durum::Hazir;
    goster();
    Q_EMIT durumDegisti();
}

void TasarimOnizlemeKarti::goster()
{
    switch (m_durum) {
    case Durum::Bekliyor:
        m_gorunum->setObjectName(QStringLiteral("bekleyin"));
        m_gorunum->setPixmap(QPixmap());
        m_gorunum->setText(QStringLiteral("Lütfen Bekleyin.."));
        break;
    case Durum::Hata:
        m_gorunum->setObjectName(QStringLiteral("hata"));
        m_gorunum->setPixmap(QPixmap());
        m_gorunum->setStyleSheet(QStringLiteral("color:#c62828;"));
        m_gorunum->setText(QStringLiteral("Önizleme oluşturulamadı."));
        break;
    case Durum::Hazir: {
        m_gorunum->setObjectName(QStringLiteral("onizleme"));
        // At least 1 by 1, so the image is never scaled to an empty size. The ratio is kept: an
        // 800 by 1000 page in a 200 by 200 label becomes 160 by 200.
        const QSize alan = m_gorunum->size().expandedTo(QSize(1, 1));
        m_gorunum->setPixmap(QPixmap::fromImage(m_sayfa.scaled(alan, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        break;
    }
    }
}

void TasarimOnizlemeKarti::resizeEvent(QResizeEvent *e)
{
    QFrame::resizeEvent(e);
    // Only the image depends on the size; the texts are laid out by the label itself.
    if (m_durum == Durum::Hazir)
        goster();
}

void TasarimOnizlemeKarti::mousePressEvent(QMouseEvent *e)
{
    // Remembers that the press began on this card. Presses on the two buttons are taken by the
    // buttons and do not arrive here.
    m_basili = m_eylemli && e->button() == Qt::LeftButton;
    QFrame::mousePressEvent(e);
}

void TasarimOnizlemeKarti::mouseReleaseEvent(QMouseEvent *e)
{
    // Counts as a tap only if the left button was both pressed and released on the card, so
    // dragging off it cancels the choice.
    const bool tiklandi = m_basili && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_basili = false;
    QFrame::mouseReleaseEvent(e);
    // Emitted last, so no member is used after a listener has reacted, which may close the whole
    // picker.
    if (tiklandi)
        Q_EMIT secildi(m_dosyaAdi);
}
