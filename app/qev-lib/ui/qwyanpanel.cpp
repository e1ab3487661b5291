/*
 * Builds a bar over a scrolling body and lays the panel on the page's right edge by setGeometry,
 * outside any layout of the page. Since no layout moves it, an event filter on the page places it
 * again at each resize, even while hidden.
 */
#include "qwyanpanel.h"

#include "classes/static.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

QwYanPanel::QwYanPanel(QWidget *sayfa, QWidget *bar) : QFrame(sayfa)
{
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("QwYanPanel{background:white;border-left:1px solid #E0E0E0;}"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    if (!bar) {
        bar = new QWidget;
        bar->setObjectName(QStringLiteral("panelCubugu"));
        bar->setFixedHeight(56);
        bar->setStyleSheet(QStringLiteral("#panelCubugu{background:%1;}")
                               .arg(QColor::fromRgba(Static::renkGetir().value).name()));
    }
    // The layout makes the bar a child of the panel, so a caller's bar is deleted with it.
    v->addWidget(bar);
    auto *alan = new QScrollArea;
    alan->setFrameShape(QFrame::NoFrame);
    alan->setWidgetResizable(true);
    auto *govde = new QWidget;
    govde->setObjectName(QStringLiteral("yanPanelGovdesi"));
    govde->setStyleSheet(QStringLiteral("#yanPanelGovdesi{background:white;}"));
    m_icerik = new QVBoxLayout(govde);
    m_icerik->setContentsMargins(12, 12, 12, 12);
    m_icerik->setSpacing(10);
    alan->setWidget(govde);
    v->addWidget(alan, 1);
    if (sayfa)
        sayfa->installEventFilter(this);
    hide();
}

void QwYanPanel::ac()
{
    // A new width limit is only stored when set; it takes effect here or at the page's next
    // resize.
    yerlestir();
    show();
    raise();
}

void QwYanPanel::yerlestir()
{
    const QWidget *sayfa = parentWidget();
    if (!sayfa)
        return;
    // A page 1000 wide gives 800; 350 gives 280, raised to 300; 250 gives 250. With a limit of 400
    // the first becomes 400, starting at x = 600.
    int w = qMin(sayfa->width(), qMax(300, sayfa->width() * 4 / 5));
    if (m_enFazla > 0)
        w = qMin(w, m_enFazla);
    setGeometry(sayfa->width() - w, 0, w, sayfa->height());
}

bool QwYanPanel::eventFilter(QObject *o, QEvent *e)
{
    if (o == parentWidget() && e->type() == QEvent::Resize)
        yerlestir();
    return QFrame::eventFilter(o, e);
}
