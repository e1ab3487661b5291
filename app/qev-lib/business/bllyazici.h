#pragma once
// Printing of documents, collections and slips: the one object every screen asks to print.
//
// Screens print through `yazdir`. The print dispatcher is installed as the one
// process-wide printer with `dagiticiyiKur` (App::init does it; tests may install a
// recorder with `setYazdirici`). While none is installed nothing can print: `yazdirabilir`
// is false, and the screens offer no printing at all (no print button, no "print now?"
// question) rather than a button that does nothing.
//
// The dispatcher takes one of two roads:
//   - the device road, with the device setting PRINTER_TYPE 2 and the system setting
//     PERAKENDE_VARSAYILAN_ISLEM other than 1: the document goes as one JSON text frame to
//     the local device service, to the fiscal cash register (":3001/yazarkasa") or the
//     receipt printer (":3010/yazici"); only the channel the message goes on is opened,
//     and one already open is used as it is (QevWebSocket keeps one channel per path);
//   - the design road otherwise: the document is filled into its print design, rendered as
//     PDF by the server and shared or printed (BtYazici::fisYazdir); with
//     BELGE_ISLEM_SONRASI_YAZDIRMA_TASARIM_SOR the user picks the design first.
// A collection never takes the device road: the device service has no collection
// message, and the document message would print the document that shares its id.
// `yazdir` completes once the road is taken and the design question is answered; the
// message or the PDF is finished afterwards, without the caller waiting.
//
// Device addresses and frames are never logged: the address carries the user's
// credentials and the frames the customer's data.
#include "classes/qevjson.h"
#include "models/m_clcard.h"
#include "models/m_order_line.h"
#include "models/malteslimfisi.h"
#include "models/malteslimfisiekbilgiler.h"
#include "models/odemelistesi.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class QObject;

// What is printed, beside the document id (-1 for a document that is not stored).
struct YazdirArgs
{
    bool iade = false;               // a return document
    int islemTuru = 1;               // the module: 1 order, 2 invoice, 3 dispatch note, 4 quote
    int belgeTur = 1;                // 1 a document, 2 a collection
    qint64 faturaTuru = -1;          // the invoice kind, sent as FATURA_TURU
    bool perakende = false;          // a retail sale
    // On the device road: the lines as a non-fiscal information slip (operation 100) on
    // the printer, never on the cash register (a print of a sale that is not stored).
    bool bilgiFisi = false;
    // On the design road: what the user is told when the PDF cannot be made.
    std::optional<QString> hataMetni;
    std::optional<double> eskiBakiye;  // the customer's balance before the document
    std::optional<double> yeniBakiye;  // and after it
    std::optional<double> dovizKuru;   // the exchange rate of a collection in a foreign currency
    std::optional<Json> fis;           // the header map, for a document without a stored one
    std::optional<Json> fisDetaylari;  // the line maps, for a document without a stored one
    std::optional<std::vector<OdemeListesi>> odemeListesi; // the payment parts of a retail sale
    std::optional<M_CLCARD> onTanimliCari; // the customer card to print with
};

// Named arguments of `BllYazici::wsBelgeYazdir`.
struct WsBelgeArgs
{
    std::optional<M_CLCARD> cari;
    qint64 islemTuru = 3;
    // The operation's selector in place of the retail mode or `islemTuru` (4: an
    // information slip).
    std::optional<qint64> secici;
    std::optional<std::vector<OdemeListesi>> odemeListesi;
};

// Named arguments of `BllYazici::mtmYazdir`.
struct MtmYazdirArgs
{
    std::optional<std::vector<M_ORDER_LINE>> detaylar; // the slip's lines as records
    std::optional<Json> detaylarDynamic;               // the lines as loose maps, sent as they are
    qint64 islem = 102;
};

class BllYazici
{
public:
    using Yazdirici = std::function<QCoro::Task<void>(QObject *context, qint64 belgeId, YazdirArgs args)>;

