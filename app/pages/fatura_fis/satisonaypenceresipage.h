#pragma once
// The quantity and price window: shown in a modal for one item before it becomes a
// document line. It looks up the item's sales price for the customer and lets the user
// set the quantity, the unit price, discounts 1 to 3, the VAT rate, whether the price
// includes VAT and a note. The floating check closes it with
//   {"ekle": true, "miktar", "fiyatObje" (the price row with the user's PRICE and INCVAT),
//    "iskonto1", "iskonto2", "iskonto3", "kdv", "aciklama"};
// closed any other way it yields nothing. It writes nothing itself.
//
// The price and discount fields follow the document kind's rights; the VAT rate is shown
// (and editable) only to a user whose `KDV_ORANI_DEGISTIRME` permission is 1. With the
// system setting `FIYAT_INDIRIMI_YUZDE_OLARAK_YANSIT` a price typed below the list price
// keeps the list price and turns the reduction into discount 1.
#include "classes/qevjson.h"
#include "models/m_clcard.h"
#include "models/m_item_price_list.h"

#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>

class BllStokFiyat;
class QCheckBox;
class QLabel;
class QToolButton;
class QwInputField;
class QevDialogService;

class SatisOnayPenceresiPage : public QWidget
{
    Q_OBJECT
public:
    // `urun`: a row of the item view (NAME, LOGICALREF, UNITLINEREF, UNITLINE_NAME, VAT).
    SatisOnayPenceresiPage(const Json &urun, std::optional<M_CLCARD> cari, int belgeTuru, QWidget *parent = nullptr);
    ~SatisOnayPenceresiPage() override;

    // The window from a map: {"urun": the item row, "cari": a customer map or null,
    // "belgeTuru"}.
    static SatisOnayPenceresiPage *argumanlardan(const Json &argumanlar);

    // True once the price look-up has answered (the check is inert before).
    bool fiyatHazir() const { return m_fiyatHazir; }
    const M_ITEM_PRICE_LIST &fiyatSatiri() const { return m_fiyat; }
    double listeFiyati() const { return m_listeFiyati; }
    // The result the check would close with now.
    Json sonuc() const;

    // The percentage rule on a typed price.
    void fiyatIndirimiIskontoKontrol(double x);
    // "hariç" when the price row's INCVAT is 0, else "dahil".
    void kdvDahilHaricYaziAyarla();
    void onayla();

Q_SIGNALS:
    void kapandi(const Json &sonuc);
    // The price look-up has answered and the window shows its row.
    void fiyatGeldi();

private:
    QCoro::Task<void> fiyatGetir();
    QCoro::Task<void> digerFiyatlar();
    // Takes the row as the price row and the list price, with its currency.
    void fiyatSatiriAl(M_ITEM_PRICE_LIST satir);
    void basligiCiz();
    void alanlariCiz();

    Json m_urun;
    std::optional<M_CLCARD> m_cari;
    int m_belgeTuru;
    Json m_haklar;
    M_ITEM_PRICE_LIST m_fiyat;
    double m_listeFiyati = 0;
    double m_iskonto[3] = {0, 0, 0};
    double m_kdv = 0;
    QString m_aciklama;
    QString m_kdvYazi = QStringLiteral("dahil");
    Json m_doviz;
    bool m_fiyatHazir = false;
    bool m_ciziliyor = false;

    std::shared_ptr<BllStokFiyat> m_stokFiyat;
    std::unique_ptr<QevDialogService> m_dialogs;
    QLabel *m_baslikFiyat = nullptr;
    QLabel *m_baslikBirim = nullptr;
    QToolButton *m_digerFiyatlar = nullptr;
    QwInputField *m_miktar = nullptr;
    QwInputField *m_birimFiyat = nullptr;
    QwInputField *m_iskontoAlani[3] = {nullptr, nullptr, nullptr};
    QwInputField *m_kdvAlani = nullptr;
    QCheckBox *m_kdvDahil = nullptr;
    QwInputField *m_aciklamaAlani = nullptr;
    QToolButton *m_onay = nullptr;
};
