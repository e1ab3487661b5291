#pragma once
// The document lines of `M_ORDER_LINE`.
#include "bllstokfiyat.h"
#include "bllstokkarti.h"
#include "classes/baserepository.h"
#include "classes/dbresult.h"
#include "classes/qevdialogservice.h"
#include "models/islemsonucu.h"
#include "models/line_details.h"
#include "models/m_clcard.h"
#include "models/m_item_price_list.h"
#include "models/m_order_line.h"
#include "models/m_tup_kimlik_karti.h"

#include <memory>
#include <limits>
#include <optional>
#include <qcorotask.h>
#include <string>
#include <vector>
#include "classes/ortak.h"
#include "view/bllviewstokkarti.h"

// Named arguments of `BllSiparisDetay::detayListele`.
struct DetayListeleArgs
{
    // Line maps to total instead of reading the table (the where text is then not used).
    std::optional<std::vector<Json>> fisDetaylari;
    // Values for the "?" marks of the where text.
    DbParams params;
    // Line records no longer needed (a screen's lines of the reload before): the lines read
    // go into their room instead of new records; the ones left over are freed.
    std::vector<M_ORDER_LINE> bosSatirlar;
};

// Named arguments of `BllSiparisDetay::siparisDetayEkle`.
struct SiparisDetayEkleArgs
{
    qint64 demandLineRef = 0;
    double dempeggetAmnt = 0.0;
    std::optional<qint64> depoID;        // the warehouse; none: the user's WAREHOUSE_REF
    bool iade = false;                   // a return document
    std::optional<Json> kampanyaBilgisi; // the campaign row (its CONDITEMCODE is kept)
    qint64 logicalref = 0;
    qint64 mtype = -1;                   // 1 order, 2 invoice, 3 dispatch note, 4 quote, else slips
    qint64 ordTransref = 0;
    bool returnValue = false;            // build and return the line, store nothing
    bool yalnizKimlik = false;           // the answer's SonucJSON holds the line's PK_ID alone
    // The stored line this call re-prices: it is the equal line, found by its PK_ID, so
    // a price filter (VARMI_FILTRELENECEK_SUTUNLAR 0) that compares with the new price
    // cannot make a second line of it.
    std::optional<qint64> satirPkId;
    std::optional<Json> seriLotBilgisi;  // SLREF, SERI_LOT_CODE, STTRANSREF, LOGICALREF, AMOUNT
    std::optional<std::string> specode;
    bool specode5 = true;                // multiply the quantity by the item's GIRIS
    std::optional<QevDateTime> tarih;
    std::optional<M_TUP_KIMLIK_KARTI> tkk;
    std::optional<Json> tkkSonrakiAsamaJson; // ID, KISA_KOD, FA_ICON, CSS_CLASS
    qint64 tupSayimDurum = 1;
    qint64 tupSayimYapilanIslem = 1;
    qint64 tupSayimYeniCari = -1;
    qint64 tupSayimYeniDepo = -1;
    // SPEC_FIELD3 of a new line: the mark of the screen whose line it is (none: unmarked).
    std::optional<std::string> satirIsareti;
};

// Named arguments of `BllSiparisDetay::siparisDetayGuncelle`.
struct SiparisDetayGuncelleArgs
{
    std::optional<M_CLCARD> cari;
    std::optional<qint64> depoID;
    bool fiyatGuncelle = false; // read the price from the price lists again
};

class BllSiparisDetay;

// A run of count lines under one working list (see BllSiparisDetay::sayimSatirlari).
class SayimSatirlari
{
public:
    ~SayimSatirlari();
    SayimSatirlari(const SayimSatirlari &) = delete;
    SayimSatirlari &operator=(const SayimSatirlari &) = delete;

    // The count line of the item row with the quantity and the count code (50 or 51), as
    // the line add answers it: 1 the line was built and stored (not stored when the
    // discount limit refused it: a snack bar told the user); 0 the item row does not read
    // as one or the database failed (SonucMesaji says why). SonucJSON stays empty.
    IslemSonucu ekle(const Json &stokSatiri, double miktar, qint64 trCode);
    // False once a write of the run failed: it stores nothing more.
    bool yazabilir() const;

    struct Durum;

private:
    friend class BllSiparisDetay;
    SayimSatirlari();
    std::unique_ptr<Durum> d;
};

class BllSiparisDetay : public BaseRepository
{
public:
    BllSiparisDetay();

    using ListeleArgs = DetayListeleArgs;
    using EkleArgs = SiparisDetayEkleArgs;
    using GuncelleArgs = SiparisDetayGuncelleArgs;

