/*
 * Builds a title row at once and its content only on demand. Releases on the row or the title,
 * caught by eventFilter(), and clicks on the arrow end in setAcik(), which creates, shows or hides
 * the content and flips the arrow. The options stay in m_s because the content function is called
 * after the constructor is done.
 */
#include "qwacilirsatir.h"

#include "qwekranikonu.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QToolButton>
#include <QTransform>
#include <QVBoxLayout>

QwAcilirSatir::QwAcilirSatir(Secenekler secenekler, QWidget *parent) : QFrame(parent), m_s(std::move(secenekler))
{
    setObjectName(QStringLiteral("QwAcilirSatir"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    m_ust = new QWidget;
    m_ust->setObjectName(QStringLiteral("acilirBaslik"));
    auto *ul = new QHBoxLayout(m_ust);
    ul->setContentsMargins(m_s.padding);
    ul->setSpacing(6);
    // With a trailing component and no arrow at the start there is no arrow at all, and m_ok stays
    // null.
    const bool okGerekli = m_s.arrowAtStart || !m_s.trailing;
    if (okGerekli) {
        m_ok = new QToolButton;
        m_ok->setObjectName(QStringLiteral("ac"));
        m_ok->setAutoRaise(true);
        m_ok->setIcon(QwEkranIkonu::ikon(QStringLiteral("expand"), QColor(0x42, 0x42, 0x42), 20));
        m_ok->setToolTip(QString::fromUtf8("Göster / gizle"));
        connect(m_ok, &QToolButton::clicked, this, [this] { setAcik(!m_acik); });
    }
    if (m_ok && m_s.arrowAtStart)
        ul->addWidget(m_ok);
    if (m_s.title) {
        ul->addWidget(m_s.title, 1);
        m_s.title->installEventFilter(this);
    }
    if (m_s.trailing)
        ul->addWidget(m_s.trailing);
    else if (m_ok && !m_s.arrowAtStart)
        ul->addWidget(m_ok);
    m_ust->installEventFilter(this);
    l->addWidget(m_ust);
    if (m_s.divider) {
        auto *ayrac = new QFrame;
        ayrac->setFrameShape(QFrame::HLine);
        // The line's colour by the palette: a style sheet per line costs much in a long
        // list of lines and draws the same.
        QPalette p = ayrac->palette();
        p.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
        ayrac->setPalette(p);
        l->addWidget(ayrac);
    }
}

void QwAcilirSatir::setAcik(bool acik)
{
    // A content function that returns null leaves m_icerik null, so it is asked again at the next
    // opening. Index 1 is right under the title row, which puts the content above the divider.
    if (acik && !m_icerik && m_s.content) {
        m_icerik = m_s.content();
        if (m_icerik)
            static_cast<QVBoxLayout *>(layout())->insertWidget(1, m_icerik);
    }
    m_acik = acik;
    if (m_icerik)
        m_icerik->setVisible(acik);
    if (m_ok) {
        const QPixmap pm = QwEkranIkonu::ikon(QStringLiteral("expand"), QColor(0x42, 0x42, 0x42), 20).pixmap(20, 20);
        m_ok->setIcon(QIcon(acik ? pm.transformed(QTransform().scale(1, -1)) : pm));
        m_ok->setToolTip(acik ? QStringLiteral("Gizle") : QString::fromUtf8("Göster"));
    }
}

bool QwAcilirSatir::eventFilter(QObject *o, QEvent *e)
{
    if ((o == m_ust || o == m_s.title) && e->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
        setAcik(!m_acik);
        // Ends the event here; a release on the title could otherwise go on to the title row, be
        // filtered again and toggle the line back.
        return true;
    }
    return QFrame::eventFilter(o, e);
}
