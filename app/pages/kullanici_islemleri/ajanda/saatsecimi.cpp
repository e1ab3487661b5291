/*
 * Stacks a time field above a row of two buttons; a click on either queues the page's close, with
 * an empty Json for cancel or the chosen hour and minute as integers.
 */
#include "saatsecimi.h"

#include "classes/qevjson.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

SaatSecimi::SaatSecimi(QTime baslangic, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SaatSecimi"));
    setMinimumWidth(260);
    auto *v = QwUI::beyazSayfa(this);
    v->setContentsMargins(16, 16, 16, 12);
    v->setSpacing(12);
    m_saat = new QTimeEdit(baslangic);
    m_saat->setObjectName(QStringLiteral("saat"));
    // The format has no seconds section, so seconds in the starting time are neither shown nor
    // returned: 09:05:42 appears as 09:05 and confirms as saat 9, dakika 5.
    m_saat->setDisplayFormat(QStringLiteral("HH:mm"));
    v->addWidget(m_saat);
    auto *h = new QHBoxLayout;
    // The stretch comes first so that it takes the spare width and keeps both buttons at the
    // trailing edge.
    h->addStretch(1);
    m_iptal = new QPushButton(QStringLiteral("İptal Et"));
    m_iptal->setObjectName(QStringLiteral("iptalButonu"));
    m_iptal->setFlat(true);
    m_onayla = new QPushButton(QStringLiteral("Onayla"));
    m_onayla->setObjectName(QStringLiteral("onaylaButonu"));
    m_onayla->setFlat(true);
    h->addWidget(m_iptal);
    h->addWidget(m_onayla);
    v->addLayout(h);
    // Closed on the next turn of the event loop, not inside the button's own click.
    connect(m_iptal, &QPushButton::clicked, this,
            [this] { QMetaObject::invokeMethod(this, [this] { qwSayfayiKapat(this, Json()); }, Qt::QueuedConnection); });
    connect(m_onayla, &QPushButton::clicked, this, [this] {
        // Read at the click and captured by value, so the queued close returns the time that was
        // confirmed.
        const QTime t = m_saat->time();
        QMetaObject::invokeMethod(
            this, [this, t] { qwSayfayiKapat(this, Json{{"saat", t.hour()}, {"dakika", t.minute()}}); },
            Qt::QueuedConnection);
    });
}
