#pragma once
// The collection and payment entry: one collection from a customer or one payment to
// a customer, in cash, by cheque, by promissory note or by credit card, in the local or
// a foreign currency. The stored row waits for the next synchronisation.
//
// The kinds offered are those the user's rights grant for the direction; with none the
// screen says so and closes. The date field and the save button appear once a kind is
// chosen; choosing a kind fetches the next slip number for it. The amount converts to
// the local currency as it is typed (and back from the local-currency field), with the
// typed rate when the user may change it and has submitted one, else the currency's.
//
// A save checks the mandatory slip number and the amount, then by kind: cash at once; a
// cheque or note after the cheque form has been confirmed; a card after the card details
// and the choice of a bank account. While a save runs the button takes no second tap.
// In edit mode nothing is stored: the screen closes with the values (`sonucHaritasi`).
// A failed store says so and leaves the screen open with every value kept; a stored one
// moves the number series on, offers the print and closes the screen.
#include "classes/qevjson.h"
#include "models/dovizislem.h"
#include "models/m_clcard.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>

class QHBoxLayout;
class QLabel;
class QevDialogService;
class QwButton;
class QwDateTime;
class QwDropdownButtonFormField;
class QwInputField;
class QwSelectBox;
class QwSmallCard;
class QwTextController;
class BllBelgeNumarasi;
class BllBankaHesap;
class BllYazici;
class MusteriTahsilatOdemeBack;

// What the opener gives the entry.
struct MusteriTahsilatOdemeArgs
{
    M_CLCARD cari;
    int tur = 1;                       // 1 collection, anything else payment
    double tutar = 0;                  // shown at start when above 0
    QString fisNo;
    QString aciklama;
    std::shared_ptr<Json> ekBilgi;     // the record's card details, edited in place; none: fresh ones
    std::shared_ptr<Json> cekSenetBilgi; // the record's cheque details, edited in place; none: fresh ones
    std::optional<QDateTime> tarih;
    std::optional<qint64> bankaHesapRef; // preselected in the account choice
    int odemeTuru = 0;                 // 0 none, 1 cash, 2 cheque, 3 note, 4 credit card
    int mod = 0;                       // 1 edit: return the values, store nothing

    // From the page-table map {cari (the card's map), tur, tutar, fisNo, aciklama,
    // turKodu, mod} and, for an edit, {ekBilgi, cekSenetBilgi, tarih (date-time text),
    // bankaHesap}; none when `cari` is no customer card.
    static std::optional<MusteriTahsilatOdemeArgs> argumanlardan(const Json &argumanlar);
};

class MusteriTahsilatOdemePage : public QWidget
{
    Q_OBJECT
public:
    explicit MusteriTahsilatOdemePage(MusteriTahsilatOdemeArgs args, QWidget *parent = nullptr);
    ~MusteriTahsilatOdemePage() override;

    // The page-table maker; null (and the reason in the log) when the map holds no card.
    static MusteriTahsilatOdemePage *argumanlardan(const Json &argumanlar);

    // The ERP transaction code of a payment kind for this direction: cash 1 (collection)
    // or 2 (payment), cheque 61, note 62, card 70, anything else 1.
    static int trCodeGetir(int odemeTuru, int tur);
    // The operation date of an edit's result map; none when it holds none.
    static std::optional<QDateTime> islemTarihi(const Json &sonuc);

    // Makes the kind the chosen one and fetches its slip number.
    QCoro::Task<void> tahsilatOdemeKaydet(int odemeTuru);
    // The next slip number of the kind into the slip number field ("~" or "" clear it).
    QCoro::Task<void> fisNumarasiGetir(int odemeTuru);
    // Converts between the amount and the local-currency amount (`yerelden`: from the
    // local-currency field).
    void dovizCinsHesapla(double tutar, qint64 dovizTipi, bool yerelden);
    // The save button.
    QCoro::Task<void> kayit(int odemeTuru);
    // A date chosen in the date field.
    void tarihSecildi(const QDateTime &secilen);

