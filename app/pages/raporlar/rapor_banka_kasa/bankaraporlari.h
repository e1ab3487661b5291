#pragma once
// The bank reports: kind 1 the balance of each bank account (POST
// /Raporlar/BankaDurumRaporu), kind 2 the bank movements of a period (POST
// /Raporlar/BankaHareketRaporu), optionally of one bank chosen in the filter panel
// "Filtre", whose check mark loads and closes the panel at once. Enter in the search field
// loads; a change in the panel alone sends nothing.
#include "pages/raporlar/raporlar.back/raporcercevesi.h"
#include "pages/raporlar/raporlar.back/raporlarback.h"

#include <QDateTime>
#include <functional>
#include <memory>

class QevSatirDeposu;
class QwAdvancedTable;
class QwListTileSecim;

class BankaRaporlari : public RaporCercevesi
{
    Q_OBJECT
public:
    using Saat = std::function<QDateTime()>;
    explicit BankaRaporlari(int tur = 1, Saat saat = {}, QWidget *parent = nullptr);
    ~BankaRaporlari() override;
    // From {"tur"}.
    static BankaRaporlari *argumanlardan(const Json &argumanlar);

    QCoro::Task<void> getBankaRaporu();
    // The bank choice over the local banks (M_BANK): the chosen row, or none when the
    // answer matches no row (a dismissed dialog answers -2).
    QCoro::Task<void> bankaSecModal();
    void bankaTemizle();

    int tur() const { return m_tur; }
    const Json &seciliBanka() const { return m_banka; }
    QDateTime baslangic() const { return m_bas; }
    QDateTime bitis() const { return m_bit; }
    std::shared_ptr<const QevSatirDeposu> satirlar() const { return m_satirlar; }
    QwAdvancedTable *tablo() const { return m_tablo; }
    QwListTileSecim *bankaSatiri() const { return m_bankaSatiri; }

private:
    int m_tur;
    std::unique_ptr<RaporlarBack> m_back;
    QDateTime m_bas, m_bit;
    Json m_banka;
    std::shared_ptr<const QevSatirDeposu> m_satirlar;
    QwAdvancedTable *m_tablo = nullptr;
    QwListTileSecim *m_bankaSatiri = nullptr;
};
