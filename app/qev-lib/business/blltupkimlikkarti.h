#pragma once
// The gas-cylinder identity cards of `M_TUP_KIMLIK_KARTI`: their search for the cylinder
// screens, the stage a cylinder reaches with its next movement, the exchange cylinders
// (a foreign firm's cylinder made a local card from its label) and the incremental
// download of the cards.
//
// Movement states (`HAREKET_DURUM_ID`): at the customer 8, 9; full 5, 7, 11, 12, 15, 201;
// empty 4, 6, 10, 14.
#include "artimliindirme.h"
#include "bllsbttuphareket.h"
#include "classes/baserepository.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/ortak.h"
#include "classes/qevlocalstorage.h"
#include "models/m_clcard.h"
#include "models/m_tup_kimlik_karti.h"
#include "view/bllviewstokkarti.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class QObject;
class QevSatirDeposu;

// The named arguments of the card search; -1 (or empty) leaves a filter out.
struct TupKimlikKartiAraSecenekleri
{
    int depoNr = -1;         // the warehouse of the last state (0 is a warehouse)
    int dolulukDurumu = -1;  // 1 the full group, 0 the empty group
    // A condition of the caller: fixed SQL with "?" marks and the values bound to them;
    // whatever a user typed or scanned goes into the values, never into the text.
    StokAraEkKosul ekSorgu;
    std::vector<qint64> hareketDurumIDList; // ignored when dolulukDurumu is given
    qint64 musteriID = -1;   // that customer's cylinders that are at the customer
    std::optional<Json> parametreler; // the search options (nivroAramaParametreleri)
    qint64 stokID = -1;
    bool takeDahil = true;   // false: no row limit
    qint64 tkkID = -1;
    qint64 tupSahibiID = -1;
};

// One row of the search-option menu: the option key, its title and whether it is ticked.
struct TupAramaMenuSatiri
{
    std::string anahtar;
    QString baslik;
    bool isaretli = false;
};

class BllTupKimlikKarti : public BaseRepository
{
public:
    BllTupKimlikKarti();

    // ---- Search ------------------------------------------------------------------------

    // The cards that pass every given filter and, for a search text, one of its tests:
    // the serial number equal to the text, and per ticked option the extra barcode equal,
    // the item name (Turkish capitals folded) containing it, the Sanbak serial equal, the
    // text ending with the integration serial, the maker's serial LIKE the text (the last
    // three only when the column is not empty). A text holding "!%!%!%" is searched up to
    // it. An empty text finds every card, or none when the cylinder settings restrict the
    // search options and forbid an empty search. Every value is bound; an extra condition
    // that could carry a value in its text is refused.
    DbResult<Rows> tupKimlikKartiAra(const QString &aranan, const TupKimlikKartiAraSecenekleri &secenekler = {}) const;
    // The same search read on a worker straight into a row store (the window's thread
    // only waits): for the card list, where it finds every card of the table.
    QCoro::Task<DbResult<std::shared_ptr<const QevSatirDeposu>>>
    tupKimlikKartiAraDeposu(QString aranan, TupKimlikKartiAraSecenekleri secenekler) const;
    // The condition (after "where") and the values of that search.
    DbResult<std::pair<std::string, DbParams>> tupKimlikKartiAraSorgusu(
        const QString &aranan, const TupKimlikKartiAraSecenekleri &secenekler) const;

    // The movement types equal on every given column (with the row limit).
    DbResult<Rows> getSabitTupHareketler(const Json &filtre) const;

    // The stage a cylinder reaches from the movement type `mevcutHareketID` with a movement
    // of the module ("MU" customer documents, "DT" warehouse transfer: the first entry of
    // the module's list in the type's SONRAKI_ASAMA_JSON, or in the default table when
    // that is null; "DLM" filling: built, full when coming from 5, 7, 9, 11, 12 or 15):
    // {MODEL: the movement type reached, JSON: the stage entry}. The ready-made result
    // when one is given. None (and the reason in the log) when a movement type is not
    // stored, the module has no list or another module is asked.
    std::optional<Json> sonrakiAsamaGetir(qint64 mevcutHareketID, const QString &modulKodu,
                                          std::optional<Json> sonrakiAsama = std::nullopt) const;

