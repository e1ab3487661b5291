#pragma once
// The cheque and note movements of a period (POST /Raporlar/CekSenetHareketleri), filtered
// by kind and state through the filter dialog "Filtre". The search text is sent with the
// next load, which follows the closing of the dialog; Enter alone sends nothing.
#include "pages/raporlar/raporlar.back/raporcercevesi.h"
#include "pages/raporlar/raporlar.back/raporlarback.h"

#include <QDateTime>
#include <functional>
#include <memory>

class QevSatirDeposu;
class QwAdvancedTable;

class CekSenetRaporlariPage : public RaporCercevesi
{
    Q_OBJECT
public:
    using Saat = std::function<QDateTime()>;
    explicit CekSenetRaporlariPage(Saat saat = {}, QWidget *parent = nullptr);
    ~CekSenetRaporlariPage() override;

    QCoro::Task<void> getCekSenetRaporlari();
    // Opens the filter dialog; loads again when it has closed.
    QCoro::Task<void> filtreAc();

    // The filter button at the search field's end (shared with the partial report).
    static class QToolButton *filtreDugmesi(std::function<QCoro::Task<void>()> ac);

    const std::shared_ptr<Json> &filtre() const { return m_filtre; }
    std::shared_ptr<const QevSatirDeposu> satirlar() const { return m_satirlar; }
    QwAdvancedTable *tablo() const { return m_tablo; }

private:
    std::unique_ptr<RaporlarBack> m_back;
    std::shared_ptr<Json> m_filtre;
    std::shared_ptr<const QevSatirDeposu> m_satirlar;
    QwAdvancedTable *m_tablo = nullptr;
};
