#pragma once
// One distribution order in a modal ("DagitimEmriYonetimPage"): slip number, special
// code, description, date, vehicle, route, salesman and warehouse. A stored order asks
// the server for its route and then its vehicle (a failure leaves the line empty, without
// a message); the warehouse and salesman lists are the local tables' (the salesmen after
// "Seçiniz", which stores -1). The check sends the whole order; the red button (a stored
// order only) deletes it without asking; success shows the snack bar and closes, a
// failure the generic alert and the editor stays. A second tap while one runs sends
// nothing. A new order is in state 1 and has no `ACIKLAMA` until one is typed.
#include "classes/qevjson.h"

#include <QDateTime>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>

class DagitimBack;
class QPushButton;
class QwDateTime;
class QwInputField;
class QwListTileSecim;
class QwSelectBox;

class DagitimEmriYonetimPage : public QWidget
{
    Q_OBJECT
public:
    explicit DagitimEmriYonetimPage(std::optional<Json> emir = std::nullopt, QWidget *parent = nullptr);
    ~DagitimEmriYonetimPage() override;
    static DagitimEmriYonetimPage *argumanlardan(const Json &a);

    // The date-time text of the orders: "yyyy-MM-dd HH:mm:ss.zzz".
    static std::string tarihMetni(const QDateTime &t);
    static Json yeniEmir(const QDateTime &simdi);

    void init();
    QCoro::Task<void> alanlariDoldur();
    QCoro::Task<void> aracSecMetod();
    QCoro::Task<void> rotaSecMetod();
    void aracTemizle();
    void rotaTemizle();
    void tarihSec(const QDateTime &gun);
    void saticiSec(const Json &deger);
    void ambarSec(const Json &deger);
    QCoro::Task<void> ekleGuncelle();
    QCoro::Task<void> sil();

    const Json &emir() const { return m_emir; }
    const Json &arac() const { return m_arac; }
    const Json &rota() const { return m_rota; }
    const Json &saticilar() const { return m_saticilar; }
    const Json &ambarlar() const { return m_ambarlar; }
    QString baslik() const { return m_baslik; }
    QwInputField *alan(const char *anahtar) const;
    QwListTileSecim *aracSatiri() const { return m_aracSatiri; }
    QwListTileSecim *rotaSatiri() const { return m_rotaSatiri; }
    QPushButton *onayButonu() const { return m_onay; }
    QPushButton *silButonu() const { return m_sil; }

Q_SIGNALS:
    void dolduruldu();

private:
    QwInputField *getTextBox(const char *anahtar, const QString &etiket);

    Json m_emir;
    Json m_arac;
    Json m_rota;
    Json m_saticilar = Json::array();
    Json m_ambarlar = Json::array();
    bool m_yeni;
    bool m_gonderiliyor = false;
    QString m_baslik;
    std::shared_ptr<DagitimBack> m_back;
    QwListTileSecim *m_aracSatiri = nullptr;
    QwListTileSecim *m_rotaSatiri = nullptr;
    QPushButton *m_onay = nullptr;
    QPushButton *m_sil = nullptr;
};
