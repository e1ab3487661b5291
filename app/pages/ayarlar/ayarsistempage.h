#pragma once
// The administrators' tab of the settings screen: the company-wide system settings that
// the server keeps for every user and device. Made anew each time the settings screen
// shows the tab; every making downloads the settings from the server and merges them over
// the process-wide map (a centred progress shows meanwhile), and looks up the default
// customer beside it. A failed download says so and closes the settings screen.
//
// Its own tab "Lumar" holds, over a bottom bar, the settings list ("Genel") and the
// company information ("Firma Bilgileri"); the web store's tab follows while its page is
// part of the build. The rows write into the map at once; the settings screen's save
// uploads it. The header row's sync button asks the settings screen for its refresh
// (`sistemAyarlariSyncIstendi`), which redraws this tab through `yenidenCiz`.
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <qcorotask.h>

class AyarListesi;
class BllCariKart;
class FirmaBilgileriPage;
class M_CLCARD;
class QStackedLayout;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QevDialogService;
class SistemAyarSatirlari;

class AyarSistemPage : public QWidget
{
    Q_OBJECT
public:
    explicit AyarSistemPage(QWidget *parent = nullptr);
    ~AyarSistemPage() override;

    // The page class of the web store's tab in the root component's page table.
    static QString webMagazaSayfasiSinifi() { return QStringLiteral("AyarVantelPage"); }

    // Downloads the system settings and merges them into the map; on failure a notice
    // and the settings screen is closed.
    QCoro::Task<void> sistemAyarlariSync();
    // The default customer's card (the user's own predefined customer, else the system's
    // cash-sale customer); with no stored card the card on show stays.
    void onTanimliCariGetir();
    // The default-customer row tapped: the customer picker; a choice stores its reference
    // under `PESIN_SATIS_CARISI` and looks the card up again.
    QCoro::Task<void> onTanimliCariSec();
    // The item-search fields' editor in a modal dialog.
    QCoro::Task<void> aramaParametreleriAc();
    // The collection and payment send mode in a modal dialog; nothing is redrawn after.
    QCoro::Task<void> gonderimSekliAc();
    // The scale-barcode rules' editor in a modal dialog; the list is drawn again after.
    QCoro::Task<void> teraziKurallariAc();
    // Makes the bottom-bar item (0 "Genel", 1 "Firma Bilgileri") the selected one.
    void onItemTapped(int index);

    bool yukleniyor() const { return m_yukleniyor; }
    int seciliAltSekme() const { return m_altSekme; }
    const M_CLCARD &onTanimliCari() const;
    AyarListesi *liste() const { return m_liste; }
    FirmaBilgileriPage *firmaBilgileri() const { return m_firma; }
    QTabBar *sekmeCubugu() const { return m_sekmeCubugu; }
    QToolButton *altSekmeButonu(int index) const;
    // The web store's page once its tab was chosen, else null.
    QWidget *webMagazaSayfasi() const { return m_webMagaza; }

    // The value lists the page holds itself: the cost kinds of stock slips (row 3) and of
    // the pre-costing (row 4).
    static Json fiyatAtamasiListesi();
    static Json fiyatHesaplamaTuruListesi();
    // The customer-activity choices without "Tümü" (IDs below 0 left out).
    static Json musteriAktiflikListesi();
    // The active currencies of the currency list.
    static Json aktifDovizler();

public Q_SLOTS:
    // Builds the list and the company page again from the map.
    void yenidenCiz();

Q_SIGNALS:
    void sistemAyarlariSyncIstendi();

private:
    void kur(AyarListesi &liste);
    void genelBolum(AyarListesi &liste, const SistemAyarSatirlari &satirlar);
    // The finance (with the scale barcodes) and retail sections.
    void finansBolumu(AyarListesi &liste, const SistemAyarSatirlari &satirlar);
    // The notification, ERP-connection and e-invoice sections.
    void bildirimVeErpBolumleri(AyarListesi &liste, const SistemAyarSatirlari &satirlar);
    QWidget *teraziKurallariSatiri();
    QWidget *onTanimliCariSatiri();
    void sekmeSec(int index);

    bool m_yukleniyor = false;
    int m_altSekme = 0;
    std::unique_ptr<M_CLCARD> m_cari;
    std::shared_ptr<BllCariKart> m_cariler;
    std::shared_ptr<QevDialogService> m_dialogs;
    QStackedLayout *m_yukleme = nullptr;
    QTabBar *m_sekmeCubugu = nullptr;
    QStackedWidget *m_sekmeler = nullptr;
    QStackedWidget *m_govde = nullptr;
    AyarListesi *m_liste = nullptr;
    FirmaBilgileriPage *m_firma = nullptr;
    QToolButton *m_altSekmeler[2] = {nullptr, nullptr};
    QWidget *m_webMagaza = nullptr;
};
