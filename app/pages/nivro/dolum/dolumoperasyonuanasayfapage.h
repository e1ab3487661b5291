#pragma once
// The filling home ("Dolum Operasyonu", route "/DolumOperasyonuPage"): five tiles, three to
// a row, that open the filling screen, the ramp definitions, the filling traceability,
// the gas lab analyses and the tank definitions. No right is asked.
#include <QList>
#include <QWidget>
#include <qcorotask.h>

class QwSmallCard;

class DolumOperasyonuAnasayfaPage : public QWidget
{
    Q_OBJECT
public:
    explicit DolumOperasyonuAnasayfaPage(QWidget *parent = nullptr);

    // The page of the tile (1 to 5), pushed on the navigator.
    QCoro::Task<void> click(int id);
    QList<QwSmallCard *> kartlar() const { return m_kartlar; }

private:
    QList<QwSmallCard *> m_kartlar;
};
