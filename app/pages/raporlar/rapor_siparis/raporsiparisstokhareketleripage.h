#pragma once
// The order movements per item of one salesman (POST /Raporlar/SiparisHareketRaporu
// {aranan, salesmanRef}, its own client, no overlay): the order lines grouped by item code,
// their ordered, shipped and pending quantities summed. Asked at opening and from the
// search bar; only a reply of result code 1 replaces the rows.
#include "pages/raporlar/raporlar.back/raporcercevesi.h"

#include <memory>

class QevHttp;
class QevSatirDeposu;
class QwAdvancedTable;

class RaporSiparisStokHareketleriPage : public RaporCercevesi
{
    Q_OBJECT
public:
    // `satisElemani`: the salesman's reference, -1 all.
    explicit RaporSiparisStokHareketleriPage(qint64 satisElemani = -1, QWidget *parent = nullptr);
    ~RaporSiparisStokHareketleriPage() override;
    // From the page table's map: satisElemani (a number, or missing for -1).
    static RaporSiparisStokHareketleriPage *argumanlardan(const Json &a);

    QCoro::Task<void> raporGetir();

    qint64 satisElemani() const { return m_satisElemani; }
    std::shared_ptr<const QevSatirDeposu> satirlar() const { return m_satirlar; }
    QwAdvancedTable *tablo() const { return m_tablo; }

private:
    qint64 m_satisElemani;
    std::shared_ptr<QevHttp> m_http;
    Json m_istek;
    std::shared_ptr<const QevSatirDeposu> m_satirlar;
    QwAdvancedTable *m_tablo = nullptr;
};
