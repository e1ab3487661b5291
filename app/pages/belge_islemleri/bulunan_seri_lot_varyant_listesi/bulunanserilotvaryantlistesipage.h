#pragma once
// The variants found for a code or of an item ("BulunanSeriLotVaryantListesiPage"),
// shown in a modal, each with its stock summed over the warehouses. In pick mode the user
// enters a quantity per variant (it counts when its field loses focus) and the check
// button hands back {"VARYANT_LISTESI": the variants with a quantity above 0, in order,
// "SERILOT_LISTESI": []}; with none it says so and stays. View mode (any flag but 0) has
// no fields and no check button. A row's swipe action shows its stock per warehouse.
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class QLabel;
class QToolButton;
class QVBoxLayout;
class QevDialogService;
class QwInputField;
class QwSlidableListView;

class BulunanSeriLotVaryantListesiPage : public QWidget
{
    Q_OBJECT
public:
    // `satirlar` the variant rows as the server sent them; `goruntule` 0 pick mode, any
    // other value view mode.
    BulunanSeriLotVaryantListesiPage(Json satirlar, int goruntule, QWidget *parent = nullptr);
    ~BulunanSeriLotVaryantListesiPage() override;

    // From {"liste", "mod"}.
    static BulunanSeriLotVaryantListesiPage *argumanlardan(const Json &argumanlar);

    // The stock of a row: the sum of TOPLAM_MIKTAR over VARYANT_MIKTAR_JSON.
    static double stok(const Json &satir);
    // The stock per warehouse of a row, as the warehouse page takes it: {WAREHOUSE_NAME,
    // AMOUNT, WAREHOUSE_NUMBER (from the local warehouses by name, when known)}.
    static Json depoSatirlari(const Json &satir);

    QCoro::Task<void> varyantDepoDurum(int satir);
    // A quantity field lost the focus with this text.
    void miktarGirildi(int satir, const QString &metin);
    QCoro::Task<void> onayla();

    bool goruntuleme() const { return m_goruntule; }
    const std::vector<Json> &satirlar() const { return m_satirlar; }
    QwSlidableListView *satir(int i) const;
    QToolButton *onayButonu() const { return m_onay; }

Q_SIGNALS:
    void kapandi(const Json &sonuc);

private:
    QWidget *satirKur(int i);
    void baslikRengi(int i);

    std::vector<Json> m_satirlar;
    bool m_goruntule;
    std::unique_ptr<QevDialogService> m_dialogs;
    std::vector<QwSlidableListView *> m_satirGorunumleri;
    std::vector<QLabel *> m_basliklar;
    QToolButton *m_onay = nullptr;
};
