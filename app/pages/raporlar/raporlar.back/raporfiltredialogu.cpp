/*
 * Lays out the filter dialog and closes it. The constructor builds the header row and an empty
 * column that the caller fills through alanlar(), and the check mark leads to kapat(), which looks
 * up the modal route around the widget.
 */
#include "raporfiltredialogu.h"

#include "classes/qevjson.h"
#include "classes/static.h"
#include "ui/qwekranikonu.h"
#include "ui/qwmodalroute.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

RaporFiltreDialogu::RaporFiltreDialogu(const QString &baslik, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RaporFiltreDialogu"));
    setMinimumWidth(320);
    setAutoFillBackground(true);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(12, 8, 12, 12);
    v->setSpacing(4);
    auto *bas = new QHBoxLayout;
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("filter"), QColor(0xFF, 0x98, 0x00), 24).pixmap(24, 24));
    bas->addWidget(ikon);
    m_baslik = new QLabel(baslik);
    m_baslik->setObjectName(QStringLiteral("filtreBasligi"));
    m_baslik->setAlignment(Qt::AlignCenter);
    m_baslik->setStyleSheet(QStringLiteral("font-weight:600;font-size:16px;"));
    // The stretch gives the title all the width between the two icons, which keeps it centred.
    bas->addWidget(m_baslik, 1);
    m_onay = QwUI::ikonDugmesi(QStringLiteral("filtreOnayButonu"), QwEkranIkonu::ikon(QStringLiteral("check"), QwTema::anaRenk(), 24),
                               Static::getLangData("tamam"));
    connect(m_onay, &QToolButton::clicked, this, &RaporFiltreDialogu::kapat);
    bas->addWidget(m_onay);
    v->addLayout(bas);
    m_alanlar = new QVBoxLayout;
    m_alanlar->setSpacing(4);
    v->addLayout(m_alanlar);
    // The trailing stretch takes the spare height, so the fields stay together under the header.
    v->addStretch(1);
}

RaporFiltreDialogu::~RaporFiltreDialogu() = default;

void RaporFiltreDialogu::kapat()
{
    // The route is looked up at closing time because the widget is built before it is shown. The
    // result is an empty Json: the choices are already in the filter, so nothing has to be handed
    // back.
    if (QwModalRoute *r = QwModalRoute::of(this))
        r->kapat(Json());
}
