#pragma once
// The state of the document editor: what the editor was opened with, every value its
// screen, line list, header drawer and confirmation read and change, the business objects
// it works with, and the start-up that fills the state.
//
// The page (FaturaFisIslemleriPage) makes one and hands it by pointer to its parts. Each
// part changes the fields it owns and then calls `ciz()`: the `degisti` signal tells every
// view to redraw from the state. The state holds no widget.
//
// The working lines are not kept here: they live in M_ORDER_LINE (a new document's under
// ORDFICHEREF -1 and the customer, a stored document's under its PK_ID). `toplamlar` is
// the copy the last reload (`detayListele`) made of them, newest line first.
#include "classes/qevjson.h"
#include "models/line_details.h"
#include "models/m_clcard.h"
#include "models/m_sabit_model.h"
#include "models/stokagirlik.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class BllBelgeNumarasi;
class BllCariRiskLimiti;
class BllDepo;
class BllDovizCins;
class BllKampanya;
class BllSabit;
class BllSevkAdresleri;
class BllSiparisDetay;
class BllViewStokKarti;
class FaturaFisIslemleriBack;
class Ortak;
class QevDialogService;
class QevLocalStorage;
class Yetki;

class FaturaFisDurumu : public QObject
{
    Q_OBJECT
public:
    // The page's arguments: the customer, the document kind (1 order, 2 invoice, 4 quote,
    // any other a dispatch note), the direction (1 sales, 2 purchase), the PK_ID of a
    // stored local document whose lines are edited, the LOGICALREF of an ERP order or
    // quote being revised.
    FaturaFisDurumu(const M_CLCARD &cari, int belgeTuru, int yon, std::optional<qint64> localBelgeId = std::nullopt,
                    std::optional<qint64> erpRef = std::nullopt, QObject *parent = nullptr);
    ~FaturaFisDurumu() override;

    // ---- Arguments (never change while the editor is open; the card's header fields do) --
    M_CLCARD cari;
    const int belgeTuru;
    const int yon;
    const std::optional<qint64> localBelgeIdArgumani;
    const std::optional<qint64> erpRef;

    // ---- State, with the value it has before the first drawing ---------------------------
    qint64 localBelgeId = 0;          // ORDFICHEREF of the lines: -1 working list, >= 1 stored
    int satirSayisi = 0;              // lines after the last reload
    qint64 projeId = 0;               // chosen project LOGICALREF (PROJECTREF)
    double toplamAgirlik = 0.0;       // sum of the line weights
    Json belgeYetkileri;              // Yetki::belgeYetkiAyarlari of the kind
    std::optional<M_CLCARD> sevkHesapCarisi; // ship-to account customer (RECVREF)
    bool aramaMesgul = false;         // the empty list's add button runs a search
    Json belgeDovizi;                 // currency map (DovizTipi, DovizSimge, EfektifSatis); null until loaded
    qint64 depo = -1;                 // chosen warehouse number, -1 none
    QDateTime teslimTarihi;           // DUEDATE of order lines
    QDateTime belgeTarihi;            // DATE_ of the header
    QString aramaMetni;               // the item search box
    Json aktifDovizler;               // currencies with Aktif 1
    LINE_DETAILS toplamlar;           // lines and totals of the last reload
    M_SABIT_MODEL sabitler;           // ERP constant lists
    std::vector<Json> depolar;        // warehouses the user may use
    Json projeler;                    // [{LOGICALREF 0, NAME "Seçiniz"}] + the projects
    bool duzenlemeModu = false;       // the line list's edit mode
    int kdvDahilGorunum = 0;          // 1: line amounts with VAT
    Json secenekler;                  // {IADE false, PESIN false, KAGIT_FATURA true}
    Json rezerveAyarlari;             // {DURUM, TARIH (ISO text), ACTIVE}
    Json onayAyarlari;                // {DURUM, ACTIVE}
    Json faturaTuru;                  // e-document kind {ID, TEXT, PATH}
    Json aramaParametreleri;          // stored search options (MIKTAR_KATSAYI, SERI_VARYANT_ARAMA, fields)
    // Header fields the user fills in: BELGE_NO, FIS_NO, ACIKLAMA1..3, OZEL_KOD,
    // VADE_TARIHI (ISO text), SEVK_ADRESI {LOGICALREF, NAME}, UPDCURR, UPDTRCURR.
    Json parametreler;
    bool kaydetKilidi = true;         // false while a confirmation runs
    bool kampanyaSuruyor = false;     // a campaign application rebuilds the lines
    bool belgeBekletilsin = false;    // what is stored waits before any upload (IS_SYNC 3)

