#pragma once
// The sales and purchase totals per period (POST /Raporlar/AlimSatimRaporu) for one
// salesman or all (-1): "Satışlar" (TUR_ID 0) and "Alışlar" (TUR_ID 1), each a grid of its
// periods ("3/2024") and three summary cards. A manager (AUTH_ID 1) picks the salesman;
// closing the choice without one loads again for the same salesman.
#include "pages/raporlar/raporlar.back/raporcercevesi.h"
#include "pages/raporlar/raporlar.back/raporlarback.h"

#include <memory>

class QevSatirDeposu;
class QLabel;
class QwAdvancedTable;
class QwSelectBox;

class AlimSatimRaporlariPage : public RaporCercevesi
{
    Q_OBJECT
public:
    explicit AlimSatimRaporlariPage(qint64 satisElemani = -1, QWidget *parent = nullptr);
    ~AlimSatimRaporlariPage() override;
    // From {"satisElemani"}: a reference, or a user map (its SLSMAN_REF).
    static AlimSatimRaporlariPage *argumanlardan(const Json &argumanlar);

    QCoro::Task<void> alimSatimRaporlariGetir();
    void satisElemanlariGetir();
    void satisElemaniSec(const Json &deger);

    // The period rows of a part (TUR_ID 0 or 1) in reply order, and its three sums
    // (INDIRIM_TOPLAM, KDV_TOPLAM, GENEL_TOPLAM).
    struct Bolum
    {
        std::vector<Json> satirlar;
        double indirim = 0, kdv = 0, genel = 0;
    };
    static Bolum bolum(const QevSatirDeposu &cevap, int tur);

    qint64 satisElemani() const { return m_satisElemani; }
    QwSelectBox *satisElemaniKutusu() const { return m_kutu; }
    QwAdvancedTable *satisTablosu() const { return m_tablolar[0]; }
    QwAdvancedTable *alisTablosu() const { return m_tablolar[1]; }
    // The card values of a part: İndirim, KDV, Genel.
    QStringList kartlar(int tur) const;

private:
    QWidget *bolumKur(int tur, QVBoxLayout *v);

    qint64 m_satisElemani;
    std::unique_ptr<RaporlarBack> m_back;
    Json m_kullanicilar = Json::array();
    QwSelectBox *m_kutu = nullptr;
    QwAdvancedTable *m_tablolar[2] = {nullptr, nullptr};
    QLabel *m_kartlar[2][3] = {};
};
