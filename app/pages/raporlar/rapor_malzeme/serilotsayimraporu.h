#pragma once
// The serial/lot count report, opened from the count list: in two tabs, the serial or lot
// numbers counted but missing in the ERP (POST /Raporlar/SeriLotSayimdaOlanUrunler) and
// those in the ERP but not counted (POST /Raporlar/SeriLotSayimdaAtlananUrunler), asked one
// after the other with empty forms when the screen opens, its own client, no overlay. A
// failed first request leaves both tabs empty; nothing asks again but reopening it.
#include "pages/raporlar/raporlar.back/raporcercevesi.h"

#include <memory>

class QevHttp;
class QevSatirDeposu;
class QevTabBar;
class QwAdvancedTable;

class SerilotSayimRaporu : public RaporCercevesi
{
    Q_OBJECT
public:
    explicit SerilotSayimRaporu(QWidget *parent = nullptr);
    ~SerilotSayimRaporu() override;

    QCoro::Task<void> raporListeMetod();
    // True once both requests are answered (or the first failed).
    bool yuklendi() const { return m_yuklendi; }

    QevTabBar *sekmeler() const { return m_sekmeler; }
    QwAdvancedTable *sayimdaOlanlar() const { return m_tablolar[0]; }
    QwAdvancedTable *atlananlar() const { return m_tablolar[1]; }

private:
    std::shared_ptr<QevHttp> m_http;
    QevTabBar *m_sekmeler = nullptr;
    QwAdvancedTable *m_tablolar[2] = {nullptr, nullptr};
    bool m_yuklendi = false;
};
