#pragma once
// The distribution routes ("DagitimRotasiPage"): code and description of each, read from
// the server with the search text. "+" opens a new route in the editor. A row closes the
// picker with it (`tekliSecim`, the route picker of the distribution-order editor); in
// `standart` it opens the action menu titled with the route's description: "Detaylar"
// (the route's neighbourhoods) above "Düzenle" (the editor, then the list again).
#include "dagitimlistesayfasi.h"

class DagitimRotasiPage : public DagitimListeSayfasi
{
    Q_OBJECT
public:
    explicit DagitimRotasiPage(EnmSayfaTip sayfaTuru = EnmSayfaTip::standart, QWidget *parent = nullptr);
    static DagitimRotasiPage *argumanlardan(const Json &a);

    QCoro::Task<void> rotaListesiGetir() { return listeyiGetir(); }
    QCoro::Task<void> rotaYonetimModal(std::optional<Json> rota);
    QCoro::Task<void> islemMenu(Json rota);

protected:
    void satiraDokun(const Json &satir) override;
    void ekleDokun() override;
};
