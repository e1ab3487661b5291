#pragma once
// The cheques and notes with their partial payments (POST
// /Raporlar/CekSenetHareketleriWithCsPay), for every customer (reference 0 or less: the
// title bar, the search field and the filter dialog) or for one (the grid alone, as the
// customer's 360 view shows it). "Kalan" and "Ödeme şekli" are written into the rows as
// KALAN and ODEME_SEKLI when they arrive, so search, sort and the exports read what is
// shown. A row paid in parts opens its payment movements in a modal.
#include "pages/raporlar/raporlar.back/raporcercevesi.h"
#include "pages/raporlar/raporlar.back/raporlarback.h"

#include <QDateTime>
#include <functional>
#include <memory>

class QevSatirDeposu;
class QwAdvancedTable;

class CekSenetRaporlariParcaliPage : public RaporCercevesi
{
    Q_OBJECT
public:
    using Saat = std::function<QDateTime()>;
    explicit CekSenetRaporlariParcaliPage(qint64 cari = -1, Saat saat = {}, QWidget *parent = nullptr);
    ~CekSenetRaporlariParcaliPage() override;
    // From {"cari"}: a reference, or a customer map (its LOGICALREF).
    static CekSenetRaporlariParcaliPage *argumanlardan(const Json &argumanlar);

    QCoro::Task<void> getCekSenetRaporlariParcali();
    QCoro::Task<void> filtreAc();
    // A tapped row: PARTIAL_ 1 opens its payment movements.
    QCoro::Task<void> satirSecildi(Json satir);

    // The remaining amount's colour: green paid, orange partly paid, red nothing paid.
    static QColor kalanRengi(const Json &satir);

    qint64 cari() const { return m_cari; }
    const std::shared_ptr<Json> &filtre() const { return m_filtre; }
    std::shared_ptr<const QevSatirDeposu> satirlar() const { return m_satirlar; }
    QwAdvancedTable *tablo() const { return m_tablo; }

private:
    qint64 m_cari;
    std::unique_ptr<RaporlarBack> m_back;
    std::shared_ptr<Json> m_filtre;
    std::shared_ptr<const QevSatirDeposu> m_satirlar;
    QwAdvancedTable *m_tablo = nullptr;
};
