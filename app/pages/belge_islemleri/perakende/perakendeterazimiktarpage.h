#pragma once
// The hand-typed quantity of a weighed item ("Terazili Ürün Miktarı"), asked when the
// scale gives no weight: one field "Lütfen Miktar Giriniz." starting at "1". The check
// mark closes the modal with the text read as typed money (comma as the decimal mark,
// the system's decimals; an empty or unreadable text is 0). Closed any other way it
// yields nothing.
#include <QString>
#include <QWidget>

class QToolButton;
class QwTextFormField;

class PerakendeTeraziMiktarPage : public QWidget
{
    Q_OBJECT
public:
    explicit PerakendeTeraziMiktarPage(QWidget *parent = nullptr);

    QwTextFormField *alan() const { return m_alan; }
    QToolButton *onayButonu() const { return m_onay; }
    const QString &metin() const { return m_metin; }
    // What the check mark closes with.
    double miktar() const;

private:
    void onayla();

    QString m_metin = QStringLiteral("1");
    QwTextFormField *m_alan = nullptr;
    QToolButton *m_onay = nullptr;
};