    BllYazici();
    ~BllYazici();
    BllYazici(const BllYazici &) = delete;
    BllYazici &operator=(const BllYazici &) = delete;

    // Installs (or, with an empty function, removes) the process-wide printer.
    static void setYazdirici(Yazdirici yazdirici);
    static bool yazdirabilir();
    // Installs the print dispatcher below as the process-wide printer.
    static void dagiticiyiKur();

    // Prints through the installed printer; nothing without one.
    QCoro::Task<void> yazdir(QObject *context, qint64 belgeId, YazdirArgs args = {});

    // The dispatcher: takes the road (the design question answered) and starts the print
    // without waiting for it.
    QCoro::Task<void> yolSec(qint64 belgeId, YazdirArgs args);

    // The design the user picks for the kind ("TMT" for collections; "SFT", "FT", "IT",
    // "DT" by module, else "FT"; and the designs of every kind, "-1"), in stored order:
    // its ID, 0 when confirmed without a choice, -1 when nothing is stored or the dialog
    // is dismissed.
    QCoro::Task<int> yaziciTasarimiSec(int belgeTur, int islemTuru);

    // Builds the document print message and sends it (false when nothing was sent: no
    // stored header for the id, unreadable lines, no channel).
    QCoro::Task<bool> wsBelgeYazdir(qint64 belgeId, qint64 faturaTuru, std::optional<Json> fis,
                                    std::optional<std::vector<Json>> fisDetaylari, bool iade, bool perakende,
                                    WsBelgeArgs args = {});
    // The operation code of a document print message for a selector value.
    static int islemKodu(qint64 secici);
    // True when the print takes the device road (PRINTER_TYPE 2, a retail mode other than 1).
    static bool cihazYolu();

    // Sends one message: channel code 1 without the printer flag to the cash register,
    // anything else to the printer; a missing or ended channel is opened once. False when
    // no channel could be opened.
    bool wsSend(qint64 kanalKodu, const Json &mesaj, bool yazici);

    // The register's answer to a retail sale: 1 keep the sale, 0 do not; nothing (the
    // reason logged) when the reply is not JSON, has no `Mesaj` or no whole number in it.
    QCoro::Task<std::optional<int>> perakendeYazarkasaResult(std::optional<QString> cevap, bool iade);
    // The whole number of a register reply's `Mesaj`; nothing when the reply is not JSON,
    // has no `Mesaj` or no whole number in it.
    static std::optional<qint64> yazarkasaKodu(const QString &cevap);

    // The header of a print job for a document without a stored header: FICHENO
    // "Temp-" + 7 characters of a new GUID, DOCODE "Temp-" + 3 characters of another,
    // GENEXP1..GENEXP4 "", and the customer's CLCARD_DEFINITION (DEFINITION_),
    // CLCARD_DEFINITION2 (DEFINITION2), ADDR1, ADDR2, TELNRS1, TELNRS2, TOWN, CITY,
    // FAXNR, TAXOFFICE, TAXNR, TCKNO, EMAILADDR.
    static Json tanimsizFisOlustur(const M_CLCARD &cari);

    // The goods-delivery slip: from its design unless PRINTER_TYPE is 2; then, when it
    // has lines, as the message {ISLEM, DATA {DETAYLAR, BASLIK}} on a fresh printer
    // channel. False when nothing went to the device service.
    QCoro::Task<bool> mtmYazdir(MalTeslimFisiEkBilgiler ekBilgi, MtmYazdirArgs args = {});
    // The slip message of a built slip.
    static Json mtmMesaji(const MalTeslimFisi &fis, qint64 islem, const std::optional<Json> &detaylarDynamic);

    // The filling slip {ISLEM 104, DATA} on the printer channel.
    bool dolumYazdir(const Json &veri);

    struct Private;

private:
    Private &d();
    std::unique_ptr<Private> m_d;
};
