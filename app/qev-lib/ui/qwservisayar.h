#pragma once
// The server settings form: binds the device to one of the maker's REST servers and to
// one of its users. The first set-up screen embeds it and the settings screen shows it as
// its last tab. The user types the server address, a user name and a password, or fetches
// all three through the mobile sign-in; saving replaces everything the device knew: the
// whole key-value store is cleared, the typed address becomes the current service, the
// server's list of service addresses replaces the local one, the user is checked against
// the server's personnel list and stored as the signed-in user, the local data are reset
// and downloaded again, and the login is remembered for the login screen.
//
// While the form exists the background synchronisation stays off. One save runs at a
// time in the whole process: a press of the save button, or a save started by the mobile
// sign-in, while a save is under way does nothing (a second one would start a second
// clear-and-reset).
#include "classes/qevjson.h"
#include <QStyle>

#include "classes/senkronkilidi.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>
#include <qcorotask.h>

class QLabel;
class QLineEdit;
class QVBoxLayout;
class QwButton;

class QwServisAyar : public QWidget
{
    Q_OBJECT
public:
    explicit QwServisAyar(QWidget *parent = nullptr);
    ~QwServisAyar() override;

    // The save, with the form's context for its dialogs and the reset.
    QCoro::Task<void> servisAyarlariKaydet(QObject *context);
    // The mobile sign-in in a modal; its record fills the inputs (and saves at once when
    // it brings exactly one address).
    QCoro::Task<void> mobilGiris();
    // What the mobile sign-in brought: the user name, password and service list
    // deciphered into the form. True when exactly one address came, so the caller saves.
    bool mobilGirisKaydiniUygula(const Json &kayit);

    QLineEdit *kullaniciAdiInput() const { return m_kullaniciAdi; }
    QLineEdit *sifreInput() const { return m_sifre; }
    QLineEdit *adresInput() const { return m_adres; }
    QwButton *kaydetButonu() const { return m_kaydet; }
    QwButton *mobilGirisButonu() const { return m_mobil; }
    const Json &servisListesi() const { return m_servisListesi; }
    // The rows of the listed service addresses (a tap puts the address in the input).
    QList<QwButton *> servisSatirlari() const;

    // True while a save runs anywhere in the process.
    static bool kayitSuruyor();
    // The service record that a save stores under "servisBilgisi".
    static Json kurulumServisKaydi(const QString &adres);
    // What a save says when the typed server cannot be reached.
    static QString ulasilamadiMesaji();
    // A frameless one-line field with its hint as placeholder and a leading icon that says
    // the same (the server settings' and the first set-up's forms).
    static QLineEdit *simgeliGirdi(QStyle::StandardPixmap ikon, const QString &ipucu, const QString &ad,
                                   QWidget *parent);

    struct Durum;

private:
    void servisListesiCiz();
    struct Onceki
    {
        Json depo;
        std::optional<std::vector<Json>> servisler;
    };
    static QCoro::Task<void> oncekiAyarlaraDon(std::shared_ptr<Durum> durum, Onceki onceki);

    std::shared_ptr<Durum> d;
    // Keeps the background synchronisation off from creation to disposal.
    std::unique_ptr<SenkronKilidi::Tutma> m_senkronTutma;
    Json m_servisListesi = Json::array();
    QLineEdit *m_kullaniciAdi = nullptr;
    QLineEdit *m_sifre = nullptr;
    QLineEdit *m_adres = nullptr;
    QwButton *m_kaydet = nullptr;
    QwButton *m_mobil = nullptr;
    QWidget *m_liste = nullptr;
    QVBoxLayout *m_listeDuzeni = nullptr;
};
