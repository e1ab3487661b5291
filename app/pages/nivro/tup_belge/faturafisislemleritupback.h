#pragma once
// The logic of the cylinder documents, one object per screen for one module and one
// customer:
//   "MU"  cylinders (with their gas) handed to and taken back from a customer, stored as
//         two linked dispatch notes (incoming and outgoing) that share one number;
//   "DT"  cylinders moved between depots, sent as a warehouse transfer;
//   "DLM" cylinders put on a filling list.
//
// The lines live in `M_ORDER_LINE` under the module's working list (`getSiparisId`) and
// the customer's `LOGICALREF`; nothing is kept in memory. A cylinder line carries
// `SPECODE` "TUP", its gas lines "GAZ", both with the cylinder's serial in `SPECODE2`.
//
// Before a cylinder goes on the list it is checked against its state, depot, owner and
// customer (`eklemedenOncekiSonKontrol`): 0 it may be added, -1 it is refused, a positive
// reason code (of the lookup list NIVRO_EKLENEMEYEN_TUP_BILGILERI) parks it on the
// screen's not-added list. Every warning is a 1000 ms notice, most with a sound.
#include "business/blldepo.h"
#include "business/bllsiparisdetay.h"
#include "business/blltupgazkullanim.h"
#include "business/blltupkimlikkarti.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/dbresult.h"
#include "classes/ortak.h"
#include "classes/qevdialogservice.h"
#include "classes/qevlocalstorage.h"
#include "models/line_details.h"
#include "models/m_clcard.h"
#include "models/m_currency_type.h"
#include "models/m_tup_kimlik_karti.h"
#include "pages/belge_islemleri/faturafisislemleriback.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <string>
#include <unordered_set>
#include <vector>

class QObject;
class QWidget;
struct QwSlidableAction;

// Named arguments of `FaturaFisIslemleriTupBack::detayEkleTupGaz`.
struct TupGazEkleArgs
{
    qint64 kaynakDepoNr = -1;              // below 0: the user's warehouse (0 when none)
    bool ses = true;                       // the entry sounds
    std::optional<Json> sonrakiAsama;      // a movement chosen on the screen: no check
    qint64 trCode = -1;                    // below 0: 1 for an incoming stage, else 8
    std::optional<Rows> tupGazKullanimlari; // the gas usages to add (none: the item's)
    bool vadeKontrolu = false;             // the customer's overdue debt refuses full cylinders out
    // When given, gets the PK_ID of every line the add stored (the cylinder's, its gas
    // lines'), so a screen can read back only those.
    std::vector<qint64> *saklananSatirlar = nullptr;
};

// One group of the cylinder list: a cylinder with its gas lines (by serial), or an item
// line on its own (keyed by its PK_ID). DETAYLAR holds the places of its lines in the
// list the groups were made from (the LINE_DETAILS' DETAYLAR), PK_ID ascending.
struct TupGazGrubu
{
    QString SPECODE2;
    std::vector<size_t> DETAYLAR;
};

struct TupGazGrupluDetaylar
{
    LINE_DETAILS detaylar;
    std::vector<TupGazGrubu> gruplar;
    // The groups' keys and the sums the list was totalled with: a later change that only
    // adds new lines of new groups is put in front without reading or grouping the others.
    std::unordered_set<std::string> anahtarlar;
    BllSiparisDetay::GirisCikisToplami toplamlar;
    // Set when the list is the one before a change with this many new groups put in front
    // of its groups (and their lines in front of its lines), all else as it was.
    std::optional<size_t> basaEklenenGrup;
};

class FaturaFisIslemleriTupBack
{
public:
    // `context` is the screen (dialogs and panels open over it); "DT" and "DLM" pass a
    // customer card with LOGICALREF -1.
    FaturaFisIslemleriTupBack(QObject *context, QString modul, M_CLCARD cari);
    ~FaturaFisIslemleriTupBack();
    FaturaFisIslemleriTupBack(const FaturaFisIslemleriTupBack &) = delete;
    FaturaFisIslemleriTupBack &operator=(const FaturaFisIslemleriTupBack &) = delete;

    using EkleArgs = TupGazEkleArgs;

