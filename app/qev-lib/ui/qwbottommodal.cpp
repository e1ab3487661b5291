/*
 * Builds the sheet's widgets once in the constructor, hands them to QwModalRoute as its panel and
 * then watches the mouse for a downward drag. Two ways of closing start here: the check button
 * calls `kapat` with true, and a long enough drag calls `kapatDisari`. `m_basY` links the press to
 * the release: it holds the global y of the press, and -1 while no drag is under way.
 */
#include "qwbottommodal.h"

#include "classes/static.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

QwBottomModal::QwBottomModal(QWidget *content, QWidget *leading, const QString &title, QWidget *parent)
    : QwModalRoute(nullptr, parent), m_onde(leading), m_icerik(content)
{
    auto *sayfa = new QFrame;
    m_sayfa = sayfa;
    sayfa->setObjectName(QStringLiteral("QwAltSayfa"));
    sayfa->setStyleSheet(QStringLiteral("QFrame#QwAltSayfa{background:white;border-top-left-radius:16px;"
                                        "border-top-right-radius:16px;}"));
    auto *lay = new QVBoxLayout(sayfa);
    lay->setContentsMargins(12, 8, 12, 12);

    auto *tutamakSatir = new QHBoxLayout;
    m_tutamak = new QFrame;
    m_tutamak->setObjectName(QStringLiteral("tutamak"));
    m_tutamak->setFixedSize(40, 5);
    m_tutamak->setStyleSheet(QStringLiteral("background:#bdbdbd;border-radius:2px;"));
    tutamakSatir->addStretch(1);
    tutamakSatir->addWidget(m_tutamak);
    tutamakSatir->addStretch(1);
    lay->addLayout(tutamakSatir);

    auto *ust = new QHBoxLayout;
    if (m_onde)
        ust->addWidget(m_onde);
    // The title takes the stretch of the row, so it fills whatever the leading widget and the
    // check button leave.
    m_baslik = new QLabel(title);
    m_baslik->setObjectName(QStringLiteral("baslik"));
    m_baslik->setAlignment(Qt::AlignCenter);
    QFont f = m_baslik->font();
    f.setWeight(QFont::DemiBold);
    m_baslik->setFont(f);
    m_baslik->setStyleSheet(QStringLiteral("color:%1;").arg(
        QColor::fromRgba(Static::renkGetir().value).name()));
    ust->addWidget(m_baslik, 1);
    m_onay = new QToolButton;
    m_onay->setObjectName(QStringLiteral("onay"));
    m_onay->setText(QStringLiteral("✓"));
    m_onay->setToolTip(Static::getLangData("onayla"));
    m_onay->setAccessibleName(m_onay->toolTip());
    m_onay->setAutoRaise(true);
    ust->addWidget(m_onay);
    lay->addLayout(ust);
    if (m_icerik)
        lay->addWidget(m_icerik, 1);
    connect(m_onay, &QToolButton::clicked, this, [this] { kapat(true); });
    // Enter confirms the sheet as its ✓ does; Esc dismisses it.
    QwModalRoute::varsayilanYap(m_onay);

    // Drags on the handle or the header pull the sheet down.
    sayfa->installEventFilter(this);
    m_tutamak->installEventFilter(this);
    m_baslik->installEventFilter(this);
    setPanel(sayfa);
    setYerlesim(Yerlesim::alt);
    setDisBosluk(QMargins(0, 48, 0, 0));
    setBarrierDismissible(true);
    // A null result lets the caller tell a dismissed sheet from the true of the check mark.
    setDismissValue(Json());
}

bool QwBottomModal::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_sayfa || o == m_tutamak || o == m_baslik) {
        if (e->type() == QEvent::MouseButtonPress) {
            m_basY = int(static_cast<QMouseEvent *>(e)->globalPosition().y());
            // A press on the handle or the title is consumed, or it would travel up to the sheet,
            // which has the same filter. A press on the sheet itself goes on to its normal
            // handling.
            return o != m_sayfa;
        }
        if (e->type() == QEvent::MouseButtonRelease && m_basY >= 0) {
            const int dy = int(static_cast<QMouseEvent *>(e)->globalPosition().y()) - m_basY;
            m_basY = -1;
            // Only the distance at release counts: pressed at y 500, the sheet closes at 561 and
            // stays at 560.
            if (dy > kapatmaMesafesi) {
                kapatDisari();
                return true;
            }
        }
    }
    return QwModalRoute::eventFilter(o, e);
}
