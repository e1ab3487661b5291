/*
 * Wraps one push button in a widget whose layout holds the bottom margin, so the gap stays outside
 * the button's outline. A click runs the stored callback if there is one. The colour and the icon
 * as given are kept, and a change to either goes through yenidenCiz, which rebuilds the style
 * sheet and the tinted icon together.
 */
#include "qwoutlinebuttonpad.h"

#include "qwikon.h"

#include <QPushButton>
#include <QVBoxLayout>

QwOutlineButtonPad::QwOutlineButtonPad(std::function<void()> onTap, const QIcon &icon,
                                       const QString &label, const QColor &color, QWidget *parent)
    : QWidget(parent), m_onTap(std::move(onTap)), m_icon(icon), m_color(color)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, altBosluk);
    lay->setSpacing(0);
    m_dugme = new QPushButton(label, this);
    m_dugme->setCursor(Qt::PointingHandCursor);
    lay->addWidget(m_dugme);
    connect(m_dugme, &QPushButton::clicked, this, [this] {
        if (m_onTap)
            m_onTap();
    });
    yenidenCiz();
}

void QwOutlineButtonPad::setLabel(const QString &label)
{
    m_dugme->setText(label);
}

void QwOutlineButtonPad::setColor(const QColor &color)
{
    m_color = color;
    yenidenCiz();
}

void QwOutlineButtonPad::setIcon(const QIcon &icon)
{
    m_icon = icon;
    yenidenCiz();
}

void QwOutlineButtonPad::yenidenCiz()
{
    // HexArgb keeps the colour's alpha. The vertical padding is filled in first, giving 24px 16px
    // 24px 16px.
    const QString c = m_color.name(QColor::HexArgb);
    m_dugme->setStyleSheet(
        QStringLiteral("QPushButton{background-color:transparent;color:%1;border:1px solid %1;"
                       "border-radius:4px;padding:%2px %3px %2px %3px;}"
                       "QPushButton:pressed{background-color:rgba(%4,%5,%6,30);}")
            .arg(c).arg(dikeyDolgu).arg(yatayDolgu)
            .arg(m_color.red()).arg(m_color.green()).arg(m_color.blue()));
    // Tinting starts from the kept m_icon, so repeated colour changes don't stack.
    m_dugme->setIcon(QwIkon::renkliIkon(m_icon, 20, m_color));
    m_dugme->setIconSize(QSize(20, 20));
}
