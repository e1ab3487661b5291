#pragma once
// The item list ("StokListePage"): from the menu a browse screen, and the one item picker
// of the program that documents, counts, dispatch, production, campaigns and the
// cylinder screens open as a page or in a modal.
//
// It finds items in the local item view (or on the server when it works on line), one
// entry per item with its unit rows, narrowed by the filter panel and the category bar,
// in the sort order kept under "stok"; shows them as swipe rows or as a grid of cards
// (kept under "stok_liste_gorunum"). Browsing, a tap opens the item's detail and a swipe
// its actions. Picking, a tap (or a quantity typed into a one-unit row) picks a unit row:
// a single pick closes the page with that row and its AMOUNT, several picks are
// collected and the confirm button closes the page with them all (each with its
// EKLENEN_ keys); a back that would lose picks asks first.
//
// Searches are not cancelled: a search overtaken by a newer one drops its result, so the
// list always belongs to the last text searched.
#include "business/view/bllviewstokkarti.h"
#include "classes/qevalanokuyucu.h"
#include "classes/qevjson.h"
#include "models/m_clcard.h"
#include "stoklisteback.h"

#include <QPointer>
#include <QWidget>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QStringList>
#include <set>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class BllKategori;
class BllStokKarti;
class QLabel;
class QPainter;
class QToolButton;
class QVBoxLayout;
class QevDialogService;
class QevLocalStorage;
class QwInputField;
class QwKategori;
class QwMetinOnbellegi;
class QwModelListesi;
class QwSearchBar;
class QwTextController;

// The page's arguments; the defaults are those of the menu's browse screen.
struct StokListeArgumanlari
{
    bool cokluSecimModu = true;        // picking: collect picks (true) or close with the first
    std::optional<bool> onlineArama;   // none: the device setting ONLINE_STOK_ISLEM
    int sayfaModu = 0;                 // 0 browse, 1 pick
    int belgeTuru = -1;                // the kind of document the items go to
    Json hazirSonuclar = Json::array(); // picking: the opener's own hits, shown instead of a search
    std::optional<M_CLCARD> fiyatCarisi; // for the sale confirmation window
    std::optional<Json> filtreParametreleri; // replaces the start filter
    std::vector<qint64> haricUrunler;  // left out of every local search

    // From a map with these keys (a missing key keeps its default; `fiyatCarisi` a
    // customer map or null).
    static StokListeArgumanlari argumanlardan(const Json &a);
};

class StokListePage : public QWidget
{
    Q_OBJECT
public:
    explicit StokListePage(StokListeArgumanlari argumanlar = {}, QWidget *parent = nullptr);
    ~StokListePage() override;

    const StokListeArgumanlari &argumanlar() const { return m_arg; }

    // ---- Search ------------------------------------------------------------------------
    // One search with the present text and filter; completes once the list is set and
    // sorted (or the search failed, or a newer one overtook it).
    QCoro::Task<void> stokAra(bool online, bool seriVaryantAramaYapma = false,
                              std::optional<std::vector<qint64>> urunIDList = std::nullopt);
    // Takes the sort code when given; above 0 stores it and sorts the list. Redraws.
    void setSiralama(std::optional<int> value = std::nullopt);
    // The sort dialog.
    QCoro::Task<void> siralamaSec();
    // A code read by the camera: searched, then the field cleared.
    QCoro::Task<void> barkodOkut();

    // ---- Picking -----------------------------------------------------------------------
    QCoro::Task<void> secilenUrunEkle(Json birim, std::optional<double> miktar = std::nullopt);
    bool kontrol(double miktar, bool yeni);
    // The confirm button: closes the page with the picked list.
    void onayla();
    // The back guard: true when the page closed.
    QCoro::Task<bool> backControl();

    // ---- Actions -----------------------------------------------------------------------
    QCoro::Task<void> stokActionClick(QString buttonID, std::optional<Json> girdi);
    QCoro::Task<void> urunDetay(Json girdi);

    // The symbol of a currency code: DovizSimge of the first currency of that type
    // (160 for a text that is no number), "" when none.
    static QString dovizSimgeGetir(const QString &kod);

    // ---- State -------------------------------------------------------------------------
    // The entries as the list's callers take them (made when asked for).
    const Json &sonuclar() const { return m_girdiler.json(); }
    const Json &secilenler() const { return m_secilenler; }
    const Json &filtre() const { return m_filtre; }
    Json &filtre() { return m_filtre; }
    const Json &aramaParametreleri() const { return m_aramaParametreleri; }
    const Json &grupKodlari() const { return m_grupKodlari; }
    const Json &kategoriler() const { return m_kategoriler; }
    bool online() const { return m_online; }
    int gorunum() const { return m_gorunum; }
    int siralama() const { return m_siralama; }
    bool submitEdildi() const { return m_submit; }
    // Whether the start's search (or the preset rows) is done.
    bool hazir() const { return m_hazir; }

    // ---- Parts of the screen -----------------------------------------------------------
    QwTextController *aramaMetni() const { return m_aranan; }
    QwSearchBar *aramaCubugu() const { return m_arama; }
    QwKategori *kategoriCubugu() const { return m_kategori; }
    QToolButton *gorunumButonu() const { return m_gorunumButonu; }
    QToolButton *siralamaButonu() const { return m_siralamaButonu; }
    QToolButton *filtreButonu() const { return m_filtreButonu; }
    QToolButton *kameraButonu() const { return m_kameraButonu; }
    // The floating button: the confirm (picking) or add (browsing) button; null when none.
    QToolButton *yuzenButon() const { return m_yuzen; }
    QLabel *yuzenRozet() const { return m_yuzenRozet; }
    QWidget *filtrePaneli() const { return m_panel; }
    void filtrePaneliAc();
    void filtrePaneliKapat();
    // The body: the rows (list or grid), painted as they come into view.
    QwModelListesi *liste() const { return m_liste; }

