#pragma once
// The company's general status, from GET /Raporlar/GenelDurumRaporu: the asset lines
// (GIRIS_CIKIS 1) under "Aktifler" and the liability lines (0) under "Pasifler", each with
// its total, and "Genel Durum : " their sum, green only above 0.
#include "pages/raporlar/raporlar.back/raporcercevesi.h"
#include "pages/raporlar/raporlar.back/raporlarback.h"

#include <memory>

class QLabel;
class QVBoxLayout;

class GenelDurumRaporu : public RaporCercevesi
{
    Q_OBJECT
public:
    explicit GenelDurumRaporu(QWidget *parent = nullptr);
    ~GenelDurumRaporu() override;

    QCoro::Task<void> raporGetir();

    const Json &aktifler() const { return m_aktifler; }
    const Json &pasifler() const { return m_pasifler; }
    double aktifToplam() const { return m_aktif; }
    double pasifToplam() const { return m_pasif; }
    double genelToplam() const { return m_aktif + m_pasif; }
    bool bekliyor() const { return m_bekliyor; }
    QLabel *genelDurumEtiketi() const { return m_genel; }

private:
    void ciz();

    std::unique_ptr<RaporlarBack> m_back;
    Json m_aktifler = Json::array();
    Json m_pasifler = Json::array();
    double m_aktif = 0;
    double m_pasif = 0;
    bool m_bekliyor = false;
    QVBoxLayout *m_kolon = nullptr;
    QWidget *m_icerik = nullptr;
    QLabel *m_genel = nullptr;
};
