/*
 * Lays out a modal panel of title, scrolling body and buttons, and turns a press into an answer.
 * Both constructors pass their parts to panelKur(), which fills m_dugmeler and m_degerler side by
 * side; the lookups for Enter and Escape search the values and return the button at the same
 * index. The keys then click that button, so mouse and keyboard both close through kapat() with
 * the button's value.
 */
#include "qwalertdialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
// A scroll area that asks for the height of its contents, so a short body takes only
// its own height and a tall one scrolls inside the window.
class GovdeAlani : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override
    {
        // Contents of 200 by 90 ask for 280 by 90 plus the scroll bar's width, kept free so that
        // the bar has room when it shows.
        QSize s = widget() ? widget()->sizeHint() : QSize(0, 0);
        s.rwidth() = std::max(s.width(), 280);
        return s + QSize(2 * frameWidth() + verticalScrollBar()->sizeHint().width(), 2 * frameWidth());
    }
    // A small minimum lets the layout shrink the body in a low window, so that it scrolls while
    // the title and the buttons keep their height.
    QSize minimumSizeHint() const override { return {120, 40}; }
};
} // namespace

QwAlertDialog::QwAlertDialog(const QString &title, const QString &message, QWidget *customDesing,
                             std::vector<Buton> buttons, const std::optional<QMargins> &padding,
                             QWidget *parent)
    : QwModalRoute(nullptr, parent)
{
    QLabel *baslik = nullptr;
    if (!title.isEmpty()) {
        // Titles and messages are often the server's words: shown as text, never as markup.
        baslik = new QLabel(title);
        baslik->setObjectName(QStringLiteral("baslik"));
        baslik->setTextFormat(Qt::PlainText);
        baslik->setWordWrap(true);
        QFont f = baslik->font();
        f.setPointSizeF(f.pointSizeF() * 1.3);
        f.setWeight(QFont::DemiBold);
        baslik->setFont(f);
    }
    auto *icerik = new QWidget;
    auto *lay = new QVBoxLayout(icerik);
    lay->setContentsMargins(0, 0, 0, 0);
    m_mesaj = new QLabel(message);
    m_mesaj->setObjectName(QStringLiteral("mesaj"));
    m_mesaj->setTextFormat(Qt::PlainText);
    m_mesaj->setWordWrap(true);
    m_mesaj->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lay->addWidget(m_mesaj);
    if (customDesing)
        lay->addWidget(customDesing);
    // Takes up spare height, so the message and the component stay at the top.
    lay->addStretch(1);
    m_baslik = baslik;
    QWidget *p = panelKur(baslik, icerik, padding.value_or(varsayilanIcBosluk), std::move(buttons));
    // Barrier dismissal is off here and on in the component form; both set false as the dismiss
    // value.
    setBarrierDismissible(false);
    setDismissValue(false);
    Q_UNUSED(p);
}

// In this form titleLabel() and messageLabel() stay null; titleWidget() is set here instead and is
// null in the text form.
QwAlertDialog::QwAlertDialog(QWidget *titleWidget, QWidget *body, std::vector<Buton> buttons,
                             QWidget *parent)
    : QwModalRoute(nullptr, parent)
{
    m_baslikBileseni = titleWidget;
    panelKur(titleWidget, body, varsayilanIcBosluk, std::move(buttons));
    setBarrierDismissible(true);
    setDismissValue(false);
}

QWidget *QwAlertDialog::panelKur(QWidget *baslikBileseni, QWidget *govdeIcerik,
                                 const QMargins &icBosluk, std::vector<Buton> buttons)
{
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("QwAlertPanel"));
    panel->setStyleSheet(QStringLiteral("QFrame#QwAlertPanel{background:white;border-radius:12px;}"));
    panel->setMaximumWidth(560);
    auto *lay = new QVBoxLayout(panel);
    lay->setContentsMargins(0, 0, 0, 8);
    lay->setSpacing(0);
    // The title sits outside the scroll area, so it stays in view while the body scrolls; its
    // bottom margin is 0 because the body's top margin makes the gap.
    if (baslikBileseni) {
        auto *bas = new QWidget;
        auto *bl = new QVBoxLayout(bas);
        bl->setContentsMargins(icBosluk.left(), 20, icBosluk.right(), 0);
        bl->addWidget(baslikBileseni);
        lay->addWidget(bas);
    }
    auto *alan = new GovdeAlani;
    alan->setFrameShape(QFrame::NoFrame);
    alan->setWidgetResizable(true);
    alan->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}QScrollArea>QWidget>QWidget{background:transparent;}"));
    alan->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *sarma = new QWidget;
    sarma->setObjectName(QStringLiteral("govde"));
    auto *sl = new QVBoxLayout(sarma);
    sl->setContentsMargins(icBosluk);
    if (govdeIcerik)
        sl->addWidget(govdeIcerik);
    alan->setWidget(sarma);
    m_govde = govdeIcerik;
    lay->addWidget(alan, 1);

    auto *satir = new QHBoxLayout;
    satir->setContentsMargins(16, 0, 16, 0);
    satir->addStretch(1);
    for (Buton &b : buttons) {
        auto *d = new QPushButton(b.metin);
        d->setObjectName(b.anahtar);
        d->setFlat(true);
        d->setCursor(Qt::PointingHandCursor);
        // Each handler keeps its own copy of the value, as the buttons vector is gone once this
        // method has returned.
        const Json deger = b.deger;
        connect(d, &QPushButton::clicked, this, [this, deger] { kapat(deger); });
        satir->addWidget(d);
        m_dugmeler << d;
        m_degerler.push_back(deger);
    }
    lay->addLayout(satir);
    // The panel as the route's own, centred on the barrier.
    panel->setParent(this);
    setPanel(panel);
    return panel;
}

QPushButton *QwAlertDialog::defaultButton() const
{
    // Answers of false and true, in that order, give the second button; when no value is true the
    // first one is taken, and null comes back only when there are no buttons.
    for (size_t i = 0; i < m_degerler.size(); ++i)
        if (m_degerler[i] == Json(true))
            return m_dugmeler[qsizetype(i)];
    return m_dugmeler.isEmpty() ? nullptr : m_dugmeler.first();
}

QPushButton *QwAlertDialog::cancelButton() const
{
    for (size_t i = 0; i < m_degerler.size(); ++i)
        if (m_degerler[i] == Json(false))
            return m_dugmeler[qsizetype(i)];
    return nullptr;
}

void QwAlertDialog::keyPressEvent(QKeyEvent *e)
{
    // Enter answers with the default button, wherever the focus is inside the dialog (a
    // field of the body passes its Enter on); Escape with the cancelling one, and does
    // nothing more in an alert that has none.
    QPushButton *b = nullptr;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        b = defaultButton();
    else if (e->key() == Qt::Key_Escape)
        b = cancelButton();
    if (b) {
        // click() runs kapat() before it returns, so the event is accepted first and the dialog is
        // not used afterwards.
        e->accept();
        b->click();
        return;
    }
    QwModalRoute::keyPressEvent(e);
}

QPushButton *QwAlertDialog::button(const QString &anahtar) const
{
    // When two buttons share a key, the first one is returned.
    for (QPushButton *b : m_dugmeler)
        if (b->objectName() == anahtar)
            return b;
    return nullptr;
}
