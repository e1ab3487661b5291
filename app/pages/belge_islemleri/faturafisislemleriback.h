#pragma once
// The database and business work on a document's lines and header that every screen
// building a document line by line shares: the document editor, the point of sale, the
// controlled approvals, the gas-cylinder documents, the quotes. Each screen makes its own.
//
// It works on working lists: `M_ORDER_LINE` rows under a pseudo header (-1 for the editor
// and the point of sale, other negative ids for other screens) and the customer's
// `LOGICALREF`, optionally narrowed to a parked sale (`ARA_SATIS_ID`). Pricing, totals,
// VAT and the stock and discount checks of a line are the line business class's; this
// class adds the choices a user makes before a line can exist (variants, serial/lot
// numbers), re-pricing, general discounts, reservation, delivery dates, the e-document
// kind, the item search, and the confirmation that turns a working list into a stored,
// unsent document (`fisOnayla`).
//
// It keeps no state between calls; everything lives in the tables.
#include "business/bllbankahesap.h"
#include "business/bllcarikart.h"
#include "business/bllsiparisbaslik.h"
#include "business/bllsiparisdetay.h"
#include "business/bllstokfiyat.h"
#include "business/bllstokkarti.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/dbresult.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/qevlocalstorage.h"
#include "models/line_details.h"
#include "models/m_bank_acc.h"
#include "models/m_clcard.h"
#include "models/m_item_price_list.h"
#include "models/m_order_fiche.h"
#include "models/m_order_line.h"
#include "models/m_tup_kimlik_karti.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <string>
#include <vector>

class QObject;

// Named arguments of `FaturaFisIslemleriBack::detayEkle`.
struct DetayEkleArgs
{
    std::optional<qint64> araSatisID;
    qint64 demandLineRef = 0;
    double dempeggetAmnt = 0.0;
    std::optional<qint64> depoID;
    bool iade = false;
    double iskonto1 = 0.0, iskonto2 = 0.0, iskonto3 = 0.0;
    std::optional<qint64> lineType;        // none: 5 for a service card, else 0
    qint64 logicalref = 0;
    qint64 ordTransref = 0;
    std::optional<qint64> ptype;           // none: 2 (sales prices)
    std::string satirAciklama;
    std::optional<Json> seriLotBilgisi;    // a serial/lot entry chosen before
    qint64 siparisID = -1;
    std::optional<qint64> satirPkId;       // the stored line re-priced (see SiparisDetayEkleArgs)
    qint64 siteID = 0;
    std::optional<Json> sonrakiAsama;      // the cylinder's next stage
    std::optional<std::string> specode;
    bool specode5 = true;
    std::optional<QevDateTime> tarih;
    std::optional<M_TUP_KIMLIK_KARTI> tkk;
    std::optional<Json> varyantBilgisi;    // a variant chosen before: no chooser opens
    std::optional<std::string> satirIsareti; // written to SPEC_FIELD3: whose line it is
    // When given, gets the PK_ID of every line the add stored (a new line or the equal
    // line it raised), so a screen can read back only those.
    std::vector<qint64> *saklananSatirlar = nullptr;
};

// Named arguments of `FaturaFisIslemleriBack::detayListele`.
struct FisDetayListeleArgs
{
    std::optional<qint64> araSatisID;
    qint64 siparisID = -1;
    std::vector<M_ORDER_LINE> bosSatirlar; // records whose room the lines are read into
    std::optional<qint64> trCode;          // only the lines of this TRCODE
    std::optional<std::string> satirIsareti; // only the lines with this SPEC_FIELD3
    std::optional<std::vector<qint64>> pkIdleri; // only these lines (none: every line)
};

// Named arguments of `FaturaFisIslemleriBack::detayGuncelle`.
struct FisDetayGuncelleArgs
{
    std::optional<qint64> depoID = 0;
    bool mtypeSifirdanKucukseKdvSifiraCekilecek = true;
};

// Named arguments of `FaturaFisIslemleriBack::stokAra`.
struct FisStokAraArgs
{
    std::optional<Json> aramaParametreleri;
    bool iade = false;
    bool online = false;
    int stokID = -1;
    // Set to true when the online search could not be made (the list then comes back
    // empty), so a caller can tell a failed search from one without hits.
    bool *basarisiz = nullptr;
};

