#pragma once
// The working lines of a dispatch screen (the slip check, the order check, the warehouse
// transfer, the request fulfilment): the lines of one customer under one pseudo header,
// newest first, priced and totalled as the document kind wants, and the turn that the
// steps changing them take, one after the other.
//
// An add, an edit or a delete reads back only the lines it touched and totals the list
// again in memory: the lines and totals are those a whole new reading gives, without
// reading every line of a long list on every scan.
//
//   auto sira = m_liste->sira().sirayaGir();
//   QevSiraKilidi::Bilet bilet = co_await std::move(sira);
//   ... the check against m_liste->toplamlar() ...
//   co_await m_liste->ekle(this, urun, adet, 25, std::nullopt, 99, args);
#include "business/bllsiparisdetay.h"
#include "classes/qevjson.h"
#include "classes/qevsirakilidi.h"
#include "models/line_details.h"
#include "models/m_clcard.h"
#include "models/m_item_price_list.h"

#include <QObject>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class FaturaFisIslemleriBack;
struct DetayEkleArgs;
struct FisDetayGuncelleArgs;

class SevkCalismaListesi : public QObject
{
    Q_OBJECT
public:
    // The list: the customer's lines under `siparisID` (and the parked sale when given),
    // totalled with `trCode`.
    struct Anahtar
    {
        qint64 siparisID = -99;
        qint64 trCode = 8;
        std::optional<qint64> araSatisID;
    };

    SevkCalismaListesi(std::shared_ptr<FaturaFisIslemleriBack> back, M_CLCARD cari, Anahtar anahtar,
                       QObject *parent = nullptr);
    ~SevkCalismaListesi() override;

    const LINE_DETAILS &toplamlar() const { return m_toplamlar; }
    const std::vector<M_ORDER_LINE> &satirlar() const { return m_toplamlar.DETAYLAR; }
    const M_CLCARD &cari() const { return m_cari; }
    // Another customer's lines from the next reading on.
    void setCari(M_CLCARD cari) { m_cari = std::move(cari); }
    qint64 siparisID() const { return m_anahtar.siparisID; }
    // The PK_IDs of the lines the last reading read back (sorted; a line among them that is
    // no longer listed was deleted); none after a whole reading.
    const std::optional<std::vector<qint64>> &sonOkunanlar() const { return m_sonOkunanlar; }
    // The replaced lines kept as room for the next reading.
    size_t bosSatirSayisi() const { return m_bosSatirlar.size(); }
    // The AMOUNT of the first (newest) line of the item and unit, as a typed amount reads;
    // none when no line holds them.
    std::optional<double> ilkMiktar(qint64 stokRef, qint64 birimRef) const;
    // The turn of the steps that check and change the lines.
    QevSiraKilidi &sira() { return m_sira; }

    // Reads the whole list again; a reading that a newer whole one overtook is dropped, a
    // failed one keeps the lines (false).
    QCoro::Task<bool> listele();
    // Reads back only these lines: each one read takes its place by PK_ID, one no longer
    // in the list leaves it; then the list is totalled again.
    QCoro::Task<bool> satirlariYenile(std::vector<qint64> pkIdleri);

    // The steps below change the lines and read back what they touched; the caller holds
    // the turn (`sira`).
    // Adds an item through the line service (its code: 1 added, 2 refused, 99 failed).
    QCoro::Task<int> ekle(QObject *ekran, Json urun, double miktar, qint64 trCode, std::optional<M_ITEM_PRICE_LIST> fiyat,
                          qint64 belgeTuru, DetayEkleArgs args, double iskonto4 = 0, double iskonto5 = 0,
                          double iskonto6 = 0);
    // Stores an edited line through the line service.
    QCoro::Task<bool> guncelle(Json satir, qint64 belgeTuru, qint64 trCode, FisDetayGuncelleArgs args);
    // Deletes a line of the list, in its turn (it takes the turn itself).
    QCoro::Task<void> sil(qint64 pkId);
    // Deletes every line of the customer under the header.
    QCoro::Task<void> hepsiniSil();

Q_SIGNALS:
    // After every reading, whole or of some lines.
    void degisti();

private:
    std::shared_ptr<FaturaFisIslemleriBack> m_back;
    M_CLCARD m_cari;
    Anahtar m_anahtar;
    LINE_DETAILS m_toplamlar;
    // What each line adds to the totals, in the lines' order (empty after a whole reading).
    std::vector<std::optional<BllSiparisDetay::SatirTutarlari>> m_tutarlar;
    // The lines the last whole reading replaced: the next one reads into their room.
    std::vector<M_ORDER_LINE> m_bosSatirlar;
    std::optional<std::vector<qint64>> m_sonOkunanlar;
    quint64 m_okuma = 0;
    QevSiraKilidi m_sira;
};
