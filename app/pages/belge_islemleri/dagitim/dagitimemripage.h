#pragma once
// The distribution orders ("DagitimEmriPage"): slip number, special code, date, the
// vehicle, route and warehouse references and the state ("Beklemede" for 1, else
// "Sevkedildi"), read from the server with the search text. "+" opens a new order in
// the editor in both page types. A row closes the picker with it (`tekliSecim`, the
// order picker of the delivery and picking screens); in `standart` it opens the action
// menu titled with the slip number: "Detaylar" (the order's dispatch notes) above
// "Düzenle" (the editor, then the list again).
#include "dagitimlistesayfasi.h"

class DagitimEmriPage : public DagitimListeSayfasi
{
    Q_OBJECT
public:
    explicit DagitimEmriPage(EnmSayfaTip sayfaTuru = EnmSayfaTip::standart, QWidget *parent = nullptr);
    static DagitimEmriPage *argumanlardan(const Json &a);

    // "Beklemede" for the state 1, else (also without one) "Sevkedildi".
    static QString durumMetni(const Json &satir);

    QCoro::Task<void> dagitimEmirleriGetir() { return listeyiGetir(); }
    QCoro::Task<void> dagitimEmriYonetimModal(std::optional<Json> emir);
    QCoro::Task<void> islemMenu(Json emir);
    void detaylarSayfasi(const Json &emir);

protected:
    void satiraDokun(const Json &satir) override;
    void ekleDokun() override;
};
