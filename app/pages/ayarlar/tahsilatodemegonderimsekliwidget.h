#pragma once
// Whether each kind of collection and payment reaches the ERP as a proposal (0) or as a
// real transaction (1): six drop-downs over the system setting
// `TAHSILAT_ODEME_GONDERIM_SEKLI`, which the collection save copies into the new record's
// `STATUS`. Opened by the system settings tab in a modal dialog; each choice is written
// into the map at once, so the check button (or a tap outside) only closes it.
#include "classes/qevjson.h"

#include <QWidget>
#include <vector>

class QToolButton;
class QwDropdownButtonFormField;

class TahsilatOdemeGonderimSekliWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TahsilatOdemeGonderimSekliWidget(QWidget *parent = nullptr);

    struct Satir
    {
        const char *anahtar;
        QString etiket;
        const char *ikon;
        bool odeme; // a payment row: its icon is red
    };
    // The rows in display order.
    static std::vector<Satir> satirlar();
    // The two choices, 0 "Öneri" then 1 "Gerçek", each {ADI, ID}.
    static Json secenekler();

    QwDropdownButtonFormField *alan(const char *anahtar) const;
    QToolButton *onayButonu() const { return m_onay; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    Json m_secenekler;
    QToolButton *m_onay = nullptr;
};
