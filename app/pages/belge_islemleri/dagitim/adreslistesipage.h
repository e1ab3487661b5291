#pragma once
// The neighbourhoods ("Adres Listesi"), read from the server with the search text and the
// page's neighbourhood references ("[]" when none were given: every neighbourhood). Inside
// the route-detail page it shows the route's neighbourhoods with its "+"; as the picker
// (`tekliSecim`) a row closes the page with it. In `standart` a tap does nothing.
#include "dagitimlistesayfasi.h"

#include <functional>
#include <optional>
#include <vector>

class AdresListesiPage : public DagitimListeSayfasi
{
    Q_OBJECT
public:
    AdresListesiPage(EnmSayfaTip sayfaTuru = EnmSayfaTip::standart,
                     std::optional<std::vector<qint64>> mahalleIdleri = std::nullopt,
                     std::function<void()> ekle = {}, QWidget *parent = nullptr);
    // From {"sayfaTuru", "mahalleIdleri": a list of references}.
    static AdresListesiPage *argumanlardan(const Json &a);

    QCoro::Task<void> adresListesiGetir() { return listeyiGetir(); }
    // The JSON text of the references ("[]" when none were given).
    QString mahalleIdleriMetni() const;

protected:
    Json formAlanlari() const override;
    void ekleDokun() override;

private:
    std::optional<std::vector<qint64>> m_mahalleIdleri;
    std::function<void()> m_ekle;
};
