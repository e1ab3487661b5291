#pragma once
// The ERP's drivers ("SoforBilgileriPage"): the carrier constants (type 2) that the
// master-data download keeps, by `TITLE`; empty before any download. Rows cannot be
// tapped and nothing is added or changed here; the search field above the table does
// nothing on Enter (the table's own column search and grouping stay).
#include "dagitimlistesayfasi.h"

class SoforBilgileriPage : public DagitimListeSayfasi
{
    Q_OBJECT
public:
    explicit SoforBilgileriPage(QWidget *parent = nullptr);

    QCoro::Task<void> soforleriGetir();

protected:
    void aramaGonder() override {}
};
