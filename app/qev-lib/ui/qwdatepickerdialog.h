#pragma once
// The calendar date picker: today chosen at the start, no day before 1 January 2015 or
// after 1 January 2101 (or the day, first and last day given), a header, "sec" and
// "iptal", in Turkish. A text-entry mode (its hint left
// empty) takes a typed day in the form dd.MM.yyyy. It yields the chosen day as
// "yyyy-MM-dd", or null when cancelled.
#include "qwmodalroute.h"

#include <QDate>

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

class QwDatePickerDialog : public QwModalRoute
{
    Q_OBJECT
public:
    explicit QwDatePickerDialog(QWidget *parent = nullptr);
    QwDatePickerDialog(QDate initial, QDate first, QDate last, QWidget *parent = nullptr);

    static QDate ilkTarih() { return {2015, 1, 1}; }
    static QDate sonTarih() { return {2101, 1, 1}; }

    QCalendarWidget *calendar() const { return m_takvim; }
    QLineEdit *textEntry() const { return m_metin; }
    QToolButton *modeButton() const { return m_kip; }
    QPushButton *selectButton() const { return m_sec; }
    QPushButton *cancelButton() const { return m_iptal; }
    QLabel *headerLabel() const { return m_baslik; }

    // The day the dialog would yield now, invalid when the typed text is no day in range.
    QDate secilen() const;

private:
    QDate m_ilk;
    QDate m_son;
    QLabel *m_baslik;
    QStackedWidget *m_yigin;
    QCalendarWidget *m_takvim;
    QLineEdit *m_metin;
    QToolButton *m_kip;
    QPushButton *m_sec;
    QPushButton *m_iptal;
};
