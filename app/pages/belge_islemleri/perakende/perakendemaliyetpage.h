#pragma once
// The margins of the sale on the point of sale ("maliyet"): for each line whose item unit
// is stored and has a last purchase price on the server, its sale value, purchase value,
// total margin and unit margin. Read once when the page opens; a failed request leaves
// the list empty without a message.
#include "classes/qevjson.h"
#include "models/m_order_line.h"

#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class PerakendeBack;
class QListWidget;

class PerakendeMaliyetPage : public QWidget
{
    Q_OBJECT
public:
    explicit PerakendeMaliyetPage(std::vector<M_ORDER_LINE> satirlar, QWidget *parent = nullptr);
    ~PerakendeMaliyetPage() override;

    // The M_ITEM_UNIT LOGICALREF of each line by (STOCKREF, UOMREF), in line order; a line
    // without one adds nothing.
    std::vector<qint64> getStokBirimIDList() const;
    // The shown rows of the lines and the cost rows: STOCK_NAME, PRICE (P × A),
    // SON_SATIN_ALMA_FIYAT (SA × A), FARK ((P − SA) × A), B_FARK (P − SA).
    static Json satirlariHesapla(const std::vector<M_ORDER_LINE> &satirlar, const Json &maliyetler);
    QCoro::Task<void> maliyetleriGetir();

    const Json &gosterilen() const { return m_gosterilen; }
    QListWidget *liste() const { return m_liste; }

Q_SIGNALS:
    void yuklendi();

private:
    std::vector<M_ORDER_LINE> m_satirlar;
    std::unique_ptr<PerakendeBack> m_back;
    Json m_gosterilen = Json::array();
    QListWidget *m_liste = nullptr;
};
