#pragma once
// Sales per customer and month of the year, from POST /Raporlar/AylikCariSatisRaporu
// through the screen's own client: the search text as typed (enter or the magnifier)
// asks again; only a reply with result code 1 replaces the rows, any other tells so.
#include "pages/raporlar/raporlar.back/raporcercevesi.h"

#include <memory>

class QevHttp;
class QevSatirDeposu;
class QwAdvancedTable;

class AylikCariSatisRaporPage : public RaporCercevesi
{
    Q_OBJECT
public:
    explicit AylikCariSatisRaporPage(QWidget *parent = nullptr);
    ~AylikCariSatisRaporPage() override;

    // The twelve months: {ADI, KODU}.
    static const std::vector<std::pair<QString, const char *>> &aylar();

    QCoro::Task<void> raporGetir();

    std::shared_ptr<const QevSatirDeposu> satirlar() const { return m_satirlar; }
    QwAdvancedTable *tablo() const { return m_tablo; }

private:
    std::shared_ptr<QevHttp> m_http;
    std::shared_ptr<const QevSatirDeposu> m_satirlar;
    QwAdvancedTable *m_tablo = nullptr;
};
