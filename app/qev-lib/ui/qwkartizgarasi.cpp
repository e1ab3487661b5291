/*
 * Lays out one tappable card per text in a grid, row by row, and reports a tap by the index of its
 * text. The constructor builds everything once; m_kartlar keeps the cards in list order, so
 * metin() can find a label by the same index that the callback receives.
 */
#include "qwkartizgarasi.h"

#include "qwdokunmaalani.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

// At least one column is kept, since m_sutun is a divisor below.
QwKartIzgarasi::QwKartIzgarasi(const QStringList &metinler, int kartYuksekligi, int satirSayisi,
                               std::function<void(int)> onTap, int sutunSayisi, QWidget *parent)
    : QWidget(parent), m_sutun(qMax(1, sutunSayisi))
{
    auto *izgara = new QGridLayout(this);
    izgara->setContentsMargins(8, 8, 8, 8);
    izgara->setSpacing(8);
    for (int i = 0; i < metinler.size(); ++i) {
        // Each card holds its own copy of the callback and its index, so neither depends on the
        // constructor's arguments living on. An empty callback makes a tap do nothing.
        auto *kart = new QwDokunmaAlani([onTap, i] {
            if (onTap)
                onTap(i);
        });
        kart->setObjectName(QStringLiteral("kart%1").arg(i));
        kart->setFixedHeight(kartYuksekligi);
        // The selector names this card, which keeps the border and background off the label inside
        // it.
        kart->setStyleSheet(QStringLiteral("QFrame#%1{background:white;border:1px solid #e0e0e0;border-radius:8px;}")
                                .arg(kart->objectName()));
        auto *d = new QVBoxLayout(kart);
        d->setContentsMargins(6, 6, 6, 6);
        auto *l = new QLabel(metinler[i]);
        l->setObjectName(QStringLiteral("kartMetni"));
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        // The height limit is measured with this bold font, the one the label really uses: 2 lines
        // at a spacing of 16 give 32 pixels.
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        // Lines beyond the limit are cut off.
        l->setMaximumHeight(QFontMetrics(f).lineSpacing() * qMax(1, satirSayisi));
        d->addWidget(l, 0, Qt::AlignCenter);
        // With three columns, index 4 lands in row 1, column 1.
        izgara->addWidget(kart, i / m_sutun, i % m_sutun);
        m_kartlar << kart;
    }
    for (int c = 0; c < m_sutun; ++c)
        izgara->setColumnStretch(c, 1);
    // The row after the last card takes the spare height, so the cards stay at the top. Seven
    // cards in three columns fill rows 0 to 2 and row 3 stretches; with no cards it is row 0.
    izgara->setRowStretch(int((metinler.size() + m_sutun - 1) / m_sutun), 1);
}

// Gives null for an index outside the list.
QLabel *QwKartIzgarasi::metin(int i) const
{
    if (i < 0 || i >= m_kartlar.size())
        return nullptr;
    return m_kartlar[i]->findChild<QLabel *>(QStringLiteral("kartMetni"));
}
