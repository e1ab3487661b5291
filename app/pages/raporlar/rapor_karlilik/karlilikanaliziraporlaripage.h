#pragma once
// The profitability analysis (POST /Raporlar/KarlilikAnalizRaporu): the server's per-line
// monthly figures grouped by item (kind 1), customer (2), invoice (3, without the month
// columns) or salesman (4), one row per group with its months and "Toplam". The grouping
// runs on a worker. Enter and a picked start or end day load again; the grid shows only
// while there are grouped rows, its columns made from the first grouped row's keys.
#include "pages/raporlar/raporlar.back/raporcercevesi.h"
#include "pages/raporlar/raporlar.back/raporlarback.h"

#include <QDateTime>
#include <memory>

class QevSatirDeposu;
class QToolButton;
class QwAdvancedTable;

class KarlilikAnaliziRaporlariPage : public RaporCercevesi
{
    Q_OBJECT
public:
    explicit KarlilikAnaliziRaporlariPage(int tur = 1, QWidget *parent = nullptr);
    ~KarlilikAnaliziRaporlariPage() override;
    // From {"tur"}.
    static KarlilikAnaliziRaporlariPage *argumanlardan(const Json &argumanlar);

    QCoro::Task<void> karlilikRaporuGetir();
    // The calendar for the start (true) or the end day; a chosen day loads at once.
    QCoro::Task<void> tarihSec(bool baslangic);

    int tur() const { return m_tur; }
    QDateTime baslangic() const { return m_bas; }
    QDateTime bitis() const { return m_bit; }
    std::shared_ptr<const QevSatirDeposu> satirlar() const { return m_satirlar; }
    // The grid (null while there are no grouped rows).
    QwAdvancedTable *tablo() const { return m_tablo; }
    QToolButton *baslangicDugmesi() const { return m_basDugmesi; }
    QToolButton *bitisDugmesi() const { return m_bitDugmesi; }

private:
    void tarihleriYaz();
    void tabloyuKur();

    int m_tur;
    std::unique_ptr<RaporlarBack> m_back;
    QDateTime m_bas, m_bit;
    std::shared_ptr<const QevSatirDeposu> m_satirlar;
    QwAdvancedTable *m_tablo = nullptr;
    QToolButton *m_basDugmesi = nullptr;
    QToolButton *m_bitDugmesi = nullptr;
};