// Named arguments of `FaturaFisIslemleriBack::fisOnayla`.
struct FisOnaylaArgs
{
    // The header fields: FIS_NO, BELGE_NO, ACIKLAMA1..3, OZEL_KOD, VADE_TARIHI,
    // SEVK_ADRESI, UPDCURR, UPDTRCURR.
    std::optional<Json> parametreler;
    qint64 status = 0;
    qint64 accepteInv = -1;               // below 0: ACCEPTEINV stays empty
    std::optional<qint64> depoID;
    std::optional<qint64> slsmanRef;
    std::optional<Json> odemePlani;       // a chosen payment plan (LOGICALREF)
    qint64 projeId = 0;
    std::optional<Json> sevkHesapCarisi;  // a ship-to account customer (LOGICALREF)
    std::optional<QDateTime> tarih;
    bool teklifGuncelleme = false;
    qint64 logicalref = 0;
    qint64 siparisID = -1;                // the pseudo header of the working lines
    std::optional<Json> torbaCari;
    std::optional<Json> islemSonucJson;   // YETKI_KOD and OZEL_KOD decided by the point of sale
    bool bildirim = true;
    // The after-work of a stored document (the location stamp and the notice, 200 ms
    // later) runs on by itself instead of being awaited: a till goes on to its next sale.
    bool sonrasiBeklenmesin = false;
    bool returnValue = false;             // only build the header; nothing is written
    bool bekletilsin = false;             // stored held back from any upload (IS_SYNC 3)
    // Only these lines of the working list are bound (a cylinder slip's one direction).
    std::optional<std::vector<qint64>> satirPkIdleri;
};

class FaturaFisIslemleriBack
{
public:
    FaturaFisIslemleriBack();
    ~FaturaFisIslemleriBack();
    FaturaFisIslemleriBack(const FaturaFisIslemleriBack &) = delete;
    FaturaFisIslemleriBack &operator=(const FaturaFisIslemleriBack &) = delete;

    using EkleArgs = DetayEkleArgs;
    using ListeleArgs = FisDetayListeleArgs;
    using GuncelleArgs = FisDetayGuncelleArgs;
    using AraArgs = FisStokAraArgs;
    using OnaylaArgs = FisOnaylaArgs;

    // ---- E-document kind ---------------------------------------------------------------

    // {ID, TEXT, PATH}: 1 "E-Fatura", 0 "E-Arşiv" or -1 "Kağıt fatura". A customer whose
    // ACCEPTEINV is 1 gets the e-invoice, one with 0 the e-archive, while the e-document
    // setting of the kind (E_IRSALIYE_TURU for a dispatch note, kind 3, E_FATURA_TURU
    // otherwise) is 1 and the paper flag is not set; else paper, which becomes the
    // e-archive when KAGIT_FATURAYA_IZIN_VERME is on. With that setting on, paper is not
    // allowed, so the paper flag counts as unset.
    static Json getFaturaTuru(const M_CLCARD &cari, qint64 belgeTuru, bool kagitFatura);

    // ---- Lines ---------------------------------------------------------------------------

    // The totals of the customer's lines under `siparisID` (and of the parked sale when
    // given), newest first. The values are bound, never spliced into the statement.
    QCoro::Task<DbResult<LINE_DETAILS>> detayListele(M_CLCARD cari, qint64 trCode, ListeleArgs args = {});
    // The same listing of a header's lines split into incoming and outgoing ones.
    QCoro::Task<DbResult<LINE_DETAILS>> detayListeleGirisCikis(M_CLCARD cari, qint64 trCode, qint64 siparisID);

