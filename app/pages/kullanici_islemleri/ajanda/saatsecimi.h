#pragma once
// The time picker of the agenda, in a modal: a time field starting on the given time,
// "İptal Et" and "Onayla". Confirmed it closes with {"saat", "dakika"}; cancelled with
// nothing.
#include <QTime>
#include <QWidget>

class QPushButton;
class QTimeEdit;

class SaatSecimi : public QWidget
{
    Q_OBJECT
public:
    explicit SaatSecimi(QTime baslangic, QWidget *parent = nullptr);
    QTimeEdit *saatAlani() const { return m_saat; }
    QPushButton *onaylaButonu() const { return m_onayla; }
    QPushButton *iptalButonu() const { return m_iptal; }

private:
    QTimeEdit *m_saat = nullptr;
    QPushButton *m_onayla = nullptr;
    QPushButton *m_iptal = nullptr;
};
