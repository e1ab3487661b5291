#pragma once
// The item entry of the request slip editor: turns a typed search text, a scanned code or
// the items picked in the item list into request lines of the editor's state.
//
//   - with the search option MIKTAR_KATSAYI a quantity may stand before the code
//     ("3*ABC"); a scale barcode of the system's TERAZI_AYAR gives the item code and its
//     weight, which wins over a quantity before it (the document editor's reading);
//   - with SERI_VARYANT_ARAMA the code is looked up as a serial/lot number and then as a
//     variant code on the server (several hits through their pickers), and the search
//     text is cleared; otherwise the local items are searched: one hit is added, none
//     gives a notice, several open the item list to pick from;
//   - each item becomes a line (fulfilment by warehouse transfer, status "Öneri", no
//     customer, the warehouse numbered 0 when there is one) priced with the sales price of
//     its unit, and is merged into the first line of the same item and unit once the price
//     has come.
//
// The editor owns it and hands it its state, its page (for the dialogs and the item
// list) and a callback that redraws.
#include "business/bllstokfiyat.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/qevjson.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <qcorotask.h>

class FaturaFisIslemleriBack;
class QevDialogService;
struct TalepFisDurumu;

class TalepUrunGirisi
{
public:
    TalepUrunGirisi(TalepFisDurumu *durum, QObject *sayfa, std::function<void()> ciz);
    ~TalepUrunGirisi();
    TalepUrunGirisi(const TalepUrunGirisi &) = delete;
    TalepUrunGirisi &operator=(const TalepUrunGirisi &) = delete;

    // The entry for one text (empty: every local item is offered in the item list).
    QCoro::Task<void> stokAra(QString metin);
    // A code from the camera scanner; nothing happens when none was read.
    QCoro::Task<void> barkodOkut();
    // One line from an item row of the item view with the quantity.
    QCoro::Task<void> detayEkle(Json urun, double miktar);

    // The page of the page table that the several hits of the local search are picked in.
    static QString stokListeSayfasi() { return QStringLiteral("StokListePage"); }

private:
    QCoro::Task<void> seriVaryantAra(QString kod, std::optional<double> miktar);
    QCoro::Task<void> cokluSecimAc(Json satirlar);
    bool gitti() const { return !m_sayfa; }

    TalepFisDurumu *m_durum;
    QPointer<QObject> m_sayfa;
    std::function<void()> m_ciz;
    BllViewStokKarti m_viewStokKarti;
    // Shared with each price lookup in flight: a lookup that asks the server keeps it alive
    // when the editor goes meanwhile.
    std::shared_ptr<BllStokFiyat> m_stokFiyat = std::make_shared<BllStokFiyat>();
    std::unique_ptr<FaturaFisIslemleriBack> m_faturaBack;
    std::unique_ptr<QevDialogService> m_dialogs;
};
