#pragma once
// A customer's risk summary from the ERP: balance, pending orders, cheques and notes,
// total risk, risk limit, total and overdue debt, uninvoiced dispatch notes, the oldest
// debt date and the average due date, and a card that opens the customer 360 view.
// Users without the right to see customer balances (`CARI_BAKIYELERINI_GOREBILSIN` 1 in
// the stored permission tree) see an empty area. The report is asked for once, when the
// panel is first shown; a failed or empty report shows zeros and empty dates, without a
// message. The panel is a plain column: its caller scrolls it.
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class BllCariRiskLimiti;
class QVBoxLayout;

class QwCariRiskBilgileri : public QWidget
{
    Q_OBJECT
public:
    explicit QwCariRiskBilgileri(qint64 logicalRef, QWidget *parent = nullptr);
    ~QwCariRiskBilgileri() override;

    qint64 logicalRef() const { return m_logicalRef; }
    // The risk row as it arrived; empty until then.
    const Json &riskSatiri() const { return m_risk; }
    bool yuklendi() const { return m_yuklendi; }

    // The right as the stored permission tree has it now.
    static bool bakiyeGorebilir();

    // The amount rows: translation key of the label, key of the risk row.
    struct Satir
    {
        const char *etiket;
        const char *anahtar;
    };
    static const std::vector<Satir> &tutarSatirlari();

    // Opens the customer 360 view on its unclosed-invoices table.
    QCoro::Task<void> musteri360Ac();

protected:
    void showEvent(QShowEvent *e) override;

private:
    QCoro::Task<void> yukle();
    void ciz();

    qint64 m_logicalRef;
    std::shared_ptr<BllCariRiskLimiti> m_riskRaporu;
    Json m_risk = Json::object();
    bool m_istendi = false;
    bool m_yuklendi = false;
    QVBoxLayout *m_duzen = nullptr;
    QWidget *m_icerik = nullptr;
};
