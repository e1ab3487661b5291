#pragma once
// The check of one ERP order by scanning ("KontrolluOnaySiparisPage"): every item scanned,
// typed or tapped is found on the server and checked against the order (the same item in
// the same unit, and no more than is left to ship on that line) before it is kept as a
// scanned line of the order. The order's lines show what was ordered, shipped and is
// left; a line scanned in full is marked. The drawer ("kaydet") holds the document fields
// and the totals; "onayla" compares the scanned lines with the order (always in mode 1,
// in modes 2 and 3 only without the right of partial dispatch) and then reports the order
// checked to the server (mode 1, the scanned lines deleted) or makes a local invoice
// (mode 2) or dispatch note (mode 3) of the scanned lines for the synchronisation.
//
// The scanned lines live under their own working list of the order (see
// SevkIslemleriBack::kontrolListesi), never among a local document's lines. Adds and
// edits take their turn, each checked after the one before it was stored, so fast scans
// cannot pass what is left to ship.
#include "models/m_clcard.h"
#include "models/m_sabit_model.h"
#include "sevktaramasayfasi.h"

#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

class QLabel;
class QwYanPanel;

class KontrolluOnaySiparisPage : public SevkTaramaSayfasi
{
    Q_OBJECT
public:
    // `yon` 1 sales, 2 purchase.
    KontrolluOnaySiparisPage(Json siparis, int mod, int yon, QWidget *parent = nullptr);
    ~KontrolluOnaySiparisPage() override;

    // ---- Loading -------------------------------------------------------------------------
    QCoro::Task<void> detaylariGetir();
    QCoro::Task<void> cariGetir();
    QCoro::Task<void> sabitleriGetir();
    void siparisBilgileriniGetir();

    // ---- Item entry --------------------------------------------------------------------
    struct AraArgs
    {
        std::optional<QString> aranan;
        qint64 siteID = 0;
        bool specode5 = false;
        int stokID = -1;
    };
    QCoro::Task<void> stokAra(AraArgs args);
    QCoro::Task<void> detayEkleClick(Json siparisSatiri);
    struct EkleArgs
    {
        std::optional<Json> seriLot;
        qint64 siteID = 0;
        std::optional<Json> varyant;
    };
    // Checks and adds one item; waits for the adds started before it.
    QCoro::Task<void> detayEkle(Json urun, bool specode5, EkleArgs args);
    // The check: the matched order line, or none after the warning and the error sound.
    std::optional<Json> detayEkleKontrol(const Json &urun, bool kontrol, qint64 siteID);
    // Its message alone (none: allowed) and the line it matched.
    std::optional<QString> kontrolMesaji(const Json &urun, bool kontrol, qint64 siteID, Json *eslesen = nullptr) const;
    // The discount rates 1 to 6 of an order line's INDIRIM_SATIRLARI_JSON.
    static std::vector<double> indirimOranlari(const Json &siparisSatiri);

    // ---- Scanned lines -----------------------------------------------------------------
    bool kalemTamamlandi(const Json &satir) const;
    bool kalemTamamlandiSiparisDetay(const Json &siparisSatiri) const;
    QCoro::Task<void> detayGuncelle(Json satir) override;
    void toggleIcerik();
    void setTumunuGoster(bool tumu);

    // ---- Approval ----------------------------------------------------------------------
    QCoro::Task<void> fisNumarasiGetir();
    QString boslukMesaji() const;
    QCoro::Task<void> onayla();
    void cekmeceAc();

    // ---- State and parts ---------------------------------------------------------------
    int mod() const { return m_mod; }
    int yon() const { return m_yon; }
    qint64 trCode() const { return m_trCode; }
    // The order's own working list (see SevkIslemleriBack::kontrolListesi).
    qint64 kontrolListesiNo() const;
    const Json &siparis() const { return m_siparis; }
    const std::vector<Json> &siparisSatirlari() const { return m_siparisSatirlari; }
    const M_CLCARD &cari() const { return m_cari; }
    const Json &parametreler() const { return m_parametreler; }
    Json &parametreler() { return m_parametreler; }
    bool icerikGosteriliyor() const { return m_icerik; }
    bool tumunuGoster() const { return m_tumu; }
    int kismiSevkiyat() const { return m_kismiSevkiyat; }
    QWidget *siparisPaneli() const { return m_siparisPaneli; }
    QToolButton *ayarButonu() const { return m_ayarButonu; }
    QToolButton *tumuButonu() const { return m_tumuButonu; }
    QPushButton *kaydetButonu() const { return m_kaydet; }
    QwYanPanel *cekmece() const { return m_cekmece; }
    QPushButton *onaylaButonu() const { return m_onayla; }
    // The order lines (a row for each of siparisSatirlari()) and the scanned lines (a row
    // for each of toplamlar().DETAYLAR), painted; what a row shows, and whether it is
    // complete (light red).
    QwModelListesi *siparisListesi() const { return m_siparisListe; }
    QwModelListesi *taramaListesi() const { return m_taramaListe; }
    SevkSatirCizimi siparisGorunumu(int i) const;
    SevkSatirCizimi taramaGorunumu(int i) const;
    bool siparisTamamlandi(int i) const;
    bool taramaTamamlandi(int i) const;
    // The empty scanned list's "urun_ekle" button (null while there are scanned lines).
    QPushButton *urunEkleButonu() const;

