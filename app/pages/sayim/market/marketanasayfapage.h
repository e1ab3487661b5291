#pragma once
// The market home ("MarketAnasayfaPage"): a grid of tiles that open the counting screen,
// the count list, the price check and the uncounted items and, for a manager, run the
// warehouse stock reset and open the serial/lot counting. The tiles are decided once,
// when the screen is made.
//
// Opened by the route "/MarketPage" (no arguments).
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>

class BllStokFis;
class QToolButton;

class MarketAnasayfaPage : public QWidget
{
    Q_OBJECT
public:
    explicit MarketAnasayfaPage(QWidget *parent = nullptr);
    ~MarketAnasayfaPage() override;

    // The six tiles, in order, {PAGE_NAME, PAGE_ION_ICON, PAGE_COMPONENT, ACTIVE}; the last
    // two are active only for a user whose AUTH_ID is 1.
    static Json kutuListesi(const Json &personel);

    const Json &kutular() const { return m_kutular; }
    // The tile buttons shown, in order (the active tiles).
    QList<QToolButton *> dugmeler() const { return m_dugmeler; }
    // A tap on a tile: its route is pushed, or the stock reset starts (not awaited).
    void kutuAc(const Json &kutu);

private:
    Json m_kutular;
    QList<QToolButton *> m_dugmeler;
    // Shared with a reset under way, which may outlive the screen.
    std::shared_ptr<BllStokFis> m_stokFis;
};
