/*
 * Narrows the base page's slip list to one stage at a time. Two exclusive buttons choose
 * m_segment, and a reply passes through suz, which keeps the slips whose SPECODE fits that
 * segment, before it is drawn. Changing segment loads again instead of filtering the rows at hand,
 * since the base keeps only what suz let through. A tapped slip reaches fisSayfasi, which may
 * refuse it.
 */
#include "kontrollusevkstokfisirsaliyekontrolpage.h"

#include "classes/qevalan.h"
#include "classes/qevgorev.h"
#include "kontrolluonaystokfismanuelpage.h"
#include "ui/qwekranikonu.h"
#include "ui/qwtema.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

// The true only selects the base constructor that starts no load. The load starts at the end of
// this body, once the buttons exist and suz resolves to this class; during the base constructor a
// virtual call would still reach the base version.
KontrolluSevkStokFisIrsaliyeKontrolPage::KontrolluSevkStokFisIrsaliyeKontrolPage(int mod, QWidget *parent)
    : KontrolluSevkStokFisPage(mod, QStringLiteral("KontrolluSevkStokFisPageIrsaliyeKontrol"), true, parent)
{
    setObjectName(QStringLiteral("KontrolluSevkStokFisIrsaliyeKontrolPage"));
    setBaslik((mod == 2 ? QStringLiteral("Fatura") : QStringLiteral("İrsaliye")) + QStringLiteral(" kontrol"));

    auto *serit = new QWidget;
    serit->setObjectName(QStringLiteral("segmentler"));
    auto *h = new QHBoxLayout(serit);
    h->setContentsMargins(8, 0, 8, 4);
    h->setSpacing(0);
    auto *grup = new QButtonGroup(serit);
    const QColor renk = QwTema::anaRenk();
    auto dugme = [&](int no, const char *ad, const char *ikon, const QString &metin) {
        auto *b = new QToolButton;
        b->setObjectName(QString::fromLatin1(ad));
        b->setCheckable(true);
        b->setText(metin);
        b->setIcon(QwEkranIkonu::ikon(QString::fromLatin1(ikon), renk, 20));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setFixedHeight(45);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QToolButton{border:1px solid %1;background:white;color:%1;}"
                                        "QToolButton:checked{background:%1;color:white;}")
                             .arg(renk.name()));
        grup->addButton(b, no);
        h->addWidget(b, 1);
        return b;
    };
    m_hazirlanacaklar = dugme(0, "hazirlanacaklar", "watch_later", QStringLiteral("Hazırlanacaklar"));
    m_hazirlar = dugme(1, "hazirlar", "check_circle", QStringLiteral("Hazırlar"));
    m_hazirlanacaklar->setChecked(true);
    // idClicked follows a user's click, not setChecked, so the setChecked in setSegment does not
    // call back into it.
    connect(grup, &QButtonGroup::idClicked, this, [this](int id) { setSegment(id); });
    // The title bar is item 0 and the search bar item 1 of the column, so index 2 puts the strip
    // above the rows.
    kolon()->insertWidget(2, serit);

    QevGorev::baslat(fisleriGetir());
}

KontrolluSevkStokFisIrsaliyeKontrolPage *KontrolluSevkStokFisIrsaliyeKontrolPage::argumanlardan(const Json &a)
{
    return new KontrolluSevkStokFisIrsaliyeKontrolPage(int(QevAlan::tamSayiMetinDahil(a, "mod").value_or(3)));
}

void KontrolluSevkStokFisIrsaliyeKontrolPage::setSegment(int segment)
{
    // Values other than 1 fall to 0, so setSegment(5) shows segment 0 and checks its button.
    m_segment = segment == 1 ? 1 : 0;
    segmentButonu(m_segment)->setChecked(true);
    QevGorev::baslat(fisleriGetir());
}

bool KontrolluSevkStokFisIrsaliyeKontrolPage::segmenteUyar(const Json &fis, int segment)
{
    const QString kod = QevAlan::duzMetin(fis, "SPECODE");
    if (segment == 1)
        return kod == QLatin1String("HAZIR");
    return kod.isEmpty() || kod == QLatin1String("WEB");
}

Json KontrolluSevkStokFisIrsaliyeKontrolPage::suz(const Json &gelen) const
{
    Json l = Json::array();
    for (const Json &f : gelen)
        if (segmenteUyar(f, m_segment))
            l.push_back(f);
    return l;
}

// Null is a valid answer: fisAc then shows the error dialog in place of a page.
QWidget *KontrolluSevkStokFisIrsaliyeKontrolPage::fisSayfasi(const Json &fis)
{
    // A slip that names no customer is not checked: its lines would be kept with the
    // warehouse transfer's, which its approval would empty.
    if (!KontrolluOnayStokFisManuelPage::acilabilir(fis))
        return nullptr;
    return new KontrolluOnayStokFisManuelPage(mod(), fis);
}
