#pragma once
// The totals of the expense invoices' service lines (POST /Raporlar/MalzemeHareketRaporlari,
// transaction code 4, line type 4) per service code, asked once when the screen opens.
#include "pages/raporlar/raporlar.back/raporcercevesi.h"
#include "pages/raporlar/raporlar.back/raporlarback.h"

#include <memory>

class QevSatirDeposu;
class QwAdvancedTable;

class HizmetGelirGiderPage : public RaporCercevesi
{
    Q_OBJECT
public:
    explicit HizmetGelirGiderPage(QWidget *parent = nullptr);
    ~HizmetGelirGiderPage() override;

    QCoro::Task<void> raporGetir();

    std::shared_ptr<const QevSatirDeposu> satirlar() const { return m_satirlar; }
    QwAdvancedTable *tablo() const { return m_tablo; }

private:
    std::unique_ptr<RaporlarBack> m_back;
    std::shared_ptr<const QevSatirDeposu> m_satirlar;
    QwAdvancedTable *m_tablo = nullptr;
};
