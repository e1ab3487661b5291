#pragma once
// What the warehouse picks for one distribution order ("UrunToplamaPage"): 150 ms after
// opening the order picker (a tap outside does not close it; nothing chosen keeps the
// order -1), then the order's distribution lines summed per item name, salesman and
// warehouse, in the order the groups first appear (summed while the reply is decoded, on
// its worker). The key is the three texts apart, not joined: ("AB", "C") and ("A", "BC")
// stay two rows. A missing quantity adds 0; a whole number adds as a real. Rows cannot be
// tapped.
#include "dagitimlistesayfasi.h"

class UrunToplamaPage : public DagitimListeSayfasi
{
    Q_OBJECT
public:
    explicit UrunToplamaPage(QWidget *parent = nullptr);

    QCoro::Task<void> dagitimEmriSec();
    QCoro::Task<void> raporGetir() { return listeyiGetir(); }
    const Json &emir() const { return m_emir; }

    // The reading of a reply of distribution lines into the picking rows: the lines are
    // summed in the decode's own walk, and only the picking rows are stored.
    static DagitimBack::Okuma toplamaOkumasi();

Q_SIGNALS:
    void emirSecildi();

protected:
    Json formAlanlari() const override;

private:
    Json m_emir;
};
