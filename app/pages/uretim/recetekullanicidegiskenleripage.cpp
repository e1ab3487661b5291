/*
 * Edits ten text entries in the window's own copy of a recipe header, passing the whole header on
 * after each change and again when the window is confirmed.
 */
#include "recetekullanicidegiskenleripage.h"

#include "classes/qevalan.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "ui/qwinputfield.h"

#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

// Anything but an object is replaced by an empty one, so the fields start from a header that can
// be written by key.
ReceteKullaniciDegiskenleriPage::ReceteKullaniciDegiskenleriPage(Json baslik, QWidget *parent)
    : QWidget(parent), m_baslik(baslik.is_object() ? std::move(baslik) : Json::object())
{
    setObjectName(QStringLiteral("ReceteKullaniciDegiskenleriPage"));
    setMinimumSize(420, 520);
    setAutoFillBackground(true);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(SatirPenceresi::baslikCubugu(this, QString::fromUtf8("Kullanıcı değişkenleri")));
    auto *govde = new QWidget;
    auto *g = new QVBoxLayout(govde);
    // The bottom margin of 80 lets the last field scroll clear of the floating button.
    g->setContentsMargins(16, 12, 16, 80);
    g->setSpacing(10);
    for (int n = 1; n <= 10; ++n) {
        const std::string anahtar = "VARIABLEDEFS" + std::to_string(n);
        QwInputField::Secenekler s;
        s.value = QevAlan::duzMetin(m_baslik, anahtar);
        s.labeltext = QString::fromUtf8("Değişken tanımı %1").arg(n);
        // The key is captured by value because the loop's string is gone by the time the user
        // types.
        s.onChange = [this, anahtar](const QString &t) {
            m_baslik[anahtar] = toStd(t);
            Q_EMIT degisti(m_baslik);
        };
        auto *f = new QwInputField(s);
        f->setObjectName(QStringLiteral("degisken%1").arg(n));
        g->addWidget(f);
    }
    g->addStretch(1);
    auto *kaydir = new QScrollArea;
    kaydir->setFrameShape(QFrame::NoFrame);
    kaydir->setWidgetResizable(true);
    kaydir->setWidget(govde);
    v->addWidget(kaydir, 1);
    QToolButton *onay = SatirPenceresi::onayButonu(QStringLiteral("onayButonu"), true);
    onay->setParent(this);
    connect(onay, &QToolButton::clicked, this, [this] { onayla(); });
    m_onay = onay;
    // The button is a sibling of the scroll area and must be raised to stay above it.
    m_onay->raise();
}

void ReceteKullaniciDegiskenleriPage::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // No layout holds the button, so it is placed by hand, 20 pixels from the right and bottom
    // edges: a 50 pixel wide button in a 420 pixel window starts at 350.
    m_onay->move(width() - m_onay->width() - 20, height() - m_onay->height() - 20);
}

void ReceteKullaniciDegiskenleriPage::onayla() { SatirPenceresi::kapat(this, m_baslik); }