    // The search-option button of the cylinder screens: a search icon in the theme colour,
    // the tooltip "_DigerIslemlerPage" and five check-box rows; ticking one sets its key in
    // the map and stores the whole map under "nivroAramaParametreleri". Null when the
    // cylinder settings restrict the options, or no component kit is loaded. The map must
    // outlive the button; the button has no parent.
    QObject *aramaParametre(Json &parametreler) const;
    // One row of that menu: the key, its label through the language lookup, and its box
    // as the map has it (unticked when absent).
    static TupAramaMenuSatiri getPopupMenuItem(const Json &parametreler, const char *anahtar, const char *baslik);
    // The component kit registers how the button is made.
    using AramaParametreKurucu = std::function<QObject *(Json &parametreler, std::vector<TupAramaMenuSatiri> satirlar,
                                                         std::function<void()> degisti)>;
    static void setAramaParametreKurucu(AramaParametreKurucu kurucu);

    // ---- Exchange cylinders ------------------------------------------------------------

    // A card for a foreign firm's cylinder from its scanned label (split at the device
    // setting NIVRO_BARKOD_AYRAC): part 0 the serial, 1 the firm's barcode, 3 its product
    // code, 5 the last test (year and month), 6 the production date (its first seven
    // characters, year and month). A stored card with that serial is returned as it is.
    // Otherwise the product code is matched to an item through the server (or picked in
    // the item list preset to special code "TUP", the matching then stored on the
    // server), the card is stored with the stage of a "MU" movement from 10 (a filling
    // customer) or 11, the local cards are uploaded and the stored card is returned.
    // None when the label is too short or its dates are no whole numbers, no stage is
    // known, no item was matched, or the matching could not be stored. The item list
    // opens over `context` (the root navigator when none).
    QCoro::Task<std::optional<M_TUP_KIMLIK_KARTI>> degisimTupuEkle(std::vector<QString> parcalar, M_CLCARD cari,
                                                                   QObject *context = nullptr);
    // Uploads the cards made here and not yet sent (IS_SYNC 0, at most the row limit per
    // call): POST /TupKimlikKarti/DegisimTupKimlikKartiEkle with `eklenecek_tkk_list`. On
    // code 1 every sent card that the reply lists by its serial takes the server's `ID`
    // and IS_SYNC 1; a card the reply does not list stays unsent and goes again. Uploads
    // run one at a time.
    static QCoro::Task<DbStatus> syncDegisimTupKimlikKartlari();

    // The item list page as a single-item picker, made with its preset filter; the
    // screens register it (none in a program without them).
    using StokListeSayfasiKurucu = std::function<QObject *(const Json &filtre)>;
    static void setStokListeSayfasiKurucu(StokListeSayfasiKurucu kurucu);
    // The filter the picker of an exchange cylinder starts with.
    static Json degisimTupuStokFiltresi();
    // The first day of the month of a label's date ("2019.04", "2015/11"); none when the
    // year or month is no whole number or no month.
    static std::optional<QDate> etiketTarihi(const QString &metin);

    // ---- Download ----------------------------------------------------------------------

    // The incremental download of the cards (GET /TupKimlikKarti/TupKimlikKartlari, keyed
    // by SERI_NO): only a reply of code 1 is stored; the exchange cards go up first; a
    // not-integrated card whose serial is stored replaces the stored one; the
    // acknowledgement (POST /TupKimlikKarti/TkkJvrOperations, `jvr_add_tkk` and
    // `jvr_update_tkk` as comma-joined ids) is sent also when both lists are empty. With
    // `showLoading` the overlay stands over the page of `context` and is closed whatever
    // happens.
    QCoro::Task<DbStatus> syncTupKimlikKarti(ArtimliIndirmeSecenekleri secenekler = {});
    static ArtimliIndirmeIstegi tupKimlikKartiIstegi();

private:
    QevLocalStorage m_localStorage;
    std::unique_ptr<QevDialogService> m_dialogs = QevDialogService::olustur();
    Ortak m_ortak;
    QevHttp m_http;
    BllSbtTupHareket m_sbtTupHareket;
    BllViewStokKarti m_viewStokKarti;
};
