/*
 * Fills one Json record from two text fields and hands it back when the check is pressed. The
 * record exists with both keys before the fields are built, so the result has both even if nothing
 * was typed. The field callbacks write into it as the text changes, and the check passes on what
 * it holds at that moment.
 */
#include "ayarvantelvideoyonetimpage.h"

#include "ayarlistesi.h"
#include "classes/qevalan.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwtextformfield.h"
#include "ui/qwui.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AyarVantelVideoYonetimPage::AyarVantelVideoYonetimPage(QWidget *parent)
    : QWidget(parent), m_kayit(Json{{"frameUrl", ""}, {"siraNumarasi", 0}})
{
    setObjectName(QStringLiteral("AyarVantelVideoYonetimPage"));
    setMinimumSize(420, 260);
    setAutoFillBackground(true);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    v->addWidget(QwUI::baslikCubugu(QStringLiteral("Video")));
    auto *govde = new QVBoxLayout;
    govde->setContentsMargins(16, 8, 16, 16);
    govde->setSpacing(12);
    m_adres = new QwTextFormField(QString(), new QLabel(QStringLiteral("Frame Url")),
                                  [this](const QString &t) { m_kayit["frameUrl"] = toStd(t); });
    m_adres->setObjectName(QStringLiteral("frameUrl"));
    govde->addWidget(m_adres);
    // A text that is no whole number ("12a", "") keeps the number as it was.
    m_sira = new QwTextFormField(QString::number(0), new QLabel(QString::fromUtf8("Sıra Numarası")),
                                 [this](const QString &t) {
                                     // Blanks around the text are cut before it is read, so " 7 "
                                     // counts as 7.
                                     if (const auto n = QevAlan::tamSayiMetinDahil(Json(toStd(t.trimmed()))))
                                         m_kayit["siraNumarasi"] = *n;
                                 });
    m_sira->setObjectName(QStringLiteral("siraNumarasi"));
    govde->addWidget(m_sira);
    govde->addStretch(1);
    v->addLayout(govde, 1);

    m_onay = AyarListesi::yuzenOnay(this, QStringLiteral("onayButonu"), QStringLiteral("Tamam"));
    connect(m_onay, &QPushButton::clicked, this, [this] { qwSayfayiKapat(this, m_kayit); });
}

void AyarVantelVideoYonetimPage::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The check lies in no layout, so it is placed again on each resize, 16 pixels from the right
    // and bottom edges: a 56 wide button on a 420 wide page starts at 348.
    m_onay->move(width() - m_onay->width() - 16, height() - m_onay->height() - 16);
    m_onay->raise();
}
