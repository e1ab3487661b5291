/*
 * Puts a title bar with the row's NAME over a scroll area holding the history widget, which starts
 * its own load when constructed, so the page sends nothing itself.
 */
#include "gecmissayimlistesipage.h"

#include "classes/qevalan.h"
#include "gecmissayimlistesiwidget.h"
#include "ui/qwui.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

GecmisSayimListesiPage::GecmisSayimListesiPage(Json satir, QWidget *parent) : QWidget(parent), m_satir(std::move(satir))
{
    setObjectName(QStringLiteral("GecmisSayimListesiPage"));
    setMinimumSize(420, 360);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(QwUI::baslikCubugu(QevAlan::duzMetin(m_satir, "NAME")));
    auto *alan = new QScrollArea;
    alan->setFrameShape(QFrame::NoFrame);
    alan->setWidgetResizable(true);
    // A row whose STOCKREF cannot be read still opens the page, asking for the history of item -1.
    m_liste = new GecmisSayimListesiWidget(QevAlan::tamKismiMetinDahil(m_satir, "STOCKREF").value_or(-1));
    alan->setWidget(m_liste);
    v->addWidget(alan, 1);
}

GecmisSayimListesiPage *GecmisSayimListesiPage::argumanlardan(const Json &a)
{
    return new GecmisSayimListesiPage(QevAlan::deger(a, "satir"));
}
