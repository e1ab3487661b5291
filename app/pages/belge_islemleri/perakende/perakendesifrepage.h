#pragma once
// The salesman's password question of the point of sale: "Lütfen şifre giriniz." over one
// masked line of at most 123 characters. "tamam" (or Enter) closes the modal with the
// typed text; closed any other way it yields nothing.
#include <QWidget>

class QLineEdit;
class QPushButton;

class PerakendeSifrePage : public QWidget
{
    Q_OBJECT
public:
    explicit PerakendeSifrePage(QWidget *parent = nullptr);

    static constexpr int enUzun = 123;
    QLineEdit *alan() const { return m_alan; }
    QPushButton *tamam() const { return m_tamam; }

private:
    void onayla();

    QLineEdit *m_alan = nullptr;
    QPushButton *m_tamam = nullptr;
};
