#pragma once
// Sales or purchase turnover per customer in a period, from POST /Raporlar/CiroRaporlari
// (sales: transaction codes 7, 8, 9; purchases: 1, 4): the reply's document rows summed
// per customer title. The filter panel holds the search text and the two dates; its check
// mark asks again.
#include "pages/raporlar/raporlar.back/raporcercevesi.h"
#include "pages/raporlar/raporlar.back/raporlarback.h"

#include <QDateTime>
#include <functional>
#include <memory>

class QevSatirDeposu;
class QwAdvancedTable;

class CariAlimSatimRaporPage : public RaporCercevesi
{
    Q_OBJECT
public:
    using Saat = std::function<QDateTime()>;
    // `yon`: 0 purchases, anything else sales.
    explicit CariAlimSatimRaporPage(int yon, Saat saat = {}, QWidget *parent = nullptr);
    ~CariAlimSatimRaporPage() override;
    // From {"yon"}.
    static CariAlimSatimRaporPage *argumanlardan(const Json &argumanlar);

    static Json formu(const Json &filtre);
    QCoro::Task<void> cariRaporuGetir();

    Json &filtre() { return m_filtre; }
    std::shared_ptr<const QevSatirDeposu> satirlar() const { return m_satirlar; }
    QwAdvancedTable *tablo() const { return m_tablo; }

private:
    Saat m_saat;
    std::unique_ptr<RaporlarBack> m_back;
    Json m_filtre = Json::object();
    std::shared_ptr<const QevSatirDeposu> m_satirlar;
    QwAdvancedTable *m_tablo = nullptr;
};
