/*
 * Builds a one-field password form in which the button and the Enter key both lead to onayla,
 * which closes the surrounding modal with the typed text.
 */
#include "perakendesifrepage.h"

#include "classes/qevjson.h"
#include "classes/static.h"
#include "ui/qwmodalroute.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PerakendeSifrePage::PerakendeSifrePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PerakendeSifrePage"));
    auto *duzen = new QVBoxLayout(this);
    auto *baslik = new QLabel(QStringLiteral("Lütfen şifre giriniz."));
    baslik->setObjectName(QStringLiteral("baslik"));
    QFont f = baslik->font();
    f.setBold(true);
    baslik->setFont(f);
    m_alan = new QLineEdit;
    m_alan->setObjectName(QStringLiteral("sifre"));
    m_alan->setEchoMode(QLineEdit::Password);
    // QLineEdit cuts typed or pasted text at this length, so onayla needs no length check.
    m_alan->setMaxLength(enUzun);
    m_tamam = new QPushButton(Static::getLangData("tamam"));
    m_tamam->setObjectName(QStringLiteral("tamam"));
    duzen->addWidget(baslik);
    duzen->addWidget(m_alan);
    duzen->addWidget(m_tamam);
    connect(m_tamam, &QPushButton::clicked, this, &PerakendeSifrePage::onayla);
    connect(m_alan, &QLineEdit::returnPressed, this, &PerakendeSifrePage::onayla);
    setMinimumWidth(320);
}

void PerakendeSifrePage::onayla()
{
    // Without a modal route around the page the call does nothing. An empty field still closes it,
    // with an empty string as the result.
    if (QwModalRoute *r = QwModalRoute::of(this))
        r->kapat(Json(toStd(m_alan->text())));
}
