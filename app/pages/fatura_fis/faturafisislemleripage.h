#pragma once
// The document editor: one sales or purchase order, invoice, dispatch note or quote for
// one customer, built line by line. What the salesman types or scans into the search
// field (an item code, a quantity prefix "3*CODE", a scale barcode, a serial/lot or
// variant code) becomes lines of the customer's working list; the line list shows them
// newest first and lets him step, type over, open or delete them.
//
// The state lives in FaturaFisDurumu (faturafisdurumu.h), which the page makes and hands
// to its parts; every change of the lines goes to the database at once and is followed
// by a reload, so the page always shows what is stored.
//
// Other code opens it through the page table (QwSayfaTablosu) as "FaturaFisIslemleriPage"
// with {cari (a customer map), belgeTuru, yon (1 sales, 2 purchase), localBelgeId
// (optional), erpRef (optional)}. It closes with {islem: 1} once a document is stored.
#include "classes/qevjson.h"
#include "models/m_clcard.h"
#include "models/m_item_price_list.h"

#include <QPointer>
#include <QWidget>
#include <optional>
#include <qcorotask.h>

class FaturaFisBaslik;
class FaturaFisDurumu;
class FaturaFisOnay;
class FaturaFisSatirListesi;
class QElapsedTimer;
class QLabel;
class QwAcilirSatir;
class QVBoxLayout;
class QwSearchBar;
class QwTextController;

// Named arguments of `FaturaFisIslemleriPage::siparisDetayEkle`.
struct SiparisDetayEkleSecenekleri
{
    std::string aciklama{};
    std::optional<M_ITEM_PRICE_LIST> fiyatObje{};
    double iskonto1 = 0.0;
    double iskonto2 = 0.0;
    double miktar = 1.0;
    std::optional<Json> seriLot{};
    qint64 siteID = 0;
    std::optional<Json> varyant{};
    // False: the caller reloads the lines once when its adds are done.
    bool listele = true;
    // The list the line goes to; none: the document's own.
    std::optional<qint64> liste{};
};

class FaturaFisIslemleriPage : public QWidget
{
    Q_OBJECT
public:
    FaturaFisIslemleriPage(const M_CLCARD &cari, int belgeTuru, int yon, std::optional<qint64> localBelgeId = {},
                           std::optional<qint64> erpRef = {}, QWidget *parent = nullptr);
    ~FaturaFisIslemleriPage() override;

    // The page from the page table's map; null when the customer map cannot be read.
    static FaturaFisIslemleriPage *argumanlardan(const Json &argumanlar);

    FaturaFisDurumu *durum() const { return m_durum; }
    // The confirmation and the header drawer (with "onayla" at its foot).
    FaturaFisOnay *onay() const { return m_onay; }
    FaturaFisBaslik *baslikCekmecesi() const { return m_cekmece; }
    // "kaydet": for a new document the next slip number is fetched (not awaited) and the
    // header drawer opens; a stored document stores its totals and closes.
    void kaydet();
    FaturaFisSatirListesi *satirListesi() const { return m_liste; }
    QwSearchBar *aramaCubugu() const { return m_arama; }
    QwTextController *aramaMetni() const { return m_aramaMetni; }
    // Where the frame puts the action panel and the header drawer.
    QVBoxLayout *panelYeri() const { return m_panelYeri; }
    // The action panel (collapsed at first) and its controls by object name:
    // "urunEkleBasligi", "kampanyaIkonu", "sonIslemlerIkonu" on the title line;
    // "duzenleButonu", "kampanyaButonu", "sonIslemlerButonu", "genelIskontoButonu",
    // "topluGuncelleButonu", "kdvDahilButonu" in the row it shows when opened.
    QwAcilirSatir *eylemPaneli() const { return m_panel; }
    // The bottom bar: "dovizSimgesi", "genelToplam" (only with the price right),
    // "faturaTuruLogosu", "agirlikButonu", "tumunuSilButonu".
    QWidget *altCubuk() const { return m_altCubuk; }

    // ---- What the search text stands for --------------------------------------------------
    struct AramaCozumu
    {
        QString kod;
        std::optional<double> miktar; // none: no quantity given
        bool hataliBarkod = false;     // a scale barcode whose quantity digits read 0
    };
    // The quantity prefix ("3*CODE", with `miktarKatsayi`) and the scale barcode of
    // `teraziAyar` ({BARKOD_UZUNLUK, BARKOD_ISLEMLERI: [{DEGER, BOLUM}]}): a code of that
    // length whose first two characters are a rule's DEGER is the item code of its first
    // seven characters, with the quantity its characters 8 to 12 give divided by BOLUM.
    static AramaCozumu aramaMetniCoz(const QString &metin, bool miktarKatsayi, const Json &teraziAyar);
    // The point of sale's reading of the same text: a quantity prefix may also end in
    // "+" ("3+CODE", when the text has no "*"), and a scale label is read only when
    // BARKOD_UZUNLUK is 12 or more.
    struct AramaCozumKurali
    {
        bool artiIleMiktar = false;
        int enKisaTeraziBarkodu = 1;
    };
    static AramaCozumu aramaMetniCoz(const QString &metin, bool miktarKatsayi, const Json &teraziAyar,
                                     const AramaCozumKurali &kural);