    // Adds an item to a document, working list or slip as a line of `M_ORDER_LINE`:
    // quantity (times the item's GIRIS), unit price (the given price row, else the price
    // choice) in its currency and in local currency, VAT rate and whether the price
    // includes VAT as the document kind wants, merged into an equal line of the same
    // list (same item, unit, list, customer, serial/lot, parked sale, variant, campaign
    // mark, cylinder and special code; with VARMI_FILTRELENECEK_SUTUNLAR also the price
    // and the note), held to the stock check and the line-discount limit, and stored.
    // A campaign line is dated 20 ms before its item's line of the same list, an item
    // line 20 ms after the item's campaign line.
    //   1  the line was built (SonucJSON); stored unless `returnValue`, or the discount
    //      limit refused it (a snack bar told the user);
    //   2  nothing changed: the cylinder is already on the list, or the stock check said no;
    //   99 a service item on a dispatch note (an alert told the user);
    //   0  the database failed or the item row does not read as one (SonucMesaji says
    //      why); nothing was stored.
    // Additions run one after another, in the order they were started, whichever object
    // started them: two quick scans of one item give one line.
    QCoro::Task<IslemSonucu> siparisDetayEkle(Json stokSatiri, M_CLCARD cari, qint64 belgeNo, double miktar,
                                              std::optional<M_ITEM_PRICE_LIST> fiyat, double iskonto1,
                                              double iskonto2, double iskonto3, std::string satirAciklama,
                                              qint64 status, qint64 trCode, qint64 lineType,
                                              std::optional<qint64> araSatisId, qint64 fiyatTipi, qint64 trackType,
                                              Json varyant, qint64 siteId, double iskonto4, double iskonto5,
                                              double iskonto6, EkleArgs args = {});

    // A run that adds the count lines of a whole warehouse under the list `belgeNo`, one
    // item at a time, in the caller's transaction: every line built, merged into an equal
    // line (of the list or of the run) and held to the line-discount limit as
    // siparisDetayEkle does it for a count line (no customer, an empty price record, price
    // type 2, no tracking, line type 4, status 0, site 0, parked sale 0, no variant, no
    // discounts), but the user's row, the settings and the list's stored lines are read
    // once, when the run starts, and new lines are written through one statement kept for
    // the run. Other additions wait until the run is dropped; it must not outlive this.
    QCoro::Task<DbResult<std::unique_ptr<SayimSatirlari>>> sayimSatirlari(qint64 belgeNo);

    // Stores a changed line (a map of its columns, with its PK_ID) as it stands: with
    // `fiyatGuncelle` re-priced from the price lists in local currency (a failed
    // re-pricing keeps the prices), the pegged quantity of a demand line set to its
    // AMOUNT, after the same stock check as a new line. A refusal stores nothing. False
    // when the check refused it or the database failed.
    QCoro::Task<bool> siparisDetayGuncelle(Json satir, qint64 modulTipi, bool iade, qint64 trCode,
                                           GuncelleArgs args = {});

    // The stock check of a line against the user's item rights (MALZEME_YETKI):
    //  - orders with SIPARISTE_NEGATIF_SEVIYE_KONTROLU 1 (not purchases) take at most the
    //    item row's CIKIS: more is refused with an alert naming the maximum;
    //  - other sales documents with SADECE_KENDI_STOKLARINI_GOREBILSIN 1 are refused the
    //    same way (service cards, CARDTYPE 3, pass), with 2 the user is asked;
    //  - a warehouse transfer (trade code 25) is held to the source warehouse's stock as
    //    the server reports it.
    // Returns, purchases and the slips 11, 12, 13, 50, 51 and -1 are never limited. True:
    // the line may be stored; a check that cannot be made (no item row, a CIKIS that is
    // no number, no server) answers true.
    QCoro::Task<bool> negatifSeviyeKontrol(Json stokSatiri, std::optional<qint64> depoNo, qint64 trCode,
                                           qint64 modulTipi, Json satir, bool iade, bool alis);

    // The stock of the item in the warehouse as the server reports it (0.0 when the
    // warehouse is not listed); none when the server's list could not be had.
    QCoro::Task<std::optional<double>> stokMiktariGetir(qint64 stokRef, qint64 depoNo);

    // Whether the user may give the line's own discount (MAX_ISKONTO_SATIR of the
    // document kind's rights); returns and campaign lines (`lineType` 1) always may.
    // Over the limit a snack bar names the item.
    bool iskontoOranKontrol(const M_ORDER_LINE &satir, bool iade, qint64 modulTipi, qint64 lineType = 0) const;

    // The discount the user gave on a line, in percent: DISCOUNT1 + 2 + 3, less DISCOUNT1
    // when CAMPAIGNREFS1 is 1 or more (a campaign set it), else less DISCOUNT2 when
    // CMPGLINEREF is 1 or more.
    static double getKampanyaSatirToplamIskontoOrani(const M_ORDER_LINE &satir);

    // Prices and totals the lines "select * from M_ORDER_LINE where " + `whereText` (the
    // text may end in an ORDER BY; no row limit), in the order read, or the given
    // `fisDetaylari`. Every line is priced with the document's `trCode` (only the
    // discount of a retail sale, 7, depends on it) and gets its own total columns; the
    // totals, the VAT groups (in the order their rate first occurs) and the discount the
    // user gave outside campaigns are plain sums, never rounded. A database error or a
    // line that does not read as a line fails the whole call.
    QCoro::Task<DbResult<LINE_DETAILS>> detayListele(std::string whereText, qint64 trCode,
                                                     ListeleArgs args = {});

