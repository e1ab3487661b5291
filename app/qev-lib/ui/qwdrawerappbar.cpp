/*
 * Builds the header of the filter drawer in the constructor: a styled bar, then the icon, the
 * title, a stretch and the caller's action widgets, which the layout makes children of the bar.
 */
#include "qwdrawerappbar.h"

#include "classes/static.h"
#include "qwekranikonu.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>

QwDrawerAppBar::QwDrawerAppBar(const QList<QWidget *> &actions, QWidget *parent) : QWidget(parent), m_eylemler(actions)
{
    setObjectName(QStringLiteral("QwDrawerAppBar"));
    setFixedHeight(yukseklik);
    // A QWidget subclass paints a stylesheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    const QColor ana = QColor::fromRgba(Static::renkGetir().value);
    // The selector names this object, so the background does not spread to the labels and the
    // actions.
    setStyleSheet(QStringLiteral("QWidget#QwDrawerAppBar{background:%1;}").arg(ana.name()));
    auto *golge = new QGraphicsDropShadowEffect(this);
    golge->setBlurRadius(8);
    golge->setOffset(0, 4);
    golge->setColor(QColor(0x9E, 0x9E, 0x9E));
    setGraphicsEffect(golge);
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(16, 0, 8, 0);
    m_ikon = new QLabel;
    m_ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("filter"), Qt::white).pixmap(24, 24));
    l->addWidget(m_ikon, 0, Qt::AlignVCenter);
    m_baslik = new QLabel(QStringLiteral("Filtre"));
    m_baslik->setObjectName(QStringLiteral("baslik"));
    m_baslik->setStyleSheet(QStringLiteral("color:white;font-weight:600;"));
    l->addWidget(m_baslik, 0, Qt::AlignVCenter);
    l->addStretch(1);
    for (QWidget *w : actions)
        l->addWidget(w, 0, Qt::AlignVCenter);
}