    // The filling's lines of list -98 (the list is shared with other screens).
    static constexpr qint64 dolumTrCode = 25;

    // -99 "DT", -98 "DLM", -1 otherwise.
    qint64 getSiparisId() const;
    const QString &modul() const { return m_modul; }
    const M_CLCARD &cari() const { return m_cari; }

    // ---- Adding --------------------------------------------------------------------------

    QCoro::Task<int> eklemedenOncekiSonKontrol(M_TUP_KIMLIK_KARTI kart, qint64 trCode, qint64 depoNr, Json asamaJson,
                                               bool kontrolsuz, bool vadeKontrolu);
    // The cylinder line and its gas lines: 0 added (or already on the list), -1 refused or
    // not possible (the item of the cylinder is not in the item view: an alert said so),
    // a positive reason code (5: no gas to add; the cylinder line stays).
    QCoro::Task<int> detayEkleTupGaz(M_TUP_KIMLIK_KARTI kart, bool kontrolsuz, EkleArgs args = {});
    // One gas line: the usage whose GAZ_MBD_ADI is the customer's SPECODE5, else the first.
    QCoro::Task<void> detayEkleGaz(Rows kullanimlar, qint64 trCode, qint64 fiyatTipi, M_TUP_KIMLIK_KARTI kart,
                                   bool satinAlmaFiyat = false, std::vector<qint64> *saklananSatirlar = nullptr);
    // The gas usages of the cylinder item; without any, one usage of the item itself
    // (quantity 1).
    Rows getTupGazKullanimlari(qint64 stokRef, qint64 birimRef) const;

    // The panels: kind 4 the added-cylinders summary (answers no cards); 1 the not-added
    // cylinders, 2 those at the customer, 3 those in a depot: the ticked cards are added
    // without the checks (an overdue customer's full cards are skipped with a notice).
    // Answers the cards added.
    QCoro::Task<std::vector<M_TUP_KIMLIK_KARTI>> tupKalemleri(int tur, qint64 kaynakDepo,
                                                              std::vector<M_TUP_KIMLIK_KARTI> eklenemeyenler,
                                                              LINE_DETAILS detaylar,
                                                              std::optional<qint64> trCode = std::nullopt,
                                                              bool vadesiGecmis = false);

    // The screens' list of cylinders that could not be added: a card already there takes the
    // newer reason, another is appended with its reason.
    static void eklenemeyenlereEkle(std::vector<M_TUP_KIMLIK_KARTI> &liste, M_TUP_KIMLIK_KARTI kart, int neden);
    // The cards a panel added leave that list.
    static void eklenenleriCikar(std::vector<M_TUP_KIMLIK_KARTI> &liste, const std::vector<M_TUP_KIMLIK_KARTI> &eklenenler);

    // ---- The list ------------------------------------------------------------------------

    // This customer's lines of the working list with the in/out totals, in groups: the
    // cylinder and gas lines by serial (PK_ID ascending inside), every other line alone;
    // groups in the order of their first line in the newest-first list.
    QCoro::Task<DbResult<TupGazGrupluDetaylar>> getGrupluGirisCikisDetaylari(qint64 trCode);
    // The same after a change that stored the lines `pkIdleri`, over `onceki`, the list as
    // it was: only those lines are read back (a line gone leaves). New lines that all make
    // new groups go in front, their amounts added to the sums (`basaEklenenGrup` says how
    // many groups); any other change totals and groups the list again in memory. Either
    // way the list equals a new reading. A failed read reads the whole list.
    QCoro::Task<DbResult<TupGazGrupluDetaylar>> getGrupluGirisCikisDetaylari(qint64 trCode, TupGazGrupluDetaylar onceki,
                                                                             std::vector<qint64> pkIdleri);
    // The grouping itself, over lines read newest first.
    static std::vector<TupGazGrubu> grupla(const std::vector<M_ORDER_LINE> &satirlar);
    // The key of the group a line belongs to.
    static std::string grupAnahtari(const M_ORDER_LINE &satir);