    // Adds an item (a VW_ITEMS row, or a map holding one under STOK_KARTI; its
    // EKLENEN_MIKTAR above 0 replaces the quantity) to the working list once its variants
    // and serial/lot numbers are chosen:
    //  - an item sold per variant (CANCONFIGURE 1) with no variant given opens the variant
    //    chooser; a tracked item (TRACKTYPE above 0; never on an order) with no serial/lot
    //    given opens the serial/lot picker, once per chosen variant. An empty or cancelled
    //    choice shows "uyari" / "urun_takip_turu_sec" and adds nothing (2); a picker that
    //    this program does not have shows the generic failure alert (2);
    //  - each chosen variant's GIRILEN_MIKTAR, then each serial/lot entry's
    //    KULLANILACAK_MIKTAR, sets the quantity of its line.
    // Answers the code of the last line add (1 added, 2 refused, 99 failed), 0 when the
    // item fits none of the cases. When the screen of `context` goes away meanwhile,
    // nothing more is added (2).
    QCoro::Task<int> detayEkle(QObject *context, Json stok, M_CLCARD cari, double miktar, qint64 trCode,
                               std::optional<M_ITEM_PRICE_LIST> fiyat, qint64 belgeTuru, double iskonto4,
                               double iskonto5, double iskonto6, EkleArgs args = {});

    // Deletes the line (its audit row goes to M_LOG); only a line of `siparisID`.
    DbStatus detaySil(qint64 pkId, qint64 siparisID = -1);
    // Deletes every line of the header and customer (and parked sale when given).
    DbStatus detaylariSil(qint64 siparisID, qint64 cariRef, std::optional<qint64> araSatisID = std::nullopt);
    // The list that lines built to replace all of `siparisID`'s are stored under until they
    // take the old lines' place (`detaylariTasi`): a pseudo header no document or working
    // list uses, one for each document (the working list's, one for each customer).
    static qint64 yedekListe(qint64 siparisID);
    // Moves every line of the header `kaynak` and customer to the header `hedef`.
    DbStatus detaylariTasi(qint64 kaynak, qint64 hedef, qint64 cariRef);

    // Stores a changed line through the line business class (stock check included); below
    // kind 1 its VAT becomes 0 unless told otherwise.
    QCoro::Task<bool> detayGuncelle(Json satir, qint64 belgeTuru, bool iade, qint64 trCode, GuncelleArgs args = {});

    // Re-prices each working line for the pricing customer and payment plan: the new sales
    // price of its item and unit, the customer's DISCRATE (above 0) as discount 3, the
    // quantity, serial/lot and variant kept; a line whose item is not in VW_ITEMS is
    // skipped. With FIYAT_INDIRIMI_YUZDE_OLARAK_YANSIT a lower new price keeps the list
    // price (TPRICE) and turns the reduction into discount 1. Lets the event loop run
    // between lines. Answers how many lines were re-priced; stops when the screen of
    // `context` goes away.
    QCoro::Task<int> fiyatGuncelleMethod(QObject *context, qint64 trCode, std::vector<M_ORDER_LINE> satirlar,
                                         M_CLCARD fiyatCari, std::optional<qint64> odemePlani, M_CLCARD satirCari,
                                         qint64 belgeTuru);
    // The percentage rule of a price `x` against a list price `tPrice` (none counts as
    // 1): below a positive list price the price stays the list price and the reduction
    // becomes discount 1 (rounded like typed money); otherwise the price is x, discount 1
    // is 0. {PRICE, DISCOUNT1}; never infinite.
    struct YuzdeFiyat
    {
        double fiyat = 0;
        double iskonto1 = 0;
    };
    static YuzdeFiyat fiyatIndirimiIskontoKontrol(double x, std::optional<double> tPrice);

    // Delivery date and reservation of every line of the customer and header, in one
    // statement: DUEDATE := the date; DORESERVE 1, RESERVEDATE := the date, RESERVEAMOUNT
    // := the line's AMOUNT. The date is stored as the lines' local date-time text.
    DbStatus teslimTarihiIslemi(qint64 cariRef, qint64 siparisID, const QDateTime &tarih);
    DbStatus rezerveIslemi(qint64 cariRef, qint64 siparisID, const QDateTime &tarih);

    // The item search of the document screens: the server's with `online`, else the
    // local one over VW_ITEMS. A failed search gives an empty list.
    QCoro::Task<Json> stokAra(QString aranan, qint64 belgeTuru, AraArgs args = {});

