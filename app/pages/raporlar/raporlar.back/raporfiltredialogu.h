#pragma once
// The filter dialog of the cheque and cash reports: a header line (an orange filter icon,
// the centred title and a check mark in the main colour that closes the dialog), then the
// fields under it. The fields write straight into the screen's filter; there is no cancel,
// so closing the dialog either way (the check mark or a tap outside) keeps every change.
#include <QWidget>

class QLabel;
class QToolButton;
class QVBoxLayout;

class RaporFiltreDialogu : public QWidget
{
    Q_OBJECT
public:
    explicit RaporFiltreDialogu(const QString &baslik, QWidget *parent = nullptr);
    ~RaporFiltreDialogu() override;

    // The column of the fields.
    QVBoxLayout *alanlar() const { return m_alanlar; }
    QLabel *baslikEtiketi() const { return m_baslik; }
    QToolButton *onayButonu() const { return m_onay; }

    // Closes the dialog this widget stands in (nothing when it stands in none).
    void kapat();

private:
    QLabel *m_baslik = nullptr;
    QToolButton *m_onay = nullptr;
    QVBoxLayout *m_alanlar = nullptr;
};
