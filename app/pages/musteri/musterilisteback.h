#pragma once
// The companion of the customer list: the search behind the list and its filter, the
// actions offered for a customer (in the swipe panes of a row and in the action menu),
// the action menu itself and the actions behind its entries. The most used of them is the
// document entry: it settles whether the document is a sale or a purchase, refuses a
// direction that does not fit the customer's card type, runs the overdue-debt check and
// the location rule, and opens the document editor for the customer.
//
// An action entry is a map {"buttonID", "text" (menu), "label" (swipe button), "color"
// (a colour name such as "#4CAF50"), "icon" (an icon name), and for a dynamic page
// "dynPageID"}. Entries whose page is not part of this program are not offered.
//
// The pages it opens come from the page table by class name, with these arguments:
//   FaturaFisIslemleriPage     {"cari": the card's map, "belgeTuru", "yon"}
//   MusteriTahsilatOdemePage   {"cari", "tur" (1 collection, 2 payment), "tutar" 0.0,
//                               "fisNo" "", "aciklama" "", "turKodu" 0, "mod" 0}
//   MusteriAnaRaporlarPage     {"cari"}
//   MusteriDetayPage           {"cari": the row, "tab"}
//   DinamikSayfaPage           {"sayfa": the M_DYN_PAGE row, "kaynak": LOGICALREF as text}
//   FaturaFisIslemleriTupPage  {"cari", "modul" "MU", "vadeKontrol"}
//   MusteriYonetimPage         {"cari": null} (a new customer)
#include "business/bllcarikart.h"
#include "business/blldinamiksayfa.h"
#include "business/bllresim.h"
#include "business/blltahsilatodeme.h"
#include "classes/ortak.h"
#include "classes/ortaknative.h"
#include "classes/qevjson.h"
#include "classes/qevlocalstorage.h"
#include "classes/yetki.h"
#include "pages/musteri/musteri_detay/musteridetayback.h"

#include <QString>
#include <memory>
#include <optional>
#include <qcorotask.h>

class QObject;
class QevDialogService;
class QWidget;

// The filter of the list as the search takes it.
struct MusteriAramaKosulu
{
    QString sehir, ozelKod, yetkiKod, ozelKod2, ozelKod3, ozelKod4, ozelKod5, ilce;
    qint64 operatorId = 0;
    std::optional<qint64> statu;
    std::optional<double> bakiye;
    std::optional<qint64> kartTipi;
};

class MusteriListeBack : public std::enable_shared_from_this<MusteriListeBack>
{
public:
    MusteriListeBack();
    ~MusteriListeBack();
    MusteriListeBack(const MusteriListeBack &) = delete;
    MusteriListeBack &operator=(const MusteriListeBack &) = delete;

    // Document kinds of the entries, and the button of the dynamic pages.
    static constexpr int kDinamikSayfa = 3145;

    // ---- search ---------------------------------------------------------------------

    // The customers of the text and the filter (at most the row limit; with the field
    // cipher on, the deciphered list by title alone, see BllCariKart::cariAra).
    Rows musteriAra(const QString &aranan, const MusteriAramaKosulu &kosul) const;
    // The extra condition of the search and its values, in the order of the marks:
    // the balance (`DEBIT` - `CREDIT` against the amount cut to a whole number, only with
    // an amount above 0 and an operator of "ESITLIK_TURLERI" other than 0), the status
    // (below 2), the special and authority codes (not empty), the card type (above 0),
    // the city and the town (Turkish capitals folded on both sides, contained).
    static std::pair<std::string, DbParams> aramaKosulu(const MusteriAramaKosulu &kosul);

    // ---- entries --------------------------------------------------------------------

    // The start pane: report, collection, payment.
    Json startActionListAyarla() const;
    // The end pane: quote, order, dispatch note, invoice.
    Json endActionListAyarla() const;
    // The menu's entries: the end pane, the start pane, the map and the CRM records, then
    // one per dynamic page under the customers' menu.
    Json menuListesi() const;
    // Whether the page class is part of this program.
    static bool sayfaVar(const QString &sinif);

    // ---- the menu and its actions ----------------------------------------------------

    // Shows the action menu for the customer and completes when it closes: in mode 3 with
    // the chosen document kind (null when dismissed), otherwise with null.
    QCoro::Task<Json> cariClick(QObject *context, Json cari, int sayfa = 0);
    // The menu's option for an entry (icon and text on one line); pressing it runs the
    // entry with the mode. The menu's panel is `menu`'s route.
    QWidget *simpleDialogOptions(QWidget *menu, QObject *context, const Json &cari, const Json &giris, int sayfa);

    // The document entry; true when the document editor was opened (after it closed).
    QCoro::Task<bool> faturaSiparisIrsaliyePage(QObject *context, Json cari, int belgeTuru);
    // The collection (1) or payment (2) entry for the customer; completes when it closes.
    QCoro::Task<void> tahsilatOdemePage(QObject *context, int tur, Json cari);
    // The customer detail on a tab.
    QCoro::Task<void> musteriDetayPage(Json cari, QObject *context, int tab = 0);
    // The customer analysis.
    QCoro::Task<void> musteriRaporlarPage(QObject *context, Json cari);
    // The cylinder document for the customer (the gas-cylinder mode of the list): the
    // stored card, the overdue check of a sale of no kind and, when it refuses, the
    // question whether to go on with cylinder intake only.
    QCoro::Task<void> tupBelgesiPage(QObject *context, Json cari);

    // The card-type refusal: a purchase from a buyer or a sale to a seller (a missing
    // card type counts as both).
    static bool kartTipiUyumsuz(const Json &cari, int yon);
    // The message of the location rule for the device's position, none when it passes:
    // no stored point, or a distance above the radius.
    static std::optional<QString> konumKuraliMesaji(const std::vector<double> &cariNoktasi, double enlem,
                                                    double boylam, double yaricap);

    // The page of the class from the page table, pushed on the context's navigator: what
    // it closes with. None (after the generic failure alert) when it is not built.
    static QCoro::Task<std::optional<Json>> sayfaAc(QObject *context, QString sinif, Json argumanlar);

private:
    QCoro::Task<void> secenekCalistir(QWidget *menu, QObject *context, Json cari, Json giris, int sayfa);
    // The card map of a row as the pages take it.
    static Json kartHaritasi(const Json &cari);
    // The stored row of the customer (the given one when it is not stored).
    Json tazeSatir(const Json &cari) const;

    BllCariKart m_cariKart;
    BllResim m_resim;
    QevLocalStorage m_localStorage;
    Ortak m_ortak;
    std::unique_ptr<QevDialogService> m_dialogs;
    BllTahsilatOdeme m_tahsilatOdeme;
    MusteriDetayBack m_musteriDetay;
    BllDinamikSayfa m_dinamikSayfa;
    Yetki m_yetki;
    OrtakNative m_ortakNative;
};