    // Writes the general discount dialog's map into every line of the totals, in one
    // transaction: amount mode (tutarsalIndirim) gives discount 1 = 100 × indirimDegeri /
    // GENEL_TOPLAM, discounts 2 to 6 kept (nothing changes when the grand total is 0);
    // percent mode writes indirimDegeri and indirim2..6 as discounts 1 to 6 (absent: 0).
    // A value that is no finite number is refused and nothing is written.
    DbStatus genelIndirimUygula(const Json &indirim, const LINE_DETAILS &toplamlar);

    // Copies the seven totals into the stored header of that PK_ID; nothing else of it
    // (its send state included) changes. A missing header is an error.
    DbStatus siparisGuncelle(const LINE_DETAILS &toplamlar, qint64 pkId);

    // The bank accounts the user may use whose SPECODE is "POS".
    std::vector<M_BANK_ACC> bankaHesaplari() const;

    // ---- Confirmation --------------------------------------------------------------------

    // The header a confirmation writes, from the totals, the customer, the signed-in user
    // and the header fields; nothing is stored.
    static M_ORDER_FICHE fisBasligiOlustur(const LINE_DETAILS &toplamlar, const M_CLCARD &cari, qint64 belgeTuru,
                                           qint64 trCode, qint64 dovizTipi, const QString &belgeNo,
                                           const OnaylaArgs &args);

    // Turns the working list into a stored, unsent document, in one transaction: the
    // header (IS_SYNC 0), the customer's balances for a sales or purchase invoice (kind 2,
    // codes 7/8 and 1), the items' stock figures for an invoice or dispatch note when
    // SATISTA_STOK_GUNCELLENSIN is on, and the binding of the working lines of
    // (`siparisID`, the customer — or the default customer with `onTanimliCari` —,
    // `araSatisID`) to the header. Any failure writes nothing and answers the error; a
    // working list that holds none of the lines the totals name (confirmed already) is
    // refused. `cari` is the caller's card: it shows the new balances when the document
    // is stored (it is touched only before the task's first wait, so a screen that goes
    // away meanwhile leaves nothing dangling). Then, after 200 ms, the document's
    // notification (not for the default
    // customer, not without `bildirim`) and the position stamp start. With `returnValue`
    // only the header is built and answered.
    QCoro::Task<DbResult<M_ORDER_FICHE>> fisOnayla(LINE_DETAILS toplamlar, M_CLCARD &cari, qint64 belgeTuru,
                                                   qint64 trCode, qint64 dovizTipi, bool onTanimliCari,
                                                   qint64 araSatisID, QString belgeNo, OnaylaArgs args = {});
    // The writing part of `fisOnayla`, at once: one transaction, or a savepoint inside the
    // caller's, so that a caller can store several documents as one. `cari` gets the new
    // balances when it is stored.
    DbResult<M_ORDER_FICHE> fisYaz(const LINE_DETAILS &toplamlar, M_CLCARD &cari, qint64 belgeTuru, qint64 trCode,
                                   qint64 dovizTipi, bool onTanimliCari, qint64 araSatisID, const QString &belgeNo,
                                   const OnaylaArgs &args);
    // What follows a stored document: 200 ms later its notification (unless `bildir` is
    // false) and its position stamp. Uses nothing of this object.
    static QCoro::Task<void> fisSonrasi(M_ORDER_FICHE baslik, qint64 cariRef, qint64 belgeTuru, qint64 trCode,
                                        bool bildir);

private:
    QCoro::Task<std::optional<Json>> varyantSec(QObject *context, const Json &stok);
    QCoro::Task<std::optional<Json>> seriLotSec(QObject *context, const Json &stok, const Json &varyantIdleri);

    Ortak m_ortak;
    BllViewStokKarti m_viewStokKarti;
    BllSiparisDetay m_siparisDetay;
    BllSiparisBaslik m_siparisBaslik;
    QevLocalStorage m_localStorage;
    BllBankaHesap m_bankaHesap;
    std::unique_ptr<QevDialogService> m_dialogs = QevDialogService::olustur();
    BllStokFiyat m_stokFiyat;
    BllCariKart m_cariKart;
    BllStokKarti m_stokKarti;
};
