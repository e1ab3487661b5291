/*
 * Builds a fixed-size card around a scrolling column and fills it from a JSON array, with one
 * widget per row made by the caller's function; each later yenidenCiz replaces the whole column.
 */
#include "qwsifirlamodal.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

QwSifirlaModal::QwSifirlaModal(const Json &rows, SatirKurucu kurucu, QWidget *parent)
    : QwModalRoute(nullptr, parent), m_kurucu(std::move(kurucu))
{
    auto *kart = new QFrame;
    kart->setObjectName(QStringLiteral("QwSifirlaKart"));
    kart->setStyleSheet(QStringLiteral("QFrame#QwSifirlaKart{background:white;border-radius:8px;}"));
    kart->setFixedSize(genislik, yukseklik);
    auto *lay = new QVBoxLayout(kart);
    lay->setContentsMargins(0, 8, 0, 8);
    auto *alan = new QScrollArea;
    alan->setFrameShape(QFrame::NoFrame);
    alan->setWidgetResizable(true);
    alan->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}QScrollArea>QWidget>QWidget{background:transparent;}"));
    alan->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *liste = new QWidget;
    m_liste = new QVBoxLayout(liste);
    m_liste->setContentsMargins(0, 0, 0, 0);
    m_liste->setSpacing(0);
    alan->setWidget(liste);
    lay->addWidget(alan);
    setPanel(kart);
    setBarrierDismissible(false);
    yenidenCiz(rows);
}

void QwSifirlaModal::yenidenCiz(const Json &rows)
{
    // The old lines are deleted once the event loop runs again; the loop below deletes just the
    // layout items, which do not own the widgets, and with them the stretch that ended the
    // previous draw.
    for (QWidget *w : m_satirlar)
        w->deleteLater();
    m_satirlar.clear();
    while (m_liste->count() > 0)
        delete m_liste->takeAt(0);
    if (rows.is_array() && m_kurucu) {
        for (const Json &r : rows) {
            // A missing ADI gives an empty name, a missing TAMAMLANDI counts as 0.
            const QString adi = QString::fromStdString(r.value("ADI", std::string()));
            const int tamam = r.value("TAMAMLANDI", 0);
            // A null from the builder skips the row.
            if (QWidget *w = m_kurucu(adi, tamam)) {
                m_liste->addWidget(w);
                m_satirlar << w;
            }
        }
    }
    // The stretch keeps a short list at the top of the card.
    m_liste->addStretch(1);
}
