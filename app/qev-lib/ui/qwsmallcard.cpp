/*
 * Draws a menu tile from stored values and reports taps on it. The constructor creates the labels
 * once; it and the setters end in yenidenCiz, which writes all fields to the labels and the style
 * sheet, so a changed field shows only after that call. A tap is a left press followed by a left
 * release inside the card.
 */
#include "qwsmallcard.h"

#include "qwikon.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

QwSmallCard::QwSmallCard(const QString &title, const QIcon &icon, const QColor &iconColor,
                         std::function<void(const QString &)> onTap,
                         const std::optional<QString> &subtitle,
                         const std::optional<QColor> &cardColor, QWidget *parent)
    : QFrame(parent), m_title(title), m_icon(icon), m_iconColor(iconColor),
      m_onTap(std::move(onTap)), m_subtitle(subtitle), m_cardColor(cardColor)
{
    setObjectName(QStringLiteral("QwSmallCard"));
    setCursor(Qt::PointingHandCursor);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(8, 8, 8, 8);
    lay->setSpacing(4);
    lay->addSpacing(6);
    m_ikon = new QLabel(this);
    m_ikon->setAlignment(Qt::AlignCenter);
    m_ikon->setFixedHeight(ikonBoyu);
    m_baslik = new QLabel(this);
    m_baslik->setAlignment(Qt::AlignCenter);
    m_baslik->setWordWrap(true);
    QFont f = m_baslik->font();
    f.setWeight(QFont::DemiBold);
    m_baslik->setFont(f);
    m_altBaslik = new QLabel(this);
    m_altBaslik->setAlignment(Qt::AlignCenter);
    m_altBaslik->setWordWrap(true);
    m_altBaslik->setStyleSheet(QStringLiteral("color:#808080;"));
    for (QLabel *l : {m_ikon, m_baslik, m_altBaslik}) {
        // The labels let the mouse through, so the card itself receives the press and the release
        // wherever they fall.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        lay->addWidget(l);
    }
    lay->addStretch(1);
    yenidenCiz();
}

void QwSmallCard::setTitle(const QString &title)
{
    m_title = title;
    yenidenCiz();
}

void QwSmallCard::setSubtitle(const std::optional<QString> &subtitle)
{
    m_subtitle = subtitle;
    yenidenCiz();
}

void QwSmallCard::setIcon(const QIcon &icon, const QColor &iconColor)
{
    m_icon = icon;
    m_iconColor = iconColor;
    yenidenCiz();
}

void QwSmallCard::setCardColor(const std::optional<QColor> &cardColor)
{
    m_cardColor = cardColor;
    yenidenCiz();
}

void QwSmallCard::yenidenCiz()
{
    m_ikon->setPixmap(QwIkon::renkli(m_icon, ikonBoyu, m_iconColor));
    m_baslik->setText(m_title);
    m_altBaslik->setText(m_subtitle.value_or(QString()));
    // Only an absent subtitle hides the label; an empty text still keeps its place in the layout.
    m_altBaslik->setVisible(m_subtitle.has_value());
    // Without a colour of its own the card takes the theme's card colour.
    const QColor kart = m_cardColor.value_or(palette().color(QPalette::Base));
    // The selector names the card because QLabel is a QFrame too: a plain QFrame rule would draw
    // the border around each label. HexArgb keeps the alpha of a translucent colour.
    setStyleSheet(QStringLiteral("QFrame#QwSmallCard{background-color:%1;border-radius:8px;"
                                 "border:1px solid rgba(0,0,0,20);}")
                      .arg(kart.name(QColor::HexArgb)));
}

void QwSmallCard::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        m_basili = true;
    QFrame::mousePressEvent(e);
}

void QwSmallCard::mouseReleaseEvent(QMouseEvent *e)
{
    // Letting go outside the card cancels the tap, and the pressed state is cleared either way.
    const bool tik = m_basili && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_basili = false;
    QFrame::mouseReleaseEvent(e);
    // The callback comes last, so nothing here touches the card after the handler has run.
    if (tik && m_onTap)
        m_onTap(QString());
}
