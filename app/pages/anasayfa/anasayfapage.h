#pragma once
// The home screen: the pages the signed-in user may open, as tiles under tabs and as a
// list in a side drawer, with count badges for waiting, unsent and failed documents and
// unsent collections; the company and the user in the drawer; the synchronisation age
// and the connection state in the bottom bar.
//
// The first home screen of the process makes the one synchronisation timer, which is
// never stopped: every tick synchronises in the background (only with a signed-in user,
// a service address and automatic synchronisation on), stamps the device's position
// and recounts the badges of the most recently made home screen. Later home screens
// find the timer and make none.
//
// A menu entry is shown only when the page it opens is there: a route of the route
// table, the point of sale, or the viewer of dynamic pages.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <qcorotask.h>

class QFrame;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QToolButton;
class QVBoxLayout;
class QevDialogService;
class QevLocalStorage;
class Sync;

class AnasayfaPage : public QWidget
{
    Q_OBJECT
public:
    explicit AnasayfaPage(QWidget *parent = nullptr);
    ~AnasayfaPage() override;

    // ---- State ------------------------------------------------------------------------

    // The tabs: {ID, TAB: {IKON, ETIKET}, NAME, ITEMS}; ITEMS are page components for
    // tabs 1 and 2 and PAGE_IDs for tab 3.
    const Json &sekmeler() const { return m_sekmeler; }
    // The menu entries the tabs and the drawer show, in order.
    const Json &menuler() const { return m_menuler; }

    struct Sayaclar
    {
        int bekleyen = 0;  // customers with a document being made
        int siparis = 0;   // unsent orders
        int fatura = 0;    // unsent invoices
        int irsaliye = 0;  // unsent dispatch notes
        int tahsilat = 0;  // unsent collections (up to the row limit)
        int hatali = 0;    // documents the ERP holds twice or refused
        int toplam = 0;    // badge of the tab "Fişler"
    };
    const Sayaclar &sayaclar() const { return m_sayac; }
    // The count of a tile's badge; none for a tile without one.
    std::optional<int> rozetSayisi(const QString &pageComponent) const;

    // Rebuilds the tabs and the menu entries from the page list and redraws.
    void sayfalariAyarla();
    // Recounts the badges, then `sayfalariAyarla`.
    QCoro::Task<void> bekleyenGonderilmeyenFisler();
    // Asks whether the application may close; true on a confirmation.
    QCoro::Task<bool> backControl();
    // Opens the point of sale, and again as long as it closes asking for it.
    QCoro::Task<void> perakendeAc();
    // A tap on a tile or a drawer row (the drawer opens the point of sale by its route).
    void sayfaAc(const Json &menu, bool cekmeceden = false);
    void cekmeceAc();
    void cekmeceKapat();

    // ---- The process's timer ----------------------------------------------------------

    // The synchronisation timer; null until the first home screen is made.
    static QTimer *senkronZamanlayici();
    // One tick: synchronise when `senkronYapilir`, stamp the position, recount.
    static QCoro::Task<void> gonderAlCallBack();
    // One position stamp when location is allowed.
    static QCoro::Task<void> konumCallBack();
    // The tick's condition: a stored user with ID above 0, a stored service with a
    // non-empty `Adres`, and `OTO_SYNC` exactly true.
    static bool senkronYapilir();
    // The bottom bar's age text: " 60Sn.  ", " 1Dk.  ".
    static QString senkronYasiMetni(qint64 saniye);
    // The home screen the ticks recount (the most recently made one).
    static AnasayfaPage *sonEkran();
    // Forgets the timer and the screen it serves (tests).
    static void unut();

    // The pages opened as objects, from the root component's page table: the viewer of
    // one dynamic page (made with {"sayfa": the entry, "kayitRef": ""}; until it is
    // built dynamic pages show no tiles) and the user's announcements (the bar's
    // notifications button shows only when it is built).
    static QString dinamikSayfaSinifi() { return QStringLiteral("DinamikSayfaPage"); }
    static QString duyuruSayfasiSinifi() { return QStringLiteral("KullaniciDuyurulariPage"); }

    // Whether the page an entry opens is there (its tile and drawer row show).
    static bool sayfaVar(const Json &menu, bool cekmeceden = false);

    // The texts of the drawer header and the bottom bar.
    static QString surumMetni();
    static QString ureticiAdi() { return QStringLiteral("Lumar Yazılım"); }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void arayuzKur();
    void ciz();
    // Scrolls a rebuilt tab back to where it was once its tiles are laid out.
    static void kaydirmayiGeriKoy(QScrollArea *alan, int deger);
    QWidget *sekmeSayfasi(const Json &sekme);
    QWidget *bWidget(QWidget *tile, const QString &pageComponent);
    QWidget *getListItem();
    QWidget *cekmeceBasligi();
    void altCubukGuncelle();
    void baglantiGuncelle(bool bagli);
    QCoro::Task<void> kullaniciBilgisiAc();
    QCoro::Task<void> duyurulariAc();
    QCoro::Task<void> gonder();
    static void zamanlayiciKur();

    Json m_sekmeler = Json::array();
    Json m_menuler = Json::array();
    Sayaclar m_sayac;
    int m_seciliSekme = 0;

    std::unique_ptr<QevDialogService> m_dialogs;
    std::unique_ptr<QevLocalStorage> m_localStorage;
    std::unique_ptr<Sync> m_sync;

    QLabel *m_baslik = nullptr;
    QToolButton *m_duyuruButonu = nullptr;
    QWidget *m_sekmeCubugu = nullptr;
    QStackedWidget *m_sekmeSayfalari = nullptr;
    QFrame *m_cekmece = nullptr;
    QWidget *m_cekmeceOrtu = nullptr;
    QScrollArea *m_cekmeceListe = nullptr;
    QLabel *m_senkronIkon = nullptr;
    QLabel *m_senkronYasi = nullptr;
    QLabel *m_baglantiIkon = nullptr;
};