    static QString basariSesi() { return QStringLiteral("barkod-basarili.mp3"); }

Q_SIGNALS:
    void siparisSatirlariGeldi();
    void onaylandi(bool basarili);

protected:
    QCoro::Task<void> kodAra(QString kod) override;

private:
    void siparisPaneliCiz();
    void taramaPaneliCiz();
    void cekmeceCiz();
    void toplamlariYaz();
    void siparisSatirlariniKoy(std::vector<Json> satirlar);
    void tamamlananlariBul();
    Json taramaSatiri(int i) const;
    QCoro::Task<void> ekle(Json urun, bool specode5, EkleArgs args);
    void aramaOdakla();

    Json m_siparis;
    int m_mod;
    int m_yon;
    qint64 m_trCode;
    qint64 m_ref;
    std::vector<Json> m_siparisSatirlari;
    M_CLCARD m_cari;
    bool m_tumu = false;
    bool m_icerik = false;
    bool m_mesgul = false;
    Json m_aramaParametreleri;
    Json m_parametreler;
    M_SABIT_MODEL m_sabitler;
    int m_kismiSevkiyat = 1;
    // Item, unit and line kind → the amount of the first order line and of the first
    // scanned line with them; which rows are complete (from these, at each listing).
    using Kalem = std::tuple<qint64, qint64, qint64>;
    // Amounts by item, unit and kind, sorted by them, the first line of each kept.
    using KalemMiktarlari = std::vector<std::pair<Kalem, double>>;
    KalemMiktarlari m_siparisMiktarlari;
    KalemMiktarlari m_taramaMiktarlari;
    std::vector<char> m_siparisTamam;
    std::vector<char> m_taramaTamam;
    // Made once when the order's lines come: each line's item, unit and kind, its amount and
    // the start of its row key.
    std::vector<std::optional<Kalem>> m_siparisKalemleri;
    std::vector<double> m_siparisMiktari;
    std::vector<size_t> m_siparisAnahtari;
    // The places of the order's lines that have an item and unit, sorted by item, unit and kind.
    std::vector<size_t> m_siparisSirasi;
    // Each scanned line's item, unit and kind and its amount by PK_ID (none without an item
    // or unit), in the lines' order; a reading of some lines reads theirs again.
    struct TaramaKalemi
    {
        Kalem kalem;
        double miktar = 0;
    };
    std::vector<std::pair<qint64, std::optional<TaramaKalemi>>> m_taramaKalemleri;
    // The scanned lines with an item and unit by item, unit and kind, then by their place:
    // a reading that changed some lines in place moves theirs alone.
    struct Taranan
    {
        Kalem kalem;
        double miktar;
        size_t yer;
    };
    std::vector<Taranan> m_taramaSirasi;
    // The row key of each scanned line by PK_ID (a reading of some lines makes theirs again).
    SevkCalismaAlani::AnahtarOnbellegi m_taramaAnahtarlari;

    QWidget *m_siparisPaneli = nullptr;
    QwModelListesi *m_siparisListe = nullptr;
    QwModelListesi *m_taramaListe = nullptr;
    QWidget *m_bos = nullptr;
    QPushButton *m_urunEkle = nullptr;
    QLabel *m_cariBasligi = nullptr;
    QToolButton *m_ayarButonu = nullptr;
    QToolButton *m_tumuButonu = nullptr;
    QPushButton *m_kaydet = nullptr;
    QwYanPanel *m_cekmece = nullptr;
    QLabel *m_cekmeceBasligi = nullptr;
    QVBoxLayout *m_cekmeceKolonu = nullptr;
    QPointer<QWidget> m_cekmeceIcerik;
    // The drawer's total labels and the total each shows.
    std::vector<std::pair<QPointer<QLabel>, std::string>> m_toplamEtiketleri;
    QPushButton *m_onayla = nullptr;
};