    // The line editor's result: a movement type changes the direction and the gas lines
    // (deleted, and added again for a full type); a save the stock check refuses changes
    // nothing, the gas lines included. False when the line was not stored.
    QCoro::Task<bool> detayGuncelleTupGaz(Json satir);
    // The cylinder and its gas lines of this customer's working list.
    DbStatus detaySilTupGaz(const QString &specode2);
    // Sale type 1 default, 2 deposit, 3 sale of an outgoing cylinder; the line is priced again.
    QCoro::Task<bool> alisSatisTuruDegistir(qint64 pkId, int tur);
    // Deletes this customer's lines of the working list.
    DbStatus detaylariTemizle();

    // ---- Saving --------------------------------------------------------------------------

    // "MU": the incoming lines as a dispatch note of TRCODE 1, the outgoing ones as one of
    // TRCODE 8 (currency 0), both with the same new BELGE_NO, each header binding exactly
    // its own lines, every line's SPEC_FIELD3 that number; both or neither are stored.
    // A shipment account customer (its LOGICALREF) goes on both headers. Answers the number.
    QCoro::Task<DbResult<QString>> tupGazFisKaydet(LINE_DETAILS detaylar, M_CURRENCY_TYPE doviz, qint64 eBelgeTuru,
                                                   Json baslik, std::optional<Json> sevkHesapCarisi = std::nullopt);
    // "DT": list -99 as a warehouse transfer; true when the server took it.
    QCoro::Task<bool> tupGazDepoTransferi(qint64 kaynakDepo, qint64 hedefDepo);

    // ---- Display -------------------------------------------------------------------------

    bool fiyatGorebilir() const;
    // One row of the list for a line of the kind ("TUP", "GAZ", other).
    QWidget *getTupGazListItem(const QString &tur, const Json &satir, bool icon = true,
                               std::function<void(const Json &)> onTap = {}, bool toplamlar = true) const;
    // Side 1 "sil", "detay"; side 0 "varsayilan", "depozito", "satis"; other sides none.
    static QList<QwSlidableAction> getActionList(int taraf);
    // "  (Depozito)" for sale type 2, "  (Satış)" for 3, else empty.
    static QString alisSatisDepozitoMetni(const Json &satir);
    static QWidget *getAlisSatisDepozito(const Json &satir);
    static QColor getColorFromCss(const QString &css);
    static QIcon getFAIcon(const QString &ad, const QColor &renk, int boyut = 18);
    // The bar under the list: the cylinder count (the summary), the not-added count (the
    // not-added panel), the "MU" total and the clear-all button. `degisti` receives the
    // cards a panel added, or an empty list after the summary or a clearing. The list is
    // the screen's own, shared (none: empty).
    QWidget *getBottomBar(qint64 kaynakDepo, std::vector<M_TUP_KIMLIK_KARTI> eklenemeyenler,
                          std::shared_ptr<const LINE_DETAILS> detaylar,
                          std::function<void(std::vector<M_TUP_KIMLIK_KARTI>)> degisti,
                          std::optional<qint64> trCode = std::nullopt);
    // The dialog "Kısaltmalar" of the module's movement types.
    QCoro::Task<void> kisaltmaDetaylari();
    // Its rows (the movement types of the module).
    Rows kisaltmalar() const;

    // The reason texts of the not-added list: "(" + DURUM + ")"; an unlisted code shows
    // itself.
    static QString eklenememeNedeni(const Json &kart);

private:
    // This customer's lines of the working list (for "DLM" only the filling's own).
    Json listeKosulu() const;
    Json kullanici() const;
    void uyar(const QString &baslik, const QString &metin, const QString &ses = {});
    Json nivroAyarlari() const;

    QPointer<QObject> m_context;
    QString m_modul;
    M_CLCARD m_cari;
    QevLocalStorage m_localStorage;
    FaturaFisIslemleriBack m_fis;
    BllViewStokKarti m_viewStokKarti;
    BllSiparisDetay m_siparisDetay;
    BllTupGazKullanim m_tupGazKullanim;
    BllTupKimlikKarti m_tupKimlikKarti;
    std::unique_ptr<QevDialogService> m_dialogs;
    BllDepo m_depo;
    Ortak m_ortak;
};
