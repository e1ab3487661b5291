#pragma once
// The server and database side of a document that lives in the ERP: its lines and slips
// from the server, the approval of a warehouse transfer, the local warehouses, and the
// revision of an ERP order, which rebuilds the order as working lines of its customer,
// lets the document editor save a new version and then rejects the old one.
//
// The line maps keep the ERP's column names. What the detail shows and prints of a
// line is worked out here too, so every screen that draws ERP lines shows the same.
#include "classes/qevjson.h"

#include <QString>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class QevHttp;
class QLabel;
class QObject;

class BelgeDetayOnlineBack
{
public:
    BelgeDetayOnlineBack();
    ~BelgeDetayOnlineBack();
    BelgeDetayOnlineBack(const BelgeDetayOnlineBack &) = delete;
    BelgeDetayOnlineBack &operator=(const BelgeDetayOnlineBack &) = delete;

    // The lines of an order ("/Belge/LogoSiparisDetaylari", `siparis`) or a stock slip
    // ("/Belge/LogoStokFisHareketleri"); none when the reply carries no list.
    QCoro::Task<std::optional<std::vector<Json>>> logoStokFisHareketGetir(qint64 ref, bool siparis);
    // One stock slip, shaped like a row of the document lists; none when the call failed.
    QCoro::Task<std::optional<Json>> logoStokFisGetirID(qint64 ref);
    // The approval of a warehouse transfer slip: the reply's code, 99 when it has none.
    QCoro::Task<qint64> depoTransferFisiOnayla(qint64 ref);
    // The local warehouses (`M_WAREHOUSE`, at most the repository's row limit).
    std::vector<Json> depoListesi() const;

    // Revises an ERP order (the record) from its shown lines (those `gosterilir` keeps),
    // as a copy in the document editor (BelgeKopyasi): without the customer stored here
    // it says so and stops; otherwise the editor opens on the lines as an order with the
    // order's reference. When it saved, the old order is rejected with a reason and only
    // once the server took the rejection does the upload run. A rejection refused or
    // given up leaves the new version held back from every upload on this device (it is
    // held from the moment it is stored), and the user is told so.
    // True when a new version was stored (the old order is then done with here).
    QCoro::Task<bool> siparisGuncelleIslemleri(std::vector<Json> satirlar, Json kayit);

    // Whether a screen uses the line: its LINETYPE is not 2 (a discount line).
    static bool gosterilir(const Json &satir);
    // The unit price of a line: KDV_HARIC_PRICE, else PRICE, rounded to two decimals.
    static double birimFiyat(const Json &satir);
    // The discount column: the whole part of (gross − net) × 100 / gross followed by "%",
    // "0%" when the gross is not above 0.
    static QString indirimMetni(const Json &satir);
    // The discount entries of a line (INDIRIM_SATIRLARI_JSON, text or list); empty when
    // it holds none or cannot be read.
    static Json indirimSatirlari(const Json &satir);
    // The lines as the print takes them: DISCOUNT1..3 0, then DISCOUNTk per discount
    // entry, and the item and unit texts under the print's names.
    static std::vector<Json> yazdirmaSatirlari(const std::vector<Json> &satirlar);
    // One working line of the customer's document in the making, made from an ERP line;
    // none (with the reason) when the line cannot be read as a document line.
    static std::optional<Json> calismaSatiri(const Json &satir, QString *hata = nullptr);

    // The heading of a line table's column: the text in deep purple, 12 points, bold.
    static QLabel *colonGetir(const QString &metin);

private:
    std::shared_ptr<QevHttp> m_http;
};
