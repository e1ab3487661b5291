#pragma once
// The login screen: the off-line sign-in against the stored users, the binding of a
// user to this computer when the system settings ask for it, and the preparation of
// what the later screens read (signed-in user and permission tree, remembered login,
// currency list, settings, the chosen service); it ends by replacing the whole
// navigation with the home screen. The help tab holds the local data reset and the
// support contacts; the bar's drop-down changes the language of the application.
//
// The two inputs are shared by every login screen of the process: a new screen shows
// what the previous one held until the remembered login fills them 500 ms after it
// opens.
#include "classes/qevjson.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <qcorotask.h>

class BllAyarlar;
class BllDovizCins;
class BllKullanici;
class BllRememberAcc;
class BllServisBilgisi;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QevDialogService;
class QevLocalStorage;
class QwButton;

class GirisPage : public QWidget
{
    Q_OBJECT
public:
    explicit GirisPage(QWidget *parent = nullptr);
    ~GirisPage() override;

    // The inputs' texts, shared by every login screen.
    static QString &kullaniciAdiKontroller();
    static QString &sifreKontroller();

    // Fills the inputs from the remembered login (both emptied when there is none).
    void beniHatirlaIslemleri();
    // The login of the button; completes when it has ended, whichever way.
    QCoro::Task<void> girisIslemi();
    // Opens the home screen in place of everything beneath it.
    void anasayfaYonlendirme();
    // The language drop-down: the culture's translations become the application's.
    void dilDegistir(const QString &kulturId);

    // One full-width button of the help tab, 60 high: the icon and two blanks before
    // the label; a press runs the action.
    QWidget *button(const QString &ikon, const QString &label, std::function<void()> action);

    // The delay of the remembered-login fill.
    static constexpr int beniHatirlaGecikmesiMs = 500;

    // The maker's support contacts, from the deployment configuration (empty when it
    // has none), and the logo's suffix.
    static QString destekEpostasi();
    static QString egitimVideolariAdresi();
    static QString destekTelefonu();
    static QString destekMobil();
    static QString logoEki() { return QStringLiteral("_celdra"); }
    // The addresses the help buttons open; empty when the contact is not configured.
    static QString talepAdresi();
    static QString telefonAdresi();
    static QString whatsappAdresi();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void arayuzKur();
    void metinleriYaz();
    void logoYukle();
    void verileriTemizle();
    // True while this screen is its navigator's top page.
    bool ekrandaMi() const;
    QCoro::Task<void> girisAdimlari();
    // The change to another user, through the reset; it outlives the screen.
    static QCoro::Task<void> kullaniciDegistir(Json kullanici, bool hatirlansin);
    // Once the reset's checks have passed: a token for the new user, then the user, his
    // tree and the token stored together. False (and told) when no token could be had.
    static QCoro::Task<bool> yeniOturumuAc(Json kullanici, std::shared_ptr<bool> uygulandi);
    QCoro::Task<void> hatirla(const Json &kullanici);
    static void hatirlaKaydet(const BllRememberAcc &hatirlanan, const Json &kullanici, bool hatirlansin);

    std::unique_ptr<QevDialogService> m_dialogs;
    std::unique_ptr<BllKullanici> m_kullanici;
    std::unique_ptr<BllServisBilgisi> m_servisBilgisi;
    std::unique_ptr<QevLocalStorage> m_localStorage;
    std::unique_ptr<QevLocalStorage> m_localStorage2;
    std::unique_ptr<BllRememberAcc> m_rememberAcc;
    std::unique_ptr<BllDovizCins> m_dovizCins;
    std::unique_ptr<BllAyarlar> m_ayarlar;
    QString m_logoEki;
    bool m_girisSuruyor = false;

    QLabel *m_baslik = nullptr;
    QComboBox *m_dil = nullptr;
    QLabel *m_logo = nullptr;
    QTabWidget *m_sekmeler = nullptr;
    QLineEdit *m_kullaniciAdi = nullptr;
    QLineEdit *m_sifre = nullptr;
    QwButton *m_girisButonu = nullptr;
    QCheckBox *m_kaydet = nullptr;
    QWidget *m_yardim = nullptr;
};
