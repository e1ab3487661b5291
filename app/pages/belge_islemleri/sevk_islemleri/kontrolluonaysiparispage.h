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
#include "classes/qevjson.h"
#include "models/line_details.h"
#include "models/m_clcard.h"
#include "models/m_sabit_model.h"
#include "sevksatircizimi.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <map>
#include <tuple>
#include <optional>
#include <qcorotask.h>
#include <vector>

class BllViewStokKarti;
class FaturaFisIslemleriBack;
class OrtakNative;
class QLabel;
class QPainter;
class QPushButton;
class QRect;
class QToolButton;
class QVBoxLayout;
class QevDialogService;
class QwModelListesi;
class QwSearchBar;
class QwTextController;
class QwYanPanel;
class SevkCalismaListesi;
class SevkIslemleriBack;

class KontrolluOnaySiparisPage : public QWidget
{
    Q_OBJECT
public:
    // `yon` 1 sales, 2 purchase.
    KontrolluOnaySiparisPage(Json siparis, int mod, int yon, QWidget *parent = nullptr);
    ~KontrolluOnaySiparisPage() override;

    // ---- Loading -------------------------------------------------------------------------
    QCoro::Task<void> detaylariGetir();
    QCoro::Task<void> cariGetir();
    QCoro::Task<void> detayListele();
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
    QCoro::Task<void> barkodOkut();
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
    QCoro::Task<void> satirAc(Json satir);
    QCoro::Task<void> detayGuncelle(Json satir);
    QCoro::Task<void> detaySil(qint64 pkId);
    void toggleIcerik();
    void setTumunuGoster(bool tumu);

    // ---- Approval ----------------------------------------------------------------------
    QCoro::Task<void> fisNumarasiGetir();
    QString boslukMesaji() const;
    QCoro::Task<bool> onaylaBoslukKontrol();
    QCoro::Task<void> onayla();
    void cekmeceAc();

    // ---- State and parts ---------------------------------------------------------------
    int mod() const { return m_mod; }
    int yon() const { return m_yon; }
    qint64 trCode() const { return m_trCode; }
    qint64 calismaListesi() const;
    const Json &siparis() const { return m_siparis; }
    const std::vector<Json> &siparisSatirlari() const { return m_siparisSatirlari; }
    const LINE_DETAILS &toplamlar() const;
    const M_CLCARD &cari() const { return m_cari; }
    const Json &parametreler() const { return m_parametreler; }
    Json &parametreler() { return m_parametreler; }
    bool icerikGosteriliyor() const { return m_icerik; }
    bool tumunuGoster() const { return m_tumu; }
    int kismiSevkiyat() const { return m_kismiSevkiyat; }
    QwTextController *aramaMetni() const { return m_aranan; }
    QwSearchBar *aramaCubugu() const { return m_arama; }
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

    static QString hataSesi() { return QStringLiteral("barkod-hata.mp3"); }
    static QString basariSesi() { return QStringLiteral("barkod-basarili.mp3"); }

Q_SIGNALS:
    void siparisSatirlariGeldi();
    void listelendi();
    void onaylandi(bool basarili);

private:
    void siparisPaneliCiz();
    void taramaPaneliCiz();
    void cekmeceCiz();
    void toplamlariYaz();
    void tamamlananlariBul();
    Json taramaSatiri(int i) const;
    QCoro::Task<void> cokluSecim(Json satirlar, qint64 siteID);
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
    bool m_onaylaniyor = false;
    Json m_aramaParametreleri;
    Json m_parametreler;
    M_SABIT_MODEL m_sabitler;
    int m_kismiSevkiyat = 1;
    SevkCalismaListesi *m_liste = nullptr;
    // Item, unit and line kind → the amount of the first order line and of the first
    // scanned line with them; which rows are complete (from these, at each listing).
    using Kalem = std::tuple<qint64, qint64, qint64>;
    std::map<Kalem, double> m_siparisMiktarlari;
    std::map<Kalem, double> m_taramaMiktarlari;
    std::vector<char> m_siparisTamam;
    std::vector<char> m_taramaTamam;

    std::shared_ptr<FaturaFisIslemleriBack> m_faturaBack;
    std::shared_ptr<BllViewStokKarti> m_viewStokKarti;
    std::shared_ptr<SevkIslemleriBack> m_back;
    std::unique_ptr<OrtakNative> m_native;
    std::unique_ptr<QevDialogService> m_dialogs;

    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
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
    QPushButton *m_onayla = nullptr;
};
