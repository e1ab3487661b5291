#pragma once
// The payment movements of one partly paid cheque or note (POST
// /Raporlar/CeksenetParcaliOdemeHareketleri {csID}), titled with its number; "Kasa/Banka"
// is written into the rows as KASA_BANKA (the bank when PAYTYPE is above 1, else the box).
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <qcorotask.h>

class QevHttp;
class QevSatirDeposu;
class QLabel;
class QwAdvancedTable;

class CekSenetParcaliOdemeHareketleriPage : public QWidget
{
    Q_OBJECT
public:
    explicit CekSenetParcaliOdemeHareketleriPage(Json satir, QWidget *parent = nullptr);
    ~CekSenetParcaliOdemeHareketleriPage() override;

    QCoro::Task<void> parcaliCekSenetHareketleriMetod();

    QLabel *baslik() const { return m_baslik; }
    std::shared_ptr<const QevSatirDeposu> satirlar() const { return m_satirlar; }
    QwAdvancedTable *tablo() const { return m_tablo; }

private:
    Json m_satir;
    std::shared_ptr<QevHttp> m_http;
    std::shared_ptr<const QevSatirDeposu> m_satirlar;
    QLabel *m_baslik = nullptr;
    QwAdvancedTable *m_tablo = nullptr;
};
