#pragma once
// The inventory per item and warehouse (POST /Raporlar/MalzemeEnvanterRaporu {aranan,
// depoNR}, its own client, no overlay): stock, average cost and value, last purchase price
// and value, with the purchase value's total in the footer. The search bar and the filters'
// check mark ask; choosing a warehouse alone asks nothing. Only a reply of result code 1
// replaces the rows and the total and then reads the warehouses again, so before it the
// filters offer only "Tümü".
#include "pages/raporlar/raporlar.back/raporcercevesi.h"

#include <memory>

class QevHttp;
class QevSatirDeposu;
class QLabel;
class QwAdvancedTable;
class QwDropdownButtonFormField;

class RaporMalzemeEnvanterPage : public RaporCercevesi
{
    Q_OBJECT
public:
    explicit RaporMalzemeEnvanterPage(QWidget *parent = nullptr);
    ~RaporMalzemeEnvanterPage() override;

    QCoro::Task<void> raporGetir();
    void depolariGetir();
    // The sum of the rows' SATINALMA_TUTAR (missing counts as 0).
    double getToplamTutar() const { return m_toplam; }
    // The warehouse of the list whose NR reads as `nr`.
    void depoSec(const QString &nr);

    const Json &depo() const { return m_depo; }
    const Json &depolar() const { return m_depolar; }
    std::shared_ptr<const QevSatirDeposu> satirlar() const { return m_satirlar; }
    QwAdvancedTable *tablo() const { return m_tablo; }
    QLabel *toplamEtiketi() const { return m_toplamEtiketi; }
    QwDropdownButtonFormField *depoAlani() const { return m_depoAlani; }

private:
    void depoAlaniniKur();

    std::shared_ptr<QevHttp> m_http;
    std::shared_ptr<const QevSatirDeposu> m_satirlar;
    Json m_depolar = Json::array();
    Json m_depo;
    double m_toplam = 0;
    QwAdvancedTable *m_tablo = nullptr;
    QLabel *m_toplamEtiketi = nullptr;
    QwDropdownButtonFormField *m_depoAlani = nullptr;
};
