#pragma once
// What each customer is to receive ("MusteriDagilimiPage"): the server's distribution
// lines of every order (order reference -1) with the search text, grouped by customer.
// Rows cannot be tapped.
#include "dagitimlistesayfasi.h"

class MusteriDagilimiPage : public DagitimListeSayfasi
{
    Q_OBJECT
public:
    explicit MusteriDagilimiPage(QWidget *parent = nullptr);

    QCoro::Task<void> musteriDagilimiGetir() { return listeyiGetir(); }

protected:
    Json formAlanlari() const override;
};
