#pragma once
// An item's stock per warehouse ("stok_depo_durum"), shown in a modal: one line per
// warehouse with its name and the quantity in its unit.
//
// The rows are the preset list when one is given and not empty (a variant's warehouse
// quantities), else the server's list for the item (POST /Malzeme/StokDepoDurum, every
// warehouse). A user who is no manager (`AUTH_ID` other than 1) sees only the warehouses
// he is authorised for (his warehouse rights and his own warehouse), unless he has no
// warehouse at all; the preset list is filtered the same way. A failed request leaves
// the list empty.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcorotask.h>

class BllStokKarti;
class QVBoxLayout;

class StokDepoDurumPage : public QWidget
{
    Q_OBJECT
public:
    // `stok` the item row (its LOGICALREF as text or number; may be null), `hazirListe`
    // the preset warehouse rows (null or empty: ask the server).
    StokDepoDurumPage(Json stok, Json hazirListe, QWidget *parent = nullptr);
    ~StokDepoDurumPage() override;

    // From {"stok": the item row, "liste": the preset rows}; both may be missing.
    static StokDepoDurumPage *argumanlardan(const Json &argumanlar);

    // Builds the rows (asking the server when there is no preset list) and draws them.
    QCoro::Task<void> stokDepoDurumGetir();
    // The rows the user may see, of all those given; `yetkili` the authorised warehouse
    // numbers, `yonetici` whether the user is a manager.
    static Json yetkiliSatirlar(const Json &satirlar, const std::vector<qint64> &yetkili, bool yonetici);

    const Json &satirlar() const { return m_satirlar; }
    // Set once the rows are drawn (tests wait on it).
    bool hazir() const { return m_hazir; }

private:
    void ciz();

    Json m_stok;
    Json m_hazirListe;
    Json m_satirlar = Json::array();
    bool m_hazir = false;
    std::unique_ptr<BllStokKarti> m_bll;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
