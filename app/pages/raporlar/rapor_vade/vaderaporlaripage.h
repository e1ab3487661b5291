#pragma once
// The maturity report, from POST /Raporlar/VadeRaporu: one row per customer with the debit
// and credit balances split into what is overdue and what is not yet due, the oldest
// debt, the average due date and the days to it, and a totals row "Toplamlar" last. Only
// the search text (enter) changes the request. In notice mode a tapped row goes to its
// customer as an SMS.
#include "pages/raporlar/raporlar.back/raporcercevesi.h"
#include "pages/raporlar/raporlar.back/raporlarback.h"

#include <QDateTime>
#include <functional>
#include <memory>

class QevSatirDeposu;
class QwAdvancedTable;

class VadeRaporlariPage : public RaporCercevesi
{
    Q_OBJECT
public:
    using Saat = std::function<QDateTime()>;
    explicit VadeRaporlariPage(bool bildirimModu = false, Saat saat = {}, QWidget *parent = nullptr);
    ~VadeRaporlariPage() override;
    // From {"bildirimModu"}.
    static VadeRaporlariPage *argumanlardan(const Json &argumanlar);

    static Json formu(const QString &aranan);
    QCoro::Task<void> vadeRaporuGetir();
    QCoro::Task<void> bildirimGonder(Json satir);

    std::shared_ptr<const QevSatirDeposu> satirlar() const { return m_satirlar; }
    QwAdvancedTable *tablo() const { return m_tablo; }

private:
    bool m_bildirimModu;
    Saat m_saat;
    std::unique_ptr<RaporlarBack> m_back;
    std::shared_ptr<const QevSatirDeposu> m_satirlar;
    QwAdvancedTable *m_tablo = nullptr;
};
