#pragma once
// An item's price history, shown in a modal titled with the item's name: its last sales
// and last purchase prices from the ERP's documents (POST /Malzeme/StokSonAlisSatisFiyatGetir),
// for one customer or all (-1), and only the user's own sales when his material rights
// say KENDI_FIYATLARINI_GORSUN.
//
// A tab per list the rights allow ("son_satis_fiyatlari" with SON_SATIS_FIYATLARI,
// "son_alis_fiyatlari" with SON_SATIN_ALMA_FIYATLARI); no tab bar when there is none or
// the call failed. A tab lists the newest rows by DATE_ text, as many as the system
// setting ALIS_SATIS_FIYAT_LIMIT (20): price, net price and discount, quantity and unit,
// customer and date. The title bar's quantity button opens the item's detail when the
// item is in the local item view.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <qcorotask.h>

class QTabWidget;
class QToolButton;

class StokFiyatListesiPage : public QWidget
{
    Q_OBJECT
public:
    StokFiyatListesiPage(QString stokAdi, qint64 stokRef, qint64 cariRef, QWidget *parent = nullptr);

    // From {"stokAdi", "stokID", "cariID" (-1 when missing)}.
    static StokFiyatListesiPage *argumanlardan(const Json &argumanlar);

    // What one reply row shows: its price and net price (in the document's rate, with VAT
    // when the price includes it) and the discount between them in per cent. A rate of 0
    // or below counts as 1; a quantity or price of 0 gives a net and a discount of 0.
    struct Hesap
    {
        double fiyat = 0;
        double net = 0;
        double iskonto = 0;
    };
    static Hesap hesapla(const Json &satir);
    // The rows a tab lists: newest first by DATE_ text (equal dates keep their order),
    // cut to the setting's limit.
    static Json sirala(Json satirlar);

    QCoro::Task<void> satisAlisFiyatlariGetir();
    // Opens the item's detail over the page (nothing when the item is not stored here).
    void urunDetayAc();

    const Json &cevap() const { return m_cevap; }
    QTabWidget *sekmeler() const { return m_sekmeler; }
    QToolButton *detayButonu() const { return m_detay; }
    bool hazir() const { return m_hazir; }

private:
    QWidget *generateListView(const Json &satirlar);

    QString m_stokAdi;
    qint64 m_stokRef;
    qint64 m_cariRef;
    Json m_cevap;
    bool m_hazir = false;
    QTabWidget *m_sekmeler = nullptr;
    QToolButton *m_detay = nullptr;
};
