#pragma once
// The bank-account picker ("banka_hesap_listesi"): the given accounts as cards 80 high,
// the DEFINITION_ (empty when missing) on at most two lines. A tap closes it with the
// account.
#include "kartlistesipage.h"
#include "models/m_bank_acc.h"

#include <optional>
#include <qcorotask.h>
#include <vector>

class BankaHesapListesiPage : public KartListesiPage
{
    Q_OBJECT
public:
    explicit BankaHesapListesiPage(const std::vector<M_BANK_ACC> &hesaplar, QWidget *parent = nullptr);

    static constexpr int kartYuksekligi = 80;
    static constexpr int satirSayisi = 2;

    // Shows the picker in a modal over the context's page: the tapped account, or none
    // when it was closed without a choice.
    static QCoro::Task<std::optional<M_BANK_ACC>> sec(QObject *context, std::vector<M_BANK_ACC> hesaplar);

private:
    static Json listesi(const std::vector<M_BANK_ACC> &hesaplar);
};
