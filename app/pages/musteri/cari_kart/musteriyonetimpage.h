#pragma once
// The customer card form: adds a new customer card or edits one, and saves it on line to
// the ERP. The card given is edited in place by every field (the caller's own object), so
// what was typed stays in it even when the form is left without saving; a fresh card is
// made when none is given. After a successful save the form closes with the card; the
// local table takes the card in with the customer download that every save runs.
//
// A card with `LOGICALREF` 0 or below is new: its code may be typed or proposed by the
// server. An existing card's code cannot be changed. The activity select is offered only
// when the user's customer-save option (`CARI_KAYIT_SECENEGI`) is 1; otherwise a new card
// takes the activity of the system setting `MUSTERI_AKTIFLIK_KAYIT`.
//
// The group company chosen on the form is shown but not saved with the card.
#include "classes/qevjson.h"
#include "models/m_clcard.h"

#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <qcorotask.h>

class BllCariKart;
class QCheckBox;
class QResizeEvent;
class QLabel;
class QTabWidget;
class QToolButton;
class QwInputField;
class QwSelectBox;
class QwTextController;
class QevDialogService;

class MusteriYonetimPage : public QWidget
{
    Q_OBJECT
public:
    explicit MusteriYonetimPage(std::shared_ptr<M_CLCARD> kart = nullptr, QWidget *parent = nullptr);
    ~MusteriYonetimPage() override;

    // From {"cari": the card's map, or null for a new card}; the form then edits its own
    // copy and closes with it.
    static MusteriYonetimPage *argumanlardan(const Json &argumanlar);

    // A fresh card: LOGICALREF -1, empty titles, IS_SYNC 0, both dates now.
    static M_CLCARD yeniKart();
    // The missing-field messages of a card, each followed by " \r\n"; empty when it may
    // be saved.
    static QString eksikAlanlar(const M_CLCARD &kart);

    bool yeniMi() const;
    // The mandatory-field check: the "Uyarı" alert with the messages when a field is
    // missing; true when the card may be saved.
    QCoro::Task<bool> boslukKontrol();
    // The taxpayer check of the card's tax or identity number; the answer's title, label
    // codes and e-invoice flag are shown.
    QCoro::Task<void> mukellefKontrol();
    // The button of the top field: 11 characters are an identity number, anything else a
    // tax number; then the taxpayer check.
    QCoro::Task<void> mukellefMetniKontrol();
    // The code proposal: the server's last code for the typed prefix, counted up by one.
    QCoro::Task<void> sonEklenenKodGetir();
    // Toggles the weekday of the entry; `rotaAyarla` draws the days from ORDDAY.
    void rotaSec(const Json &gun);
    void rotaAyarla();
    // The picker of the special code (1) or the authorisation code (2).
    QCoro::Task<void> kodSec(int kodTuru);
    QCoro::Task<void> grupSirketiSec();
    // The check button.
    QCoro::Task<void> kaydet();

    const std::shared_ptr<M_CLCARD> &kart() const { return m_kart; }
    const std::optional<M_CLCARD> &grupSirketi() const { return m_grupSirketi; }
    const Json &gunler() const { return m_gunler; }
    int kayitSecenegi() const { return m_kayitSecenegi; }

    QLabel *baslik() const { return m_baslik; }
    QTabWidget *sekmeler() const { return m_sekmeler; }
    // The text field of a column ("CODE", "TAXNR", ...); "MUKELLEF" is the top field and
    // "CLORDFREQ" the order frequency.
    QwInputField *alan(const QString &kolon) const;
    QwSelectBox *kartTipiSecimi() const { return m_kartTipi; }
    QwSelectBox *aktiflikSecimi() const { return m_aktiflik; }
    QCheckBox *sahisSirketi() const { return m_sahis; }
    QCheckBox *eFatura() const { return m_eFatura; }
    QToolButton *kodOnerButonu() const { return m_kodOner; }
    // The "Mükellef kontrol" button of the top field, the tax-number or the identity-number field.
    QToolButton *mukellefButonu(const QString &kolon) const;
    QToolButton *kodSecButonu(const QString &kolon) const;
    QCheckBox *gunKutusu(int id) const;
    QWidget *grupSirketiSatiri() const { return m_grupSatiri; }
    QLabel *grupSirketiMetni() const { return m_grupMetni; }
    QToolButton *kaydetButonu() const { return m_kaydet; }

Q_SIGNALS:
    void kapandi(const Json &kart);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QwInputField *metinAlani(const QString &etiket, const char *kolon, QWidget *suffix = nullptr);
    QToolButton *yaziButonu(const QString &metin, const QString &nesneAdi);
    void ciz();

    std::shared_ptr<M_CLCARD> m_kart;
    std::shared_ptr<BllCariKart> m_bll;
    std::unique_ptr<QevDialogService> m_dialogs;
    std::optional<M_CLCARD> m_grupSirketi;
    Json m_gunler = Json::array();
    int m_kayitSecenegi = 0;
    bool m_kodAlani = true;
    bool m_calisiyor = false;

    std::map<std::string, QwInputField *> m_alanlar;
    std::map<QString, QToolButton *> m_mukellefButonlari;
    std::map<QString, QToolButton *> m_kodButonlari;
    QwTextController *m_mukellefMetni = nullptr;
    QLabel *m_baslik = nullptr;
    QTabWidget *m_sekmeler = nullptr;
    QwSelectBox *m_kartTipi = nullptr;
    QwSelectBox *m_aktiflik = nullptr;
    QCheckBox *m_sahis = nullptr;
    QCheckBox *m_eFatura = nullptr;
    QToolButton *m_kodOner = nullptr;
    QWidget *m_gunSatiri = nullptr;
    std::vector<QCheckBox *> m_gunKutulari;
    QWidget *m_grupSatiri = nullptr;
    QLabel *m_grupMetni = nullptr;
    QToolButton *m_kaydet = nullptr;
};