    // ---- Item entry and line changes ----------------------------------------------------
    QCoro::Task<void> stokAra(QString metin);
    QCoro::Task<void> barkodOkut();
    // Answers the line add's code (1 added, 2 refused, 99 failed, 0 the item fits no case).
    QCoro::Task<int> siparisDetayEkle(Json urun, SiparisDetayEkleSecenekleri secenekler = {});
    // With `setStateEktin` false the lines are not reloaded: the caller (ending edit mode)
    // reloads once after its last store.
    QCoro::Task<void> siparisDetayGuncelle(Json satir, bool setStateEktin = true);
    QCoro::Task<void> miktarArttirAzalt(bool arttir, Json satir);
    QCoro::Task<void> detaySil(qint64 pkId, bool soruSor = true, std::optional<bool> tumunuSil = std::nullopt);
    QCoro::Task<void> detayListele(bool setStateEktin = true);
    QCoro::Task<void> urunDetay(qint64 stokRef);
    QCoro::Task<void> siparisGuncelle();

    // ---- Line list actions ------------------------------------------------------------
    // The line detail editor for a line; what it closes with is stored.
    QCoro::Task<void> satirDetayAc(Json satir);
    // The item's price list in a modal.
    QCoro::Task<void> fiyatlariAc(Json satir);
    // Ends edit mode (every line stored from its map, one after the other, without a
    // redraw per line) or starts it, then redraws.
    QCoro::Task<void> duzenlemeModuDegistir();
    // The empty list's add button: a search with an empty text, unless one still runs.
    void bosListeEkle();

    // ---- Document-level actions ----------------------------------------------------------
    // The ERP's campaigns applied to the working lines (after the question when `soruSor`):
    // in the engine's local mode it rewrites the lines itself; in server mode the lines
    // are rebuilt from the transaction rows the ERP made of the document. While it runs
    // the confirmation and every line change wait for it.
    QCoro::Task<void> kampanyaUygula(bool soruSor = true);
    // Lines built from the transaction rows of the ERP (TYPE 0 item, 1 promotion, 2
    // discount) over the document's current lines; exposed for the editor's checks.
    static std::vector<Json> kampanyaSatirlari(const Json &satirlar, const std::vector<Json> &mevcutSatirlar);
    // Items, quantities and earlier prices from the customer's last operations.
    QCoro::Task<void> sonIslemler();
    // The weights of the lines by unit and by item, in a modal.
    QCoro::Task<void> agirliklarAc();
    // The switch between the paper and the electronic document kind.
    void faturaTuruDegistir();
    // Flips the VAT-inclusive view and stores it for the next editor.
    QCoro::Task<void> setKDvDahilGorunum();
    QCoro::Task<void> genelIskontoModal();
    QCoro::Task<void> genelIndirimUygula(Json indirim);
    QCoro::Task<void> topluDuzenleModal();
    // Returns once no campaign application runs; false when the page went meanwhile.
    QCoro::Task<bool> kampanyaBekle();

    // Pages of the page table the editor opens.
    static QString stokListeSayfasi() { return QStringLiteral("StokListePage"); }
    static QString stokDetaySayfasi() { return QStringLiteral("StokDetayPage"); }
    static QString stokFiyatSayfasi() { return QStringLiteral("StokFiyatListesiPage"); }
    static QString satirDetaySayfasi() { return QStringLiteral("FaturaFisKalemDetayPage"); }
    static QString satisOnaySayfasi() { return QStringLiteral("SatisOnayPenceresiPage"); }
    // {cariRef: the customer's LOGICALREF}; closes with the item rows to add.
    static QString sonIslemlerSayfasi() { return QStringLiteral("MusteriSonIslemlerPage"); }
    // {stokAgirliklari: [{stokId, stokBirimId, miktar}]}; closes with nothing.
    static QString agirlikSayfasi() { return QStringLiteral("StokAgirliklariPage"); }

private:
    void kur();
    QWidget *eylemPaneliKur();
    QWidget *altCubukKur();
    void ciz();
    void panelCiz();
    void altCubukCiz();
    void kapat(const Json &sonuc);
    QCoro::Task<void> seriVaryantAra(QString kod, std::optional<double> miktar);
    QCoro::Task<void> cokluSecimAc(Json satirlar);
    QCoro::Task<void> tekSatirEkle(Json satir, std::optional<double> miktar);

    FaturaFisDurumu *m_durum = nullptr;
    FaturaFisOnay *m_onay = nullptr;
    FaturaFisBaslik *m_cekmece = nullptr;
    QwTextController *m_aramaMetni = nullptr;
    QwSearchBar *m_arama = nullptr;
    FaturaFisSatirListesi *m_liste = nullptr;
    QVBoxLayout *m_panelYeri = nullptr;
    QwAcilirSatir *m_panel = nullptr;
    QWidget *m_panelIkonlari = nullptr;
    QWidget *m_altCubuk = nullptr;
    QLabel *m_baslik = nullptr;
    QLabel *m_altBaslik = nullptr;
    bool m_kapandi = false;
    bool m_duzenlemeBitiyor = false; // ending edit mode stores the lines
};
