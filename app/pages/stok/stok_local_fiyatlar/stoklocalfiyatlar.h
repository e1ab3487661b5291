#pragma once
// The picker of an item's local price-list lines ("Stok Fiyatları"), shown in a modal by
// the sale window and the line detail: the item's `M_ITEM_PRICE_LIST` rows that fit the
// customer (its code by the row's CLIENTCODE, "*" ignored, as a prefix; its special code
// by CLSPECODE) and that the price rights allow. A tap closes the picker with a new price
// record holding only PRICE, INCVAT and CURRENCY, the price converted into the opener's
// unit (0.0 in the local currency 160 when the row has no positive price); a dismissal
// returns nothing.
#include "classes/qevjson.h"
#include "classes/qevsqlite.h"
#include "models/m_clcard.h"

#include <QPointer>
#include <QWidget>
#include <optional>
#include <qcorotask.h>

class QVBoxLayout;

class StokLocalFiyatlar : public QWidget
{
    Q_OBJECT
public:
    StokLocalFiyatlar(qint64 stokRef, qint64 birimRef, std::optional<M_CLCARD> cari, QWidget *parent = nullptr);

    // From {"stokRef", "birimRef" (-1 when missing), "cari": the customer card or null}.
    static StokLocalFiyatlar *argumanlardan(const Json &argumanlar);

    // The rows of the item that fit the customer (every row without one), before the rights.
    static Json musteriyeUyanlar(const Json &satirlar, const std::optional<M_CLCARD> &cari);

    void stokFiyatlariGetir();
    QCoro::Task<void> stokFiyatSec(Json satir);

    const Json &satirlar() const { return m_satirlar; }
    // The block of the i-th shown row (null when there is none).
    QWidget *blok(int i) const;

private:
    void ciz();

    qint64 m_stokRef;
    qint64 m_birimRef;
    std::optional<M_CLCARD> m_cari;
    Json m_satirlar = Json::array();
    Rows m_birimler;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
