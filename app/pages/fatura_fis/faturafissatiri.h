#pragma once
// One row of the document editor's line list: what was entered on the line (item, code
// and note, entry count, quantity and unit, price with its foreign-currency part, the
// discounted unit price, the total column, the discount rates, serial/lot and variant),
// or, in edit mode, the item name with a quantity field between a plus and a minus
// button. Money is shown only to a user with the price right. A promotion line (SITEID
// 1) carries a pink gift icon, and draws nothing in edit mode.
//
// The row keeps no state of its own: the list fills it again at every redraw, and it
// hands every change to its callbacks.
#include "classes/qevjson.h"

#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;
class QwInputFieldV2;

// What a row needs besides its line.
struct FaturaFisSatirGorunumu
{
    bool fiyatGor = false;         // the price right
    bool duzenlemeModu = false;
    bool kdvDahil = false;         // totals with VAT
    bool okutmaMiktariGoster = false;
    Json secilenDoviz;             // DovizSimge, EfektifSatis
    QString yerelSimge;            // the local currency's DovizSimge
    qint64 yerelDovizTipi = 0;     // the local currency's DovizTipi

    bool operator==(const FaturaFisSatirGorunumu &) const = default;
};

// What a row shows of a line: its texts (rich text where the row draws them so), an empty
// text for a part that is hidden. Rows of one shape showing the same are drawn alike and,
// at one width, are of one height.
struct FaturaFisSatirMetinleri
{
    QString ad, kod, miktarFiyat, toplam, iskontolar, seriLot, varyant;
    QString miktar, birim; // the quantity field in edit mode
    bool toplamGorunur = false, iskontoGorunur = false;

    // The whole of it as one text, to look a measured row up by.
    QString anahtar() const;
};

class FaturaFisSatiri : public QWidget
{
    Q_OBJECT
public:
    // Edit mode and promotion decide the row's shape; the list makes a new row when they
    // change and fills an existing one otherwise.
    FaturaFisSatiri(bool duzenlemeModu, bool promosyon, QWidget *parent = nullptr);

    bool duzenlemeModu() const { return m_duzen; }
    bool promosyon() const { return m_promosyon; }
    // Fills the row from the line's map.
    void doldur(const Json &satir, const FaturaFisSatirGorunumu &g);
    // What a row of this shape shows of the line, without filling one.
    static FaturaFisSatirMetinleri metinler(const Json &satir, const FaturaFisSatirGorunumu &g, bool duzenlemeModu,
                                            bool promosyon);
    const Json &satir() const { return m_satir; }

    // Edit mode: a typed quantity above 0 (given to the callback), Enter or focus loss
    // (store), the plus and minus buttons (+1 / -1).
    std::function<void(double miktar)> miktarDegisti;
    std::function<void()> miktarKaydet;
    std::function<void(bool arttir)> miktarAdim;

    // The texts the row shows, as plain text (for the tests and the accessible names).
    QString baslikMetni() const;
    QString kodMetni() const;
    QString miktarFiyatMetni() const;
    QString toplamMetni() const;
    QString iskontoMetni() const;
    QString seriLotMetni() const;
    QString varyantMetni() const;
    QwInputFieldV2 *miktarAlani() const { return m_miktarAlani; }
    QToolButton *arttirButonu() const { return m_arti; }
    QToolButton *azaltButonu() const { return m_eksi; }
    QLabel *promosyonIkonu() const { return m_hediye; }

    // The text of a quantity as the row shows it ("2,5", "3").
    static QString miktarYazisi(double miktar);

private:
    void normalKur();
    void duzenKur();

    bool m_duzen;
    bool m_promosyon;
    Json m_satir;
    QLabel *m_hediye = nullptr;
    QLabel *m_ad = nullptr;
    QLabel *m_kod = nullptr;
    QLabel *m_miktarFiyat = nullptr;
    QLabel *m_toplam = nullptr;
    QLabel *m_iskontolar = nullptr;
    QLabel *m_seriLot = nullptr;
    QLabel *m_varyant = nullptr;
    QwInputFieldV2 *m_miktarAlani = nullptr;
    QToolButton *m_arti = nullptr;
    QToolButton *m_eksi = nullptr;
    bool m_dolduruluyor = false;
};
