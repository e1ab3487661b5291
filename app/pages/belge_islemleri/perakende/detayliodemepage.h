#pragma once
// The split payment of a point-of-sale sale ("detayli_odeme", F4), in a modal of 600 × 600:
// the amount is paid in parts into the cash boxes the cashier may use or on a card
// account, a discount is given over the whole sale, or the unpaid rest is left on the
// customer's account. The page closes itself with the payments made (possibly none);
// closed in any other way it gives nothing.
//
// The sale's discount is the third line discount (DISCOUNT3, a percentage) of every
// working line of the sale, written at once. Opening the page clears it, so a reopened
// page shows the sale without discount. The working lines belong to the predefined
// customer, whoever the sale is for, so the write and the re-read use that customer.
//
// An amount discount is a percentage of the undiscounted grand total (10 of 100 is 10 %,
// whatever was paid already); a grand total of 0 takes no amount discount.
#include "business/bllcarikart.h"
#include "business/bllsiparisdetay.h"
#include "classes/qevdialogservice.h"
#include "classes/qevjson.h"
#include "models/line_details.h"
#include "models/m_bank_acc.h"
#include "models/m_clcard.h"
#include "models/odemelistesi.h"

#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class FaturaFisIslemleriBack;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class DetayliOdemePage : public QWidget
{
    Q_OBJECT
public:
    DetayliOdemePage(std::vector<M_BANK_ACC> hesaplar, LINE_DETAILS toplamlar, M_CLCARD cari, Json araSatis,
                     QWidget *parent = nullptr);
    ~DetayliOdemePage() override;

    static constexpr int genislik = 600, yukseklik = 600;
    static constexpr int alanUzunlugu = 123;
    static constexpr int kartYuksekligi = 90;
    // The chips of the discount field.
    static constexpr int tutarsal = 1, yuzdesel = 2;

    // The payments as the page closes with them, and back (none when the value is no list
    // of payments).
    static Json odemeListesiJson(const std::vector<OdemeListesi> &odemeler);
    static std::optional<std::vector<OdemeListesi>> odemeListesiOku(const Json &liste);

    // ---- Operations ---------------------------------------------------------------------
    // The cash boxes: the permitted ones, the user's own added as "Varsayılan".
    void personelYetkiIslem();
    // The grand total less the payments made, rounded as typed money.
    double kalanTutarHesapla() const;
    void bilgilendirmeWListOlustur();
    // A payment of the given amount (all that remains when it is as much or more, and the
    // page closes); kind 1 cash into the box, 4 card on the account.
    void tutarEkle(int islemTipi, std::optional<qint64> kasa, const M_BANK_ACC &hesap);
    QCoro::Task<void> bankaHesaplariModalDetayliOdeme();
    // The discount of the field: `mod` 1 an amount, 2 a percentage.
    QCoro::Task<void> indirimAyarla(int mod);
    // The percentage written into the sale's lines, the totals read again and the given
    // amount set to what now remains.
    QCoro::Task<void> indirimKaydet(double yuzde);
    // The payments up to now returned as they are: the rest stays on the account.
    void cariHesabaAktar();

    // ---- State ----------------------------------------------------------------------------
    const std::vector<OdemeListesi> &odemeler() const { return m_odemeler; }
    const LINE_DETAILS &toplamlar() const { return m_toplamlar; }
    const Json &kasalar() const { return m_kasalar; }
    std::optional<qint64> sonKasa() const { return m_sonKasa; }
    bool onTanimliCariDegil() const;
    // True once the opening's discount clear has been written and read back.
    bool hazir() const { return m_hazir; }

    QLineEdit *indirimAlani() const { return m_indirim; }
    QLineEdit *verilenAlani() const { return m_verilen; }
    QLabel *islemTutariEtiketi() const { return m_islemTutari; }
    QLabel *indirimEtiketi() const { return m_indirimTutari; }
    QLabel *kalanEtiketi() const { return m_kalan; }
    QWidget *cariSatiri() const { return m_cariSatiri; }
    QList<QPushButton *> kasaDugmeleri() const { return m_kasaDugmeleri; }
    QPushButton *bankaDugmesi() const { return m_banka; }
    QPushButton *cariHesabaAktarDugmesi() const { return m_cariHesabaAktar; }
    QPushButton *tutarsalDugmesi() const { return m_tutarsal; }
    QPushButton *yuzdeselDugmesi() const { return m_yuzdesel; }

Q_SIGNALS:
    // What the page closed itself with.
    void kapandi(const Json &odemeler);

private:
    void kasalariCiz();
    void kapat();
    double verilenTutar() const;

    std::vector<M_BANK_ACC> m_hesaplar;
    LINE_DETAILS m_toplamlar;
    M_CLCARD m_cari;
    Json m_araSatis;
    M_CLCARD m_onTanimliCari;
    std::vector<OdemeListesi> m_odemeler;
    Json m_kasalar = Json::array();
    std::optional<qint64> m_sonKasa;
    bool m_hazir = false;
    bool m_kapandi = false;

    BllCariKart m_cariKart;
    BllSiparisDetay m_siparisDetay;
    std::unique_ptr<FaturaFisIslemleriBack> m_faturaBack;
    std::unique_ptr<QevDialogService> m_dialogs = QevDialogService::olustur();

    QWidget *m_cariSatiri = nullptr;
    QLabel *m_islemTutari = nullptr;
    QLabel *m_indirimTutari = nullptr;
    QLabel *m_kalan = nullptr;
    QLineEdit *m_indirim = nullptr;
    QLineEdit *m_verilen = nullptr;
    QPushButton *m_tutarsal = nullptr;
    QPushButton *m_yuzdesel = nullptr;
    QHBoxLayout *m_kasaSatiri = nullptr;
    QList<QPushButton *> m_kasaDugmeleri;
    QPushButton *m_banka = nullptr;
    QPushButton *m_cariHesabaAktar = nullptr;
};
