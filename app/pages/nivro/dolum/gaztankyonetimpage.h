#pragma once
// The editor of one gas tank (in a modal): its name, the depot it stands in and the gas
// it holds, saved on the server as a warehouse record whose LONGITUDE carries the
// standing depot's NR and LATITUTE the gas item's LOGICALREF. A new tank may start from
// an earlier warehouse definition (saving then updates that warehouse).
#include "business/blldepo.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>

class QevDialogService;
class QevHttp;
class QVBoxLayout;
class QwListTileSecim;
class QwTextController;

class GazTankYonetimPage : public QWidget
{
    Q_OBJECT
public:
    explicit GazTankYonetimPage(std::optional<Json> tank, QWidget *parent = nullptr);
    ~GazTankYonetimPage() override;

    // For a listed tank: its gas and depot from the local tables, its record from the
    // server (POST /Tanimlamalar/DepoGetirID {id}).
    QCoro::Task<void> alanlariDoldur();
    // The warehouse picker: the earlier definition (`onceki`) or the standing depot.
    QCoro::Task<void> depoSecModal(bool onceki);
    QCoro::Task<void> gazCinsiSecModal();
    void oncekiTanimSec(const Json &depo);
    void oncekiTanimTemizle();
    void setDepo(const Json &depo);
    void setGaz(const Json &gaz);
    void setAd(const QString &ad);
    // What is missing, one line each; the empty text when nothing is.
    QString eksikler() const;
    QCoro::Task<bool> boslukKontrol();
    QCoro::Task<void> islemiTamamla();

    const Json &kayit() const { return m_kayit; }
    const Json &depo() const { return m_bagliDepo; }
    const Json &gaz() const { return m_gaz; }
    bool yeni() const { return !m_satir; }

Q_SIGNALS:
    void dolduruldu();

private:
    void ciz();

    std::optional<Json> m_satir;
    Json m_kayit;
    Json m_onceki;     // null: none
    Json m_bagliDepo;  // null: none
    Json m_gaz;        // null: none
    bool m_kayitOkunamadi = false;
    bool m_kaydediliyor = false;
    std::shared_ptr<QevHttp> m_http;
    BllViewStokKarti m_viewStokKarti;
    BllDepo m_depo;
    std::unique_ptr<QevDialogService> m_dialogs;

    QwTextController *m_ad = nullptr;
    QwListTileSecim *m_oncekiSatiri = nullptr;
    QwListTileSecim *m_depoSatiri = nullptr;
    QwListTileSecim *m_gazSatiri = nullptr;
};