    // ---- Owned business objects ------------------------------------------------------------
    std::unique_ptr<FaturaFisIslemleriBack> back;
    std::unique_ptr<BllKampanya> kampanya;
    std::unique_ptr<QevDialogService> dialogs;
    std::unique_ptr<BllBelgeNumarasi> belgeNumarasi;
    std::unique_ptr<BllSabit> sabit;
    std::unique_ptr<BllCariRiskLimiti> cariRiskLimiti;
    std::unique_ptr<BllViewStokKarti> viewStokKarti;
    std::unique_ptr<Yetki> yetki;
    std::unique_ptr<BllDovizCins> dovizCins;
    std::unique_ptr<BllDepo> blDepo;
    std::unique_ptr<BllSiparisDetay> siparisDetay;
    std::unique_ptr<BllSevkAdresleri> sevkAdresleri;
    std::unique_ptr<Ortak> ortak;
    std::unique_ptr<QevLocalStorage> localStorage;
    std::unique_ptr<QevLocalStorage> localStorage2;

    // ---- Derived values ----------------------------------------------------------------------
    // The ERP transaction code from kind, direction and the IADE option: an order 2 for a
    // purchase, else 1; any other kind 6 / 1 for a purchase return / purchase, 3 / 8 for a
    // sales return / sale.
    int trCodeGetir() const;
    // "Sipariş", "Fatura", "Teklif" or "İrsaliye", then " (" + "satis"/"alis" + ")".
    QString titleGetir() const;
    bool iade() const;
    // Whether the user may see money amounts (BELGE_YETKI / BELGE_FIYAT_GOR granted).
    static bool fiyatGorebilir();
    // A flag of the search options (MIKTAR_KATSAYI, SERI_VARYANT_ARAMA).
    bool aramaSecenegi(const char *anahtar) const;

    // ---- Start-up and loaders ------------------------------------------------------------
    // Runs the start-up: local id, rights, e-document kind, the line reload and the loaders
    // (each fills its piece and redraws when its data is there; none waits for another).
    void baslat();
    void kayitliParametreleriGetir();
    void sevkAdresAyarla();
    void dovizListesiMetod();
    QCoro::Task<void> sabitleriGetir();
    QCoro::Task<void> projeKodlariGetir();
    void depolariGetir();

    // Reloads the lines and totals of the document, newest DATE_ first (a line without
    // one counts as now), recounts them and redraws when `ciz` is set. Resumes into
    // nothing when the state is gone meanwhile.
    QCoro::Task<void> detayListele(bool cizilsin = true);

    // The lines as the weight services take them (item, unit, quantity; -1 when missing).
    std::vector<StokAgirlik> stokAgirliklari() const;
    // The total weight of the lines (the sum over their units); a failure keeps the old
    // value. Every reload runs it; the weight of an item's unit is read once per editor.
    void agirlikToplamiMetod();

    // Flips KAGIT_FATURA (unless KAGIT_FATURAYA_IZIN_VERME) and recomputes the
    // e-document kind entry; the caller redraws.
    void faturaTuruDegistir();

    // Stores the search options back (the page calls it when it closes).
    void dispose();

    // Tells the views to redraw.
    void ciz() { Q_EMIT degisti(); }

private:
    // Item and unit line -> the unit's weight (none: not in the item view).
    std::map<std::pair<int, int>, std::optional<double>> m_birimAgirliklari;
    // The lines the last reload replaced: the next one reads its lines into their room.
    std::vector<M_ORDER_LINE> m_bosSatirlar;

Q_SIGNALS:
    // The state changed: redraw.
    void degisti();
    // A part asks the search field to take the focus.
    void aramaOdagiIstendi();
    // A document was stored under this PK_ID (its header and lines are written).
    void belgeKaydedildi(qint64 pkId);
    // A part asks the page to close with this result (null: without a result).
    void kapatIstendi(const Json &sonuc);
    // A reload has put new totals into `toplamlar` (before the redraw).
    void satirlarYuklendi();
    // A campaign application has ended (its lines are reloaded).
    void kampanyaBitti();
};
