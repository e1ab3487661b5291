/*
 * Joins a row of flat buttons to a stack of pages, the button at each position belonging to the
 * page at the same position. The selected index lives only in the stack: a tap or a drag ends in
 * setCurrentIndex(), and the stack's currentChanged signal then recolours the buttons through
 * boya(). Widths are handled apart from that, by yerlestir() on a resize.
 */
#include "qevtabbar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

QevTabBar::QevTabBar(const QList<QevTabItem> &tabs, QWidget *parent) : QWidget(parent)
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    m_serit = new QScrollArea;
    m_serit->setObjectName(QStringLiteral("sekmeSeridi"));
    m_serit->setFrameShape(QFrame::NoFrame);
    m_serit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_serit->setWidgetResizable(false);
    m_seritIcerik = new QWidget;
    auto *sl = new QHBoxLayout(m_seritIcerik);
    sl->setContentsMargins(8, 8, 8, 8);
    sl->setSpacing(0);
    m_sayfalar = new QStackedWidget;
    for (int i = 0; i < tabs.size(); ++i) {
        auto *b = new QPushButton(tabs[i].label);
        b->setObjectName(QStringLiteral("sekme"));
        b->setFlat(true);
        b->setFixedHeight(sekmeYuksekligi);
        connect(b, &QPushButton::clicked, this, [this, i] { setCurrentIndex(i); });
        m_sekmeler << b;
        sl->addWidget(b);
        // An item without a page still gets an empty one, so that button i and page i stay in
        // step.
        QWidget *p = tabs[i].page ? tabs[i].page : new QWidget;
        p->installEventFilter(this);
        m_sayfalar->addWidget(p);
    }
    m_serit->setWidget(m_seritIcerik);
    m_serit->setFixedHeight(sekmeYuksekligi + 16);
    l->addWidget(m_serit);
    l->addWidget(m_sayfalar, 1);
    m_sayfalar->installEventFilter(this);
    connect(m_sayfalar, &QStackedWidget::currentChanged, this, [this] { boya(); });
    // The first addWidget() made page 0 current before the signal was connected, so the first
    // colouring is asked for by hand.
    boya();
}

int QevTabBar::currentIndex() const { return m_sayfalar->currentIndex(); }

void QevTabBar::setCurrentIndex(int index)
{
    if (index >= 0 && index < m_sayfalar->count())
        m_sayfalar->setCurrentIndex(index);
}

bool QevTabBar::genis() const { return window()->width() >= genisEkran; }

void QevTabBar::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    yerlestir();
}

void QevTabBar::yerlestir()
{
    const int n = int(m_sekmeler.size());
    if (n == 0)
        return;
    const bool g = genis();
    m_serit->setHorizontalScrollBarPolicy(g ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // The 16 is the strip's side margins, 8 and 8. On a wide window a bar of 1000 with 3 tabs
    // gives (1000 - 16) / 3 = 328 each.
    const int w = g ? std::max(1, (width() - 16) / n) : sekmeGenisligi;
    for (QPushButton *b : m_sekmeler)
        b->setFixedWidth(w);
    m_seritIcerik->resize(w * n + 16, sekmeYuksekligi + 16);
}

void QevTabBar::boya()
{
    const QString secili = QStringLiteral("QPushButton{color:white;background:%1;border-radius:16px;border:none;}")
                               .arg(seciliRenk().name());
    const QString diger =
        QStringLiteral("QPushButton{color:%1;background:transparent;border:none;}").arg(yaziRengi().name());
    for (int i = 0; i < m_sekmeler.size(); ++i)
        m_sekmeler[i]->setStyleSheet(i == currentIndex() ? secili : diger);
}

bool QevTabBar::eventFilter(QObject *o, QEvent *e)
{
    // A sideways drag of the pages turns to the next or the previous page.
    if (e->type() == QEvent::MouseButtonPress) {
        auto *m = static_cast<QMouseEvent *>(e);
        if (m->button() == Qt::LeftButton) {
            m_basili = true;
            m_basilan = m->globalPosition().toPoint();
        }
    } else if (e->type() == QEvent::MouseButtonRelease && m_basili) {
        // Cleared at the first release seen: one that the page ignores goes on to the stack, which
        // has this filter too, and would otherwise turn a second page.
        m_basili = false;
        const QPoint d = static_cast<QMouseEvent *>(e)->globalPosition().toPoint() - m_basilan;
        // A move of (-60, 20) passes, as 60 > 40 and 60 > 2 * 20, and turns to the next page;
        // (-60, 30) is too steep. Past either end setCurrentIndex() ignores the index.
        if (std::abs(d.x()) > 40 && std::abs(d.x()) > 2 * std::abs(d.y()))
            setCurrentIndex(currentIndex() + (d.x() < 0 ? 1 : -1));
    }
    return QWidget::eventFilter(o, e);
}