    int odemeTuru() const { return m_odemeTuru; }
    bool kaydediliyor() const { return m_kaydediliyor; }
    const QDateTime &islemTarihiDegeri() const { return m_islemTarihi; }
    const DovizIslem &donusum() const { return m_donusum; }
    const Json &izinliTurler() const { return m_turler; }
    const std::shared_ptr<Json> &ekBilgi() const { return m_ekBilgi; }
    const std::shared_ptr<Json> &cekSenetBilgi() const { return m_cekSenet; }
    const M_CLCARD &cari() const { return m_cari; }

    QwInputField *alan(const QString &ad) const;
    QwDropdownButtonFormField *dovizSecimi() const { return m_dovizSecimi; }
    QwSelectBox *projeSecimi() const { return m_proje; }
    QwSelectBox *kasaSecimi() const { return m_kasa; }
    QwDateTime *tarihAlani() const { return m_tarih; }
    QwButton *kaydetButonu() const { return m_kaydet; }
    QLabel *bakiyeEtiketi() const { return m_bakiye; }
    // The kind tiles, in order.
    QList<QwSmallCard *> turKartlari() const;

Q_SIGNALS:
    // A normal save stored the row with this key.
    void kaydedildi(qint64 pkId);

private:
    QCoro::Task<void> projeKodlariGetir();
    QCoro::Task<void> tahsilatOdemeTurleriDoldur();
    QCoro::Task<void> krediTahsilatIslemi();
    // The checks, then the edit's result or the save; false when it stopped before.
    QCoro::Task<void> tahsilatOdemeKayitIslemi(int odemeTuru, std::optional<Json> bankaHesap = std::nullopt);
    QCoro::Task<void> ozelKodSec(int kodTuru);

    Json sonucHaritasi(const QString &aciklama, double tutar, const std::optional<Json> &bankaHesap, int odemeTuru) const;
    QString sayiMetni(double deger) const;
    void ciz();
    void dovizCiz();
    void turleriCiz();
    void secimleriCiz();

    MusteriTahsilatOdemeArgs m_args;
    M_CLCARD m_cari;
    int m_tur = 1;
    std::unique_ptr<QevDialogService> m_dialogs;
    std::unique_ptr<MusteriTahsilatOdemeBack> m_back;
    std::unique_ptr<BllBankaHesap> m_bankaHesap;
    std::unique_ptr<BllYazici> m_yazici;
    std::unique_ptr<BllBelgeNumarasi> m_belgeNumarasi;

    QDateTime m_islemTarihi;
    int m_odemeTuru = 0;
    qint64 m_projeRef = 0;
    qint64 m_kasaRef = -1;
    DovizIslem m_donusum;
    Json m_projeler;
    Json m_kasalar = Json::array();
    qint64 m_dovizTipi = 0;
    Json m_dovizler = Json::array();
    std::shared_ptr<Json> m_ekBilgi;
    std::shared_ptr<Json> m_cekSenet;
    Json m_turler = Json::array();
    bool m_kaydediliyor = false;
    int m_numaraIstegi = 0;

    QwTextController *m_tutar = nullptr;
    QwTextController *m_ypbTutar = nullptr;
    QwTextController *m_fisNo = nullptr;
    QwTextController *m_aciklama = nullptr;
    QwTextController *m_kur = nullptr;
    QwTextController *m_makbuz = nullptr;
    QwTextController *m_ozelKod = nullptr;
    QwTextController *m_yetkiKodu = nullptr;

    QLabel *m_bakiye = nullptr;
    QwInputField *m_tutarAlani = nullptr;
    QwDropdownButtonFormField *m_dovizSecimi = nullptr;
    QwInputField *m_ypbAlani = nullptr;
    QwInputField *m_kurAlani = nullptr;
    QwInputField *m_fisNoAlani = nullptr;
    QwSelectBox *m_proje = nullptr;
    QwSelectBox *m_kasa = nullptr;
    QHBoxLayout *m_turSatiri = nullptr;
    QwDateTime *m_tarih = nullptr;
    QwButton *m_kaydet = nullptr;
};