    // Prices and totals lines already read, as `detayListele` does with the lines it reads:
    // a list changed in memory (one line read back, one dropped) totals as a new reading.
    static LINE_DETAILS toplamla(std::vector<M_ORDER_LINE> satirlar, qint64 trCode);

    // What one priced line adds to the totals.
    struct SatirTutarlari
    {
        double toplam = 0, araToplam = 0, genelToplam = 0, toplamIskonto = 0, toplamKdv = 0, ekVergi = 0, kdvOrani = 0,
               kampanyasizIskonto = 0;
        bool araToplamda = true; // not a service line (LINETYPE 5)
        bool kampanyali = false; // a campaign line (SITEID 1): no discount of the user's
    };
    // The same for a list of which only some lines changed: `tutarlar` holds, one a line in
    // the list's order, the amounts of a line already priced with `trCode` (its own amount
    // fields written), none for a line to price now, which then gets its amounts there
    // (when the sizes differ every line is priced). The totals are added up in the lines'
    // order, so they equal those of a whole new pricing to the last bit.
    static LINE_DETAILS toplamla(std::vector<M_ORDER_LINE> satirlar, qint64 trCode,
                                 std::vector<std::optional<SatirTutarlari>> &tutarlar);

    // The running sums of priced lines, added one line after another as a whole pricing
    // adds them (the VAT groups in the order their rate first occurs).
    struct Toplam
    {
        double toplam = 0, araToplam = 0, genelToplam = 0, toplamKdv = 0, toplamIskonto = 0, ekVergi = 0,
               kampanyasizIskonto = 0;
        std::vector<std::pair<double, double>> kdvGruplari; // rate, VAT
        std::vector<qint64> grupSonPk;                     // each group's newest line
        void ekle(const SatirTutarlari &t, qint64 pk = 0);
        // The totals' fields of a list (TOPLAM ... TOPLAM_KDV_GROUP); `yeniOnce`: the VAT
        // groups in the order their rate first occurs in the list newest first.
        void yaz(LINE_DETAILS &d, bool yeniOnce = false) const;
    };
    // The sums of a gas-cylinder slip: all lines, the incoming and the outgoing ones, and
    // the largest PK_ID added (a line with a larger one may be added to them).
    struct GirisCikisToplami
    {
        Toplam hepsi, giren, cikan;
        qint64 sonPk = std::numeric_limits<qint64>::min();
        bool gecerli = false;
    };

    // The same for a gas-cylinder slip, with the lines split by their own TRCODE into
    // incoming (1) and outgoing (7, 8) and each side totalled on its own (_ALIS, _SATIS);
    // the document's amounts become outgoing less incoming. Lines of other codes are only
    // in DETAYLAR. The amounts are added up oldest line (least PK_ID) first, whatever the
    // order of the list, so lines added later add to the sums as a new reading adds them.
    QCoro::Task<DbResult<LINE_DETAILS>> detayListeleGirisCikis(std::string whereText, qint64 trCode,
                                                               DbParams params = {});
    // The same over lines already read (a list changed in memory totals as a new reading);
    // `toplamlar`, when given, gets the sums for `girisCikisaEkle`.
    static DbResult<LINE_DETAILS> toplamlaGirisCikis(std::vector<M_ORDER_LINE> satirlar, qint64 trCode,
                                                     GirisCikisToplami *toplamlar = nullptr);
    // New lines, each with a PK_ID larger than every line of `d` and newest first, put in
    // front of its lines (and of its incoming or outgoing lines) and added to `toplamlar`,
    // the sums `d` was totalled with: `d` then equals a new reading of all its lines, to
    // the last bit, without pricing the others again. False (nothing changed) when a
    // line's PK_ID is not larger or the sums are not those of `d`.
    static bool girisCikisaEkle(LINE_DETAILS &d, GirisCikisToplami &toplamlar, std::vector<M_ORDER_LINE> yeniler,
                                qint64 trCode);

    // The bulk line edit: every line gets the price of one price-list group (`grupKodu`
    // not empty) and/or one VAT rate (`kdv`), written straight into its row by PK_ID;
    // nothing else of the row changes (discounts and stored amounts stay). A line's group
    // price is the PRICE of the first row of the group for its item and unit, turned
    // into local money as a line add turns a price row in a foreign currency; 0.0 when
    // the group has no such row or its price is empty. The group's rows are read once.
    // All lines change in one transaction, or none. Lines without PK_ID are left out.
    // Answers the number of lines written (0 when neither option is given).
    DbResult<qint64> topluKalemGuncelle(const std::vector<M_ORDER_LINE> &satirlar, const std::string &grupKodu,
                                        std::optional<double> kdv);

private:
    BllStokFiyat m_stokFiyat;
    BllViewStokKarti m_viewStokKarti;
    Ortak m_ortak;
    std::unique_ptr<QevDialogService> m_dialogs = QevDialogService::olustur();
    BllStokKarti m_stokKarti;
};
