#pragma once
// The settings screen (route "/AyarlarPage"): the settings areas as tabs — general,
// printer, the system settings for administrators (rights type 1, and only while the
// system tab's page is built) and the server settings form — and the one save of the
// settings area under the check mark of its title bar.
//
// A tab's content is made when the tab is shown and dropped when another is chosen.
// The tabs write into the process-wide settings maps at once; the save stores the
// device settings, uploads the system settings when the system tab is the selected one,
// reloads both maps and sends the user's record back to the server. The save and the
// refresh of the system settings run on a state of their own, so once started they end
// even when the screen is closed meanwhile.
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class QLabel;
class QTabBar;
class QToolButton;
class QVBoxLayout;

class AyarlarPage : public QWidget
{
    Q_OBJECT
public:
    explicit AyarlarPage(QWidget *parent = nullptr);
    ~AyarlarPage() override;

    enum class Sekme { Genel, Yazici, Sistem, Servis };
    struct SekmeTanimi
    {
        Sekme tur;
        QString etiket; // translation key
        QString ikon;
    };
    // The tabs the signed-in user sees, in order.
    std::vector<SekmeTanimi> getTabbar() const;
    // The page class of the system tab in the root component's page table; made with
    // no arguments. A page that offers the signal `sistemAyarlariSyncIstendi()` gets it
    // connected to `sistemAyarlariSync`, and one with a slot `yenidenCiz()` is redrawn
    // by the refresh.
    static QString sistemSayfasiSinifi() { return QStringLiteral("AyarSistemPage"); }

    int seciliSekme() const { return m_secili; }
    // The content of the selected tab.
    QWidget *sekmeIcerigi() const { return m_icerik; }
    QTabBar *sekmeCubugu() const { return m_sekmeCubugu; }
    QToolButton *kaydetButonu() const { return m_kaydet; }
    QLabel *baslik() const { return m_baslik; }

    // The save under the check mark.
    QCoro::Task<void> ayarlariKaydet();
    // Downloads the system settings, reloads both maps and redraws the selected tab.
    QCoro::Task<void> sistemAyarlariSync();
    // The back button: with edits not saved since the screen opened (or the last save),
    // asks before the screen closes; "no" keeps it open with the edits.
    QCoro::Task<void> geriDon();

    struct Durum;

private Q_SLOTS:
    void sistemAyarlariSyncBaslat();

private:
    void sekmeSec(int index);
    void yenidenCiz();

    std::shared_ptr<Durum> d;
    std::vector<SekmeTanimi> m_sekmeler;
    int m_secili = 0;
    QLabel *m_baslik = nullptr;
    QToolButton *m_kaydet = nullptr;
    QTabBar *m_sekmeCubugu = nullptr;
    QVBoxLayout *m_govde = nullptr;
    QWidget *m_icerik = nullptr;
};
