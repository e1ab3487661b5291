#pragma once
// Every item's status (POST /Raporlar/MalzemeDurumRaporu {aranan}, its own client, no
// overlay): stock, cost, reserved and ordered quantities, sales, purchases and the
// inventory value, with the inventory total in the footer. Only a reply of result code 1
// replaces the rows and the total. A tapped row opens its item's stock movements.
#include "pages/raporlar/raporlar.back/raporcercevesi.h"

#include <memory>

class QevHttp;
class QevSatirDeposu;
class QLabel;
class QwAdvancedTable;

class RaporMalzemeDurumPage : public RaporCercevesi
{
    Q_OBJECT
public:
    explicit RaporMalzemeDurumPage(QWidget *parent = nullptr);
    ~RaporMalzemeDurumPage() override;

    QCoro::Task<void> raporGetir();
    // Opens the movement report of the row's MALZEME_KODU.
    QCoro::Task<void> satirSecildi(Json satir);

    double toplam() const { return m_toplam; }
    QLabel *toplamEtiketi() const { return m_toplamEtiketi; }
    std::shared_ptr<const QevSatirDeposu> satirlar() const { return m_satirlar; }
    QwAdvancedTable *tablo() const { return m_tablo; }

private:
    std::shared_ptr<QevHttp> m_http;
    std::shared_ptr<const QevSatirDeposu> m_satirlar;
    double m_toplam = 0;
    QLabel *m_toplamEtiketi = nullptr;
    QwAdvancedTable *m_tablo = nullptr;
};
