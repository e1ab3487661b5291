#pragma once
// The ERP's vehicle cards ("AracTanimiPage"): code, plate, description and the two
// drivers of each, read from the server with the search text. "+" opens a new card in the
// editor; a row opens its card (`standart`) or, as the vehicle picker of the route and
// distribution-order editors (`tekliSecim`), closes the page with the row as the server
// sent it. The list is asked for again whenever the editor closes.
#include "dagitimlistesayfasi.h"

class AracTanimiPage : public DagitimListeSayfasi
{
    Q_OBJECT
public:
    explicit AracTanimiPage(EnmSayfaTip sayfaTuru = EnmSayfaTip::standart, QWidget *parent = nullptr);
    // From {"sayfaTuru": "standart" | "tekliSecim"}.
    static AracTanimiPage *argumanlardan(const Json &a);

    QCoro::Task<void> araclariGetir() { return listeyiGetir(); }
    // The editor for the row (none: a new vehicle) in a modal, then the list again.
    QCoro::Task<void> aracYonetimModal(std::optional<Json> arac);

protected:
    void satiraDokun(const Json &satir) override;
    void ekleDokun() override;
};

// The page type named in the arguments ("tekliSecim", "cokluSecim"; else `standart`).
EnmSayfaTip dagitimSayfaTuru(const Json &a);
