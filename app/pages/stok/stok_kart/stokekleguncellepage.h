#pragma once
// The stock card: creates an item card in the ERP or changes one, on four tabs: general
// data (code, activity, descriptions, group, special and authority codes, VAT, web-store
// data), units with their barcodes, price lines and the HTML description. The card is
// read from the server when the page opens and written back whole by the check button;
// the page writes no local table and checks no right (its openers do).
//
// Opening reads the unit sets and, for an existing item, the card; the form can be used
// once that is done. A card that cannot be read is reported ("uyari" / "islem_hata") and
// cannot be saved: saving the empty defaults in its place would create a new, empty item.
// A successful save shows "islem_basariyla_tamamlandi" and closes the page; a refused one
// shows "islem_hata" and keeps the page and the record as they are.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <string>

class QCheckBox;
class QLabel;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class QevDialogService;
class QwInputField;
class QwSelectBox;
class StokEkleGuncelleBack;

class StokEkleGuncellePage : public QWidget
{
    Q_OBJECT
public:
    // `stok`: the item row (of which LOGICALREF and NAME are read) or null for a new card.
    explicit StokEkleGuncellePage(const Json &stok = Json(), QWidget *parent = nullptr);
    ~StokEkleGuncellePage() override;

    // From {"stok": the item row, or null for a new card}.
    static StokEkleGuncellePage *argumanlardan(const Json &argumanlar);

    // ---- Opening and save
    QCoro::Task<void> stokGetir();
    QCoro::Task<void> onayla();

    // ---- Units and barcodes
    // The card's units rebuilt from the local unit-set lines (from its unit set with
    // `degistir`).
    void stokBirimAyarla(bool degistir = false);
    // Another unit set for a new card: its lines become the units.
    void stokBirimDegistir(const Json &birimSetiRef);
    // Indices of the barcodes listed under the unit.
    std::vector<size_t> stokBirimBarkodlari(const Json &birim) const;
    // Adds the code (read with the camera when none is given) to the unit of that index;
    // an empty code adds nothing.
    QCoro::Task<void> stokBirimBarkodEkleGuncelle(int birim, std::optional<QString> metin = std::nullopt);
    void stokBirimBarkodSil(size_t barkod);

    // ---- Prices
    // The price window for the row of that index, or for a new row.
    QCoro::Task<void> stokFiyatEkleGuncelle(std::optional<size_t> stokBirimFiyat = std::nullopt);

    // ---- Pickers of the general tab
    QCoro::Task<void> kategoriSec();
    QCoro::Task<void> ozelKodSec();

    const Json &kart() const { return m_kart; }
    const Json &birimSetleri() const { return m_birimSetleri; }
    bool mevcutKart() const { return m_mevcut; }
    // True once the opening is done and the card may be edited and saved.
    bool hazir() const { return m_hazir; }

    QLabel *baslik() const { return m_baslik; }
    QTabWidget *sekmeler() const { return m_sekmeler; }
    QToolButton *kaydetButonu() const { return m_kaydet; }
    // A field of the general or description tab by its column ("CODE", "VAT", ...,
    // "ITEM_DESCR"; "URETICI_KODU" for the producer code).
    QwInputField *alan(const QString &kolon) const;
    QwSelectBox *aktiflikSecimi() const { return m_aktiflik; }
    QCheckBox *eMagazaAnahtari() const { return m_eMagaza; }
    QToolButton *kategoriButonu() const { return m_kategoriButonu; }
    QToolButton *ozelKodButonu() const { return m_ozelKodButonu; }
    QwSelectBox *birimSetiSecimi() const { return m_birimSeti; }
    // The block of the i-th unit on the units tab (its fields: "CONVFACT1", "CONVFACT2",
    // "barkodAlani"; its buttons "kameraButonu", "barkodEkleButonu", "barkodSilButonu").
    QWidget *birimKutusu(int i) const;
    QToolButton *fiyatEkleButonu() const { return m_fiyatEkle; }
    // The entry of the i-th price row on the prices tab.
    QWidget *fiyatSatiri(int i) const;

Q_SIGNALS:
    // The opening is done (whether the card could be read or not).
    void acildi();

private:
    void genelSekmesiniKur();
    void birimSekmesiniKur();
    void fiyatSekmesiniKur();
    void aciklamaSekmesiniKur();
    QwInputField *kartAlani(const QString &etiket, const char *kolon, QWidget *trailing = nullptr);
    Json &stokKarti();

    std::unique_ptr<StokEkleGuncelleBack> m_back;
    std::unique_ptr<QevDialogService> m_dialogs;
    Json m_stok;
    Json m_kart;
    Json m_birimSetleri = Json::array();
    bool m_mevcut = false;
    bool m_hazir = false;
    bool m_kaydediliyor = false;

    QLabel *m_baslik = nullptr;
    QTabWidget *m_sekmeler = nullptr;
    QToolButton *m_kaydet = nullptr;
    QVBoxLayout *m_genel = nullptr;
    QVBoxLayout *m_birimler = nullptr;
    QVBoxLayout *m_fiyatlar = nullptr;
    QVBoxLayout *m_aciklama = nullptr;
    QPointer<QWidget> m_genelIcerik;
    QPointer<QWidget> m_birimIcerik;
    QPointer<QWidget> m_fiyatIcerik;
    QPointer<QWidget> m_aciklamaIcerik;
    std::map<std::string, QwInputField *> m_alanlar;
    QwSelectBox *m_aktiflik = nullptr;
    QCheckBox *m_eMagaza = nullptr;
    QToolButton *m_kategoriButonu = nullptr;
    QToolButton *m_ozelKodButonu = nullptr;
    QwSelectBox *m_birimSeti = nullptr;
    QToolButton *m_fiyatEkle = nullptr;
};