    // What the row of the entry at this place shows (as it is painted).
    struct SatirGorunumu
    {
        struct Birim
        {
            QString deger;  // the remaining stock, or on line the unit's price
            QString etiket; // the unit's code (on line after the currency symbol)
            QColor renk;
            QString ikon;
        };
        QString ad, kod, cikis, ad3;
        std::optional<QString> kalan;  // none: the user may not see the remaining stock
        QStringList isaretler;         // "lotIsareti" / "seriIsareti", "varyantIsareti"
        std::optional<QString> rozet;  // the picked quantity of the entry's code, whole
        std::optional<QString> miktar; // picking a one-unit entry in the list: its quantity field
        bool cokBirimli = false;       // a tap opens the units instead of picking
        bool acik = false;             // the unit chips show (always in the grid)
        std::vector<Birim> birimler;   // when open
    };
    SatirGorunumu satirGorunumu(int i) const;
    // Where a part of a row is drawn, in the body's viewport (the row scrolled into view);
    // empty when the row has no such part.
    enum class Parca { Ad, Resim, Miktar, Birim };
    QRect parcaAlani(int i, Parca parca, int birim = 0);
    // Opens (or closes) the unit chips under a list row of several units.
    void birimleriAc(int i, bool acik);
    // The quantity field opened over a tapped row; null when none is open.
    QwInputField *miktarAlani() const;
    // Columns of the grid: four on a wide window, else two.
    static int sutunSayisi();

protected:
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    // The body's painting: the content it replaced is let go after it.
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QCoro::Task<void> baslat();
    void kategorileriYukle();
    void ciz();
    // Where the parts of a row go in its rectangle.
    struct Yerlesim
    {
        QRect kart, resim, rozet, ad, kod, miktarlar, ad3, miktar;
        QPoint isaret;
        std::vector<QRect> birimler;
    };
    Yerlesim yerlesim(int i, const SatirGorunumu &g, const QRect &alan) const;
    std::vector<QRect> cipAlanlari(const SatirGorunumu &g, const QRect &alan) const;
    int tabanYuksekligi(const SatirGorunumu &g) const;
    int satirYuksekligi(int i, int genislik) const;
    void satirCiz(QPainter &p, const QRect &alan, int i);
    void dokunuldu(int i, const QPoint &nokta);
    void miktarAlaniAc(int i);
    void resimGoster(const Json &ref);
    void rozetleriGuncelle();
    void yuzenButonuKur();
    void panelKur();
    void paneliCiz();
    void gorunumDegistir();
    void aramaParametreleriDegisti();
    void kapat(const Json &sonuc);
    void birimSecildi(int i, size_t birim);
    // The picked row of the CODE of the entry at this place (rozet and quantity field),
    // null when none.
    const Json *secilenKod(int i) const;
    Json kullanici() const;

    StokListeArgumanlari m_arg;
    std::unique_ptr<QevDialogService> m_dialogs;
    std::unique_ptr<BllViewStokKarti> m_bllView;
    std::unique_ptr<BllStokKarti> m_bllStok;
    std::unique_ptr<BllKategori> m_bllKategori;
    std::unique_ptr<QevLocalStorage> m_localStorage;
    StokListeBack m_back;

    Json m_filtre;
    Json m_aramaParametreleri;
    bool m_online = false;
    StokListeGirdileri m_girdiler;
    int m_siralama = -1;
    int m_kayitliSiralama = -1; // the code the store holds
    Json m_siralamaListesi;
    int m_gorunum = 1;
    Json m_grupKodlari = Json::array();
    Json m_kategoriler = Json::array();
    Json m_secilenler = Json::array();
    Json m_sonSecilen = Json::object();
    bool m_submit = false;
    bool m_kalanGizli = false; // the user may not see the remaining stock
    bool m_hazir = false;
    bool m_kapandi = false;
    bool m_soruluyor = false;
    int m_aramaNo = 0;
    bool m_birakilacak = false; // the replaced content goes after the body's next painting

    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QwKategori *m_kategori = nullptr;
    QToolButton *m_gorunumButonu = nullptr;
    QToolButton *m_siralamaButonu = nullptr;
    QToolButton *m_filtreButonu = nullptr;
    QToolButton *m_kameraButonu = nullptr;
    QToolButton *m_yuzen = nullptr;
    QLabel *m_yuzenRozet = nullptr;
    QwModelListesi *m_liste = nullptr;
    std::set<int> m_acikBirimler; // list rows whose units are open
    int m_ikonGorunumu = 0;       // the view the view button's icon is for
    quint64 m_backSurumu = ~quint64(0); // the store's version the row actions were read at
    QFont m_yazi, m_kalinYazi;
    QFontMetrics m_olcu{QFont()};
    // The height of a line of the list's text, asked of the font once per drawing: every
    // row's height and layout need it.
    int m_satirBoyu = m_olcu.height();
    mutable QevAlanOkuyucu m_ad3Alani{std::string("NAME3")}; // read for every row's height
    // The rows' texts as laid out for the content before and this one.
    std::unique_ptr<QwMetinOnbellegi> m_metinler;
    QWidget *m_panel = nullptr;
    QVBoxLayout *m_panelDuzeni = nullptr;
};
