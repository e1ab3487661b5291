/*
 * Builds a panel whose buttons all end in kapat, which finds the modal route around the panel and
 * closes it with the chosen number, so the caller awaiting the dialog receives it.
 */
#include "serilotsecimpaneli.h"

#include "classes/static.h"
#include "ui/qwmodalroute.h"
#include "ui/qwsecimsatiri.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SeriLotSecimPaneli::SeriLotSecimPaneli(const QString &baslik, const QString &mesaj,
                                       std::vector<SeriLotSayimBack::Secenek> secenekler, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("SeriLotSecimPaneli"));
    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    QwListePaneli p = qwListePaneli(baslik, QStringLiteral("secimPaneli"));
    dis->addWidget(p.panel);
    auto *m = new QLabel(mesaj);
    m->setObjectName(QStringLiteral("mesaj"));
    m->setWordWrap(true);
    p.satirlar->addWidget(m);
    for (const SeriLotSayimBack::Secenek &s : secenekler) {
        auto *b = new QPushButton(s.metin);
        b->setObjectName(QStringLiteral("secenek%1").arg(s.deger));
        // Copied so that the lambda holds the number itself; the list of choices is gone once the
        // constructor returns.
        const int deger = s.deger;
        connect(b, &QPushButton::clicked, this, [this, deger] { kapat(deger); });
        p.satirlar->addWidget(b);
        m_dugmeler << b;
    }
    p.satirlar->addStretch(1);
    m_tamam = p.tamam;
    connect(m_tamam, &QPushButton::clicked, this, [this] { kapat(0); });
}

void SeriLotSecimPaneli::kapat(int deger)
{
    // Outside a modal route nothing happens. Inside one, 2 closes with 2, while 0 closes with
    // null.
    if (QwModalRoute *r = QwModalRoute::of(this))
        r->kapat(deger > 0 ? Json(deger) : Json());
}
