/*
 * Builds a title bar over a scrolling grid with one card per entry, and turns the index of a
 * tapped card back into its entry. The card texts follow the order of m_liste, which stays
 * unchanged after construction, so one index serves both.
 */
#include "kartlistesipage.h"

#include "classes/qevalan.h"
#include "ui/qwkartizgarasi.h"
#include "ui/qwmodalroute.h"
#include "ui/qwui.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

KartListesiPage::KartListesiPage(const QString &baslik, const Json &liste, int kartYuksekligi, int satirSayisi,
                                 QWidget *parent)
    : QWidget(parent), m_liste(liste.is_array() ? liste : Json::array())
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF5, 0xF5, 0xF5));
    setPalette(pal);
    setMinimumSize(360, 240);

    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->setSpacing(0);
    dis->addWidget(QwUI::baslikCubugu(baslik));

    QStringList metinler;
    // An entry without DEFINITION_ still adds its text, otherwise the later cards would point to
    // the wrong entries.
    for (const Json &giris : m_liste)
        metinler << QevAlan::duzMetin(giris, "DEFINITION_");
    m_izgara = new QwKartIzgarasi(metinler, kartYuksekligi, satirSayisi, [this](int i) { sec(i); });
    auto *kaydirma = new QScrollArea;
    kaydirma->setObjectName(QStringLiteral("kartlar"));
    kaydirma->setFrameShape(QFrame::NoFrame);
    kaydirma->setWidgetResizable(true);
    kaydirma->setWidget(m_izgara);
    dis->addWidget(kaydirma, 1);
}

void KartListesiPage::sec(int i)
{
    if (i < 0 || i >= int(m_liste.size()))
        return;
    // Outside a modal route there is nothing to close, and the tap has no effect.
    if (QwModalRoute *r = QwModalRoute::of(this))
        r->kapat(m_liste[size_t(i)]);
}
