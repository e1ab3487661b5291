#pragma once
// The sales analysis (POST /Raporlar/SatisAnalizRaporu {aranan}): every movement line with
// quantity, price, VAT and profit. Enter and the magnifier load; only a reply of result
// code 1 replaces the rows.
#include "pages/raporlar/raporlar.back/raporcercevesi.h"

#include <memory>

class QevHttp;
class QevSatirDeposu;
class QwAdvancedTable;

class RaporSatisAnalizPage : public RaporCercevesi
{
    Q_OBJECT
public:
    explicit RaporSatisAnalizPage(QWidget *parent = nullptr);
    ~RaporSatisAnalizPage() override;

    QCoro::Task<void> raporGetir();

    std::shared_ptr<const QevSatirDeposu> satirlar() const { return m_satirlar; }
    QwAdvancedTable *tablo() const { return m_tablo; }

private:
    std::shared_ptr<QevHttp> m_http;
    std::shared_ptr<const QevSatirDeposu> m_satirlar;
    QwAdvancedTable *m_tablo = nullptr;
};
