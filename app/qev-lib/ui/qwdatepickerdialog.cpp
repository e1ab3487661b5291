/*
 * Builds a modal panel whose stack holds two pages, a calendar and a typed line, and closes the
 * route with one chosen day. The choose button and the switch back from typing both go through
 * secilen(), which reads the page in front and refuses a day outside the range. The mode button
 * carries a valid day from one page to the other. A choice closes with an ISO string, a cancel or
 * dismissal with a null Json.
 */
#include "qwdatepickerdialog.h"

#include "classes/static.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

QwDatePickerDialog::QwDatePickerDialog(QWidget *parent)
    : QwDatePickerDialog(QDate::currentDate(), ilkTarih(), sonTarih(), parent)
{
}

QwDatePickerDialog::QwDatePickerDialog(QDate initial, QDate first, QDate last, QWidget *parent)
    : QwModalRoute(nullptr, parent), m_ilk(first), m_son(last)
{
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("QwTarihPanel"));
    panel->setStyleSheet(QStringLiteral("QFrame#QwTarihPanel{background:white;border-radius:12px;}"));
    auto *lay = new QVBoxLayout(panel);
    lay->setContentsMargins(16, 16, 16, 8);

    auto *ust = new QHBoxLayout;
    m_baslik = new QLabel(Static::getLangData("tarih_seciniz"));
    m_baslik->setObjectName(QStringLiteral("baslik"));
    ust->addWidget(m_baslik, 1);
    m_kip = new QToolButton;
    m_kip->setObjectName(QStringLiteral("kip"));
    m_kip->setText(QStringLiteral("✎"));
    m_kip->setToolTip(Static::getLangData("tarihi_yazarak_gir"));
    m_kip->setAccessibleName(m_kip->toolTip());
    m_kip->setAutoRaise(true);
    ust->addWidget(m_kip);
    lay->addLayout(ust);

    m_yigin = new QStackedWidget;
    m_takvim = new QCalendarWidget;
    m_takvim->setGridVisible(false);
    m_takvim->setFirstDayOfWeek(Qt::Monday);
    m_takvim->setLocale(QLocale(QLocale::Turkish));
    // The calendar holds its selection within this range: with 1 January 2015 as first day, an
    // initial 5 May 2014 shows as 1 January 2015.
    m_takvim->setDateRange(m_ilk, m_son);
    m_takvim->setSelectedDate(initial);
    m_metin = new QLineEdit;
    m_metin->setPlaceholderText(QString());
    m_metin->setInputMask(QString());
    auto *metinSayfa = new QWidget;
    auto *ml = new QVBoxLayout(metinSayfa);
    ml->addWidget(m_metin);
    ml->addStretch(1);
    m_yigin->addWidget(m_takvim);
    m_yigin->addWidget(metinSayfa);
    lay->addWidget(m_yigin);

    connect(m_kip, &QToolButton::clicked, this, [this] {
        // Taken before the page changes, because secilen() reads whichever page is in front. Typed
        // text that is no day in range is dropped here, and the calendar keeps the day it had.
        const bool takvimde = m_yigin->currentWidget() == m_takvim;
        if (takvimde)
            m_metin->setText(m_takvim->selectedDate().toString(QStringLiteral("dd.MM.yyyy")));
        else if (const QDate d = secilen(); d.isValid())
            m_takvim->setSelectedDate(d);
        m_yigin->setCurrentIndex(takvimde ? 1 : 0);
    });

    auto *alt = new QHBoxLayout;
    alt->addStretch(1);
    m_iptal = new QPushButton(Static::getLangData("iptal"));
    m_iptal->setObjectName(QStringLiteral("iptal"));
    m_sec = new QPushButton(Static::getLangData("sec"));
    m_sec->setObjectName(QStringLiteral("sec"));
    for (QPushButton *b : {m_iptal, m_sec}) {
        b->setFlat(true);
        alt->addWidget(b);
    }
    lay->addLayout(alt);
    connect(m_iptal, &QPushButton::clicked, this, [this] { kapat(Json()); });
    // Enter chooses, from the typed date or the calendar (which takes Enter itself and
    // reports it as its date activated, as it does a double click), Esc cancels.
    QwModalRoute::varsayilanYap(m_sec);
    connect(m_takvim, &QCalendarWidget::activated, m_sec, &QPushButton::click);
    connect(m_sec, &QPushButton::clicked, this, [this] {
        const QDate d = secilen();
        // Without a usable day the dialog stays open, with the cursor back in the typed line.
        if (!d.isValid()) {
            m_metin->setFocus();
            return;
        }
        kapat(d.toString(Qt::ISODate).toStdString());
    });
    setPanel(panel);
    setBarrierDismissible(true);
    // The same null as the cancel button gives, so a caller need only test for a string.
    setDismissValue(Json());
}

QDate QwDatePickerDialog::secilen() const
{
    QDate d;
    if (m_yigin->currentWidget() == m_takvim) {
        d = m_takvim->selectedDate();
    } else {
        // 5.3.2024 fails the two-digit form and is read by the second one.
        d = QDate::fromString(m_metin->text().trimmed(), QStringLiteral("dd.MM.yyyy"));
        if (!d.isValid())
            d = QDate::fromString(m_metin->text().trimmed(), QStringLiteral("d.M.yyyy"));
    }
    // Both ends belong to the range: a day equal to m_ilk or m_son is accepted.
    if (!d.isValid() || d < m_ilk || d > m_son)
        return {};
    return d;
}
