/*
 * Lays out one row inside a frame: a magnifier or leading widget, a borderless input field that
 * takes the spare width, then icon buttons or a trailing widget. The constructor builds everything
 * once from its own copy of the options, and the button and Enter handlers look their callbacks up
 * in that copy when they fire. Edits bypass the bar, since the change callback goes straight to
 * the field.
 */
#include "qwsearchbar.h"

#include "classes/static.h"
#include "qwikon.h"
#include "qwinputfield.h"
#include "qwtextcontroller.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <cmath>

QIcon QwSearchBar::aramaIkonu(const QColor &renk, int boyut)
{
    QPixmap pm(boyut, boyut);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The shape is laid out on a 24-unit grid: at `boyut` 48, `s` is 2 and the pen 4.4 pixels
    // wide.
    const qreal s = boyut / 24.0;
    p.setPen(QPen(renk, 2.2 * s, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(QRectF(4 * s, 4 * s, 11 * s, 11 * s));
    // The circle has its centre at 9.5 and radius 5.5, so its lower right rim is near 13.4, where
    // the handle starts.
    p.drawLine(QPointF(13.5 * s, 13.5 * s), QPointF(20 * s, 20 * s));
    return QIcon(pm);
}

QwSearchBar::QwSearchBar(const Secenekler &secenekler, QWidget *parent) : QWidget(parent), m_secenekler(secenekler)
{
    auto *dis = new QVBoxLayout(this);
    // `bottomMargin()` reads `m_secenekler`, which the initialiser list has already filled.
    dis->setContentsMargins(0, 0, 0, bottomMargin());
    m_cerceve = new QFrame;
    m_cerceve->setObjectName(QStringLiteral("aramaCubugu"));
    if (m_secenekler.card) {
        m_cerceve->setStyleSheet(QStringLiteral("QFrame#aramaCubugu{background:white;border-radius:4px;}"));
        auto *golge = new QGraphicsDropShadowEffect(m_cerceve);
        golge->setBlurRadius(6);
        golge->setOffset(0, 1);
        golge->setColor(QColor(0, 0, 0, 60));
        m_cerceve->setGraphicsEffect(golge);
    } else {
        m_cerceve->setStyleSheet(QStringLiteral("QFrame#aramaCubugu{background:white;}"));
    }
    dis->addWidget(m_cerceve);

    auto *satir = new QHBoxLayout(m_cerceve);
    satir->setContentsMargins(4, 0, 4, 0);
    satir->setSpacing(0);
    if (m_secenekler.leading) {
        satir->addWidget(m_secenekler.leading);
    } else {
        // `m_ara` stays null when a leading widget is given, so `searchButton()` can return null.
        m_ara = new QToolButton;
        m_ara->setObjectName(QStringLiteral("ara"));
        m_ara->setAutoRaise(true);
        m_ara->setIcon(aramaIkonu(QColor(0x61, 0x61, 0x61)));
        m_ara->setToolTip(Static::getLangData("ara"));
        satir->addWidget(m_ara);
        connect(m_ara, &QToolButton::clicked, this, [this] {
            if (!m_secenekler.searchButton.value_or(false) || !m_secenekler.onSubmit)
                return;
            // The local copy keeps the function alive even if the call destroys the bar.
            const QwMetinGeriCagrisi cb = m_secenekler.onSubmit;
            cb(m_alan->text());
        });
    }

    QwInputField::Secenekler a;
    a.controller = m_secenekler.controller;
    a.onChange = m_secenekler.onChanged;
    a.onSubmit = [this](const QString &t) {
        const QwMetinGeriCagrisi cb = m_secenekler.onSubmit;
        if (cb)
            cb(t);
    };
    a.keyboardType = QwKlavyeTuru::Metin;
    a.hintText = Static::getLangData("aranacak_kelimeyi_giriniz");
    a.contentPadding = 8;
    a.border = QwInputBorder::yok();
    a.enabledBorder = QwInputBorder::yok();
    a.focusedBorder = QwInputBorder::yok();
    m_alan = new QwInputField(a);
    m_alan->setObjectName(QStringLiteral("aramaAlani"));
    satir->addWidget(m_alan, 1);

    if (!m_secenekler.iconItems.isEmpty()) {
        // Icon items win over the trailing widget, which gets no place in the row; the bar still
        // disposes of it.
        if (m_secenekler.trailing)
            m_secenekler.trailing->deleteLater();
        for (const QwSearchIconItem &o : m_secenekler.iconItems) {
            auto *b = new QToolButton;
            b->setObjectName(QStringLiteral("ikon_") + o.iconID);
            b->setAutoRaise(true);
            b->setIcon(o.iconColor ? QwIkon::renkliIkon(o.icon, 24, *o.iconColor) : o.icon);
            b->setToolTip(o.toolTip);
            b->setAccessibleName(o.toolTip);
            const QString id = o.iconID;
            connect(b, &QToolButton::clicked, this, [this, id] {
                const auto cb = m_secenekler.onIconItem;
                if (cb)
                    cb(id);
            });
            m_ikonlar.append(b);
            satir->addWidget(b);
        }
    } else if (m_secenekler.trailing) {
        m_sonrasi = m_secenekler.trailing;
        satir->addWidget(m_sonrasi);
    }
}

QWidget *QwSearchBar::textEditor() const { return m_alan->editor(); }

int QwSearchBar::bottomMargin() const
{
    // The strip ignores a given margin; a card rounds it, so 7.5 becomes 8.
    if (!m_secenekler.card)
        return 0;
    return int(std::lround(m_secenekler.bottomMargin.value_or(10.0)));
}
