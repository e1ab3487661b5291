#pragma once
// The warehouses of `M_WAREHOUSE` and the transfers between them.
//
// A warehouse transfer is an ERP stock slip of transaction code 25 that moves the working
// lines of one list (-99 the transfer and demand-fulfilment screens and the cylinder
// transfer slip, -98 the cylinder filling) from a source to a destination warehouse. Its
// header is built for the request and never stored. Of the list, only the transfer's own
// lines go: those without a customer (`CLIENTREF` -1), as the screens that fill it add
// them; on success exactly the lines sent are deleted, so a line added while the request
// was under way stays for the next transfer.
#include "bllsiparisdetay.h"
#include "classes/baserepository.h"
#include "classes/ortak.h"
#include "classes/qevlocalstorage.h"
#include "models/line_details.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <qcorotask.h>

class QevSatirDeposu;

class QevHttp;

// Named arguments of `BllDepo::depoTransferi`.
struct DepoTransferArgs
{
    std::optional<QDateTime> tarih;
    std::optional<QString> aciklama;
    std::optional<QString> aciklama2;
    std::optional<QString> fisNo;
    std::optional<QString> belgeNo;
    QString specode;
    std::optional<Json> cariKart; // an M_CLCARD map
    qint64 siparisID = -99;
    // Only the list's lines of this transaction code (a list that other screens share).
    std::optional<qint64> trCode;
};

class BllDepo : public BaseRepository
{
public:
    BllDepo();
    ~BllDepo() override;

    using TransferArgs = DepoTransferArgs;

    // GET /tanimlamalar/depolar: on any code but 99 the reply's list replaces
    // `M_WAREHOUSE`. An error when the data is no list or cannot be stored.
    QCoro::Task<DbStatus> syncDepolar(bool showLoading = false);

    // Sends the working lines of `siparisID` as one transfer slip to /Belge/DepoTransferi
    // (with the waiting indicator) and answers true when the server took it (code 1); the
    // lines sent are then deleted. Any other answer keeps them and answers false. While a
    // transfer of the same list is under way, a second one sends nothing and answers false.
    //
    // A transfer keeps one identity (GUID) from its first send until it is known booked:
    // the identity is stored before the request goes. When one is stored, the server's
    // document check (type 1, module type 99) is asked first: a transfer it holds is done
    // (the lines it carried go; lines added since go as a new transfer, else true with
    // nothing sent); one it does not hold goes again under the same identity; no answer
    // to the check sends nothing and answers false.
    QCoro::Task<bool> depoTransferi(qint64 kaynakDepo, qint64 hedefDepo, LINE_DETAILS toplamlar,
                                    TransferArgs args = {});

    // The local store's key of the transfer of a list that is not yet known booked.
    static QString bekleyenTransferAnahtari(qint64 siparisID, std::optional<qint64> trCode);
    // The document check's type for a transfer slip (a document, found by its GUID).
    static constexpr int kBelgeKontrolTuru = 1;

    // The header the transfer sends (the JSON form of the header record).
    static Json transferBasligi(const LINE_DETAILS &toplamlar, const TransferArgs &args);

    // The ERP's transfer slips (/Belge/LogoStokFisListesi, transaction code 25) for the
    // filter's "tarih1", "tarih2", "aranan", "KAYNAK_DEPO" and "HEDEF_DEPO"; the server's
    // maps as they came, an empty list when the reply carries none.
    QCoro::Task<Json> depoTransferFisleri(Json filtre);
    // The same slips, or nothing when the reply carries no list (a failed request), so
    // that a screen can keep what it shows.
    QCoro::Task<std::optional<Json>> depoTransferFisleriOku(Json filtre);
    // The same slips read into a row store on the reply decoder's worker, no map made per
    // slip; nullptr when the reply carries no list of maps.
    QCoro::Task<std::shared_ptr<const QevSatirDeposu>> depoTransferFisleriDeposu(Json filtre);

    // The warehouses the signed-in user may use: the numbers of YETKILI_DEPOLAR (a JSON
    // list as text in the permission tree's AMBAR_YETKI; anything else counts as empty)
    // and the user's own WAREHOUSE_REF, in table order, at most the row limit.
    Rows yetkiliDepolariGetir();

private:
    // The form of the slips' call for the filter.
    Json transferFisFormu(const Json &filtre);
    std::unique_ptr<QevHttp> m_http;
    Ortak m_ortak;
    BllSiparisDetay m_siparisDetay;
    QevLocalStorage m_localStorage;
};
