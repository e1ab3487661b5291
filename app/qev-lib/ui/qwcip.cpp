/*
 * Builds a grey rounded chip from a text and a remove button that runs the caller's callback; the
 * chip does not remove itself, so taking it away is left to that callback.
 */
#include "qwcip.h"

#include "qwekranikonu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

QwCip::QwCip(const QString &metin, std::function<void()> onCancel, QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("QwCip"));
    // The object name in the selector matters: QLabel is a QFrame too, so a bare QFrame rule would
    // also style the text.
    setStyleSheet(QStringLiteral("QFrame#QwCip{background:#E0E0E0;border-radius:14px;}"));
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(10, 2, 4, 2);
    l->setSpacing(4);
    m_etiket = new QLabel(metin);
    l->addWidget(m_etiket);
    m_iptal = new QToolButton;
    m_iptal->setObjectName(QStringLiteral("iptal"));
    m_iptal->setToolTip(QString::fromUtf8("Kaldır"));
    m_iptal->setAutoRaise(true);
    m_iptal->setIcon(QwEkranIkonu::ikon(QStringLiteral("cancel"), QColor(0x61, 0x61, 0x61), 18));
    m_iptal->setIconSize(QSize(18, 18));
    l->addWidget(m_iptal);
    connect(m_iptal, &QToolButton::clicked, this, [cb = std::move(onCancel)] {
        if (cb) {
            const auto kopya = cb; // the chip may be gone once the callback redraws
            kopya();
        }
    });
    setFixedHeight(32);
}

// The label holds the only copy of the text.
QString QwCip::metin() const { return m_etiket->text(); }
