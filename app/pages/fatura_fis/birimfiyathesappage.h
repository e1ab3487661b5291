#pragma once
// The unit-price calculator: turns a price in another currency, or a price with VAT, into
// the line's unit price. Opened in a modal from the price row of the line detail with the
// line and the document kind; it reads the line only.
//
// Two fields: "Döviz fiyatı" with the drop-down of the active currencies (by `DovizKodu`,
// the local currency preset), and "Birim fiyat" with the "Kdv Dahil" / "Kdv hariç"
// toggle. Choosing a currency, or Enter in the foreign price, converts the foreign price
// at the currency's selling rate into the unit price; the unit price may be typed over.
// The floating check closes it with {"birimFiyat", "kdvDahil"}; for invoices, dispatch
// notes and quotes (kinds above 1) an inclusive price comes back with the VAT taken out
// and "kdvDahil" 0. Closed any other way it yields nothing.
#include "classes/qevjson.h"
#include "models/m_order_line.h"

#include <QWidget>

class QToolButton;
class QwDropdownButtonFormField;
class QwInputField;

class BirimFiyatHesapPage : public QWidget
{
    Q_OBJECT
public:
    BirimFiyatHesapPage(const M_ORDER_LINE &satir, int belgeTuru, QWidget *parent = nullptr);

    // {"birimFiyat", "kdvDahil"} as the page holds it now.
    const Json &sonuc() const { return m_sonuc; }
    double dovizFiyati() const { return m_dovizFiyati; }
    qint64 dovizTipi() const { return m_dovizTipi; }
    // The currencies offered: the entries of the currency list whose `Aktif` is 1.
    const Json &dovizler() const { return m_dovizler; }

    // Converts the amount with the currency type into the unit price (nothing for the
    // firm's local-currency code).
    void dovizCinsHesapla(double tutar, qint64 tip);
    void kdvDahilHaricToggle();
    // Confirmation: the result map, VAT taken out for kinds above 1; the page closes.
    void onayla();

Q_SIGNALS:
    void kapandi(const Json &sonuc);

private:
    void ciz();

    M_ORDER_LINE m_satir;
    int m_belgeTuru;
    double m_dovizFiyati = 0;
    qint64 m_dovizTipi = 0;
    Json m_dovizler = Json::array();
    Json m_sonuc = Json::object();

    QwInputField *m_dovizAlani = nullptr;
    QwInputField *m_birimAlani = nullptr;
    QwDropdownButtonFormField *m_dovizSecimi = nullptr;
    QToolButton *m_kdvButonu = nullptr;
};
