/*
 * Asks for a quantity in a single text field and returns it as a number through the modal route.
 * Each change of the field is copied into m_metin, and miktar parses that string when the check
 * mark is pressed, so the result never depends on reading the widget.
 */
#include "perakendeterazimiktarpage.h"

#include "classes/ortak.h"
#include "classes/qevjson.h"
#include "classes/static.h"
#include "ui/qwmodalroute.h"
#include "ui/qwtextformfield.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

PerakendeTeraziMiktarPage::PerakendeTeraziMiktarPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PerakendeTeraziMiktarPage"));
    auto *duzen = new QVBoxLayout(this);
    auto *cubuk = new QHBoxLayout;
    auto *baslik = new QLabel(QStringLiteral("Terazili Ürün Miktarı"));
    baslik->setObjectName(QStringLiteral("baslik"));
    QFont f = baslik->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    baslik->setFont(f);
    m_onay = new QToolButton;
    m_onay->setObjectName(QStringLiteral("onay"));
    m_onay->setText(QStringLiteral("✓"));
    m_onay->setAutoRaise(true);
    cubuk->addWidget(baslik, 1);
    cubuk->addWidget(m_onay);
    duzen->addLayout(cubuk);

    auto *ikon = new QLabel(QStringLiteral("123"));
    QwTextFormField::Secenekler s;
    s.prefixIcon = ikon;
    // m_metin gives the field its starting text and then receives each change through the
    // callback, so confirming an untouched field uses the initial "1".
    m_alan = new QwTextFormField(m_metin, new QLabel(QStringLiteral("Lütfen Miktar Giriniz.")),
                                 [this](const QString &t) { m_metin = t; }, s);
    m_alan->setObjectName(QStringLiteral("miktar"));
    duzen->addWidget(m_alan);
    duzen->addStretch(1);
    setMinimumWidth(360);
    connect(m_onay, &QToolButton::clicked, this, &PerakendeTeraziMiktarPage::onayla);
}

double PerakendeTeraziMiktarPage::miktar() const { return Ortak::inputFormatMoney(m_metin); }

void PerakendeTeraziMiktarPage::onayla()
{
    // The modal gets the parsed number, not the text; outside a modal route the press has no
    // effect.
    if (QwModalRoute *r = QwModalRoute::of(this))
        r->kapat(Json(miktar()));
}
