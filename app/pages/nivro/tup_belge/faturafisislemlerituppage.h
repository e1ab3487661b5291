#pragma once
// The cylinder document screen: a driver scans the cylinders (and items) he takes back
// from and hands over to one customer, sees them with their gas as lines and saves them
// as two linked dispatch notes ("MU"); a depot clerk moves cylinders between two depots
// ("DT", sent as a warehouse transfer).
//
// The lines live in the database under the module's working list (the logic object,
// FaturaFisIslemleriTupBack, owns them) and survive the screen; everything else here
// (the not-added list, the chosen movement, the exchange mode, the save guard, the
// header fields) starts afresh each time the screen opens.
//
// A scanned text: "p!CODE" an incoming item, "pCODE" an outgoing one (only the prefix is
// taken off), "#render#" opens the barcode drawing page first, anything else is a
// cylinder label whose first non-empty part (split at NIVRO_BARKOD_AYRAC) is searched
// among the cards. "MU" saves through the header drawer (TupBelgeBasligi), "DT" at once.
//
// Page table "FaturaFisIslemleriTupPage" {cari, modul ("MU" / "DT"), vadeKontrol (false:
// the customer has overdue debt; only incoming cylinders and no items)}.
#include "classes/qevjson.h"
#include "models/line_details.h"
#include "models/m_clcard.h"
#include "models/m_sabit_model.h"
#include "models/m_tup_kimlik_karti.h"
#include "pages/nivro/tup_belge/faturafisislemleritupback.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class BllBelgeNumarasi;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;
class TupSatirSutunu;
class QwSearchBar;
class QwTextController;
class TupBelgeBasligi;

class FaturaFisIslemleriTupPage : public QWidget
{
    Q_OBJECT
public:
    FaturaFisIslemleriTupPage(M_CLCARD cari, QString modul, bool vadeKontrol, QWidget *parent = nullptr);
    ~FaturaFisIslemleriTupPage() override;
    // Null when the customer map cannot be read.
    static QWidget *argumanlardan(const Json &a);

    // ---- Start-up ------------------------------------------------------------------------
    // {NR -1, NAME "seciniz"} then the user's authorised depots ("DT").
    void depolariGetir();
    // The active currencies, and the chosen one: the local currency's row, the customer's
    // CCURRENCY's row when that is above 0; a new record of DovizTipi 0 when none matched.
    void dovizGetir();
    static Json dovizSec(const Json &liste, qint64 yerelTip, qint64 cariDovizi);
    // The ERP constants, the module's movement types and the choice bar's list
    // ("Sistem belirlesin" first, then the types 6 to 11).
    QCoro::Task<void> sabitleriGetir();
    QCoro::Task<void> detayListele();

    // ---- Scanning ------------------------------------------------------------------------
    QCoro::Task<void> tupStokAra(QString barkod = QString());
    // "p!X" → {X, 1}, "pX" → {X, 8}; none for a cylinder code.
    struct UrunKodu
    {
        QString aranan;
        qint64 trCode = 8;
    };
    static std::optional<UrunKodu> urunKodu(const QString &kod);
    // The parts of a label split at the separator character (one part without it).
    static QStringList etiketParcalari(const QString &kod, int ayrac);
    QCoro::Task<void> detayEkle(M_TUP_KIMLIK_KARTI kart);
    void eklenemeyenTupListesineKayitEkle(M_TUP_KIMLIK_KARTI kart, int neden);
    QCoro::Task<void> barkod();
    void degisimTupuAktif();
    // A choice-bar entry: an ID above 0 chooses that movement, any other clears it.
    void hareketSec(const Json &satir);

    // ---- Lines ---------------------------------------------------------------------------
    QCoro::Task<void> detayClick(Json satir, QString tur);
    QCoro::Task<void> onSlidableActionTap(Json grup, QString buttonID);
    // The panel of the kind (2 at the customer, 3 in the depot) over the list.
    QCoro::Task<void> panelAc(int tur);
    QCoro::Task<void> gecmisTransferler();

    // ---- Saving --------------------------------------------------------------------------
    // The title bar's button: "MU" fetches the number, runs the campaigns on every other
    // opening (OTOMATIK_KAMPANYA_KONTROLU) and opens the drawer; "DT" saves.
    QCoro::Task<void> kaydetButonu();
    QCoro::Task<void> kaydet();
    QCoro::Task<bool> onayKontrol();
    QCoro::Task<bool> riskKontrol();
    QCoro::Task<bool> boslukKontrol();
    bool depoSecimKontrol();
    void irsaliyeTuruDegistir();
    QCoro::Task<void> fisNumarasiGetir(bool kesinlik = false);
    QCoro::Task<void> kampanyaUygula(bool soruSor = true);
    QCoro::Task<void> musteriSecModal();
    QCoro::Task<void> sevkAdresiSec();

    // ---- State ---------------------------------------------------------------------------
    const QString &modul() const { return m_modul; }
    M_CLCARD &cari() { return m_cari; }
    bool vadeKontrol() const { return m_vadeKontrol; }
    FaturaFisIslemleriTupBack &back() { return *m_back; }
    qint64 kaynakDepo() const { return m_kaynak; }
    qint64 hedefDepo() const { return m_hedef; }
    void setKaynakDepo(qint64 nr) { m_kaynak = nr; }
    void setHedefDepo(qint64 nr) { m_hedef = nr; }
    const std::vector<Json> &depoListesi() const { return m_depoListesi; }
    const std::vector<M_TUP_KIMLIK_KARTI> &eklenemeyenler() const { return m_eklenemeyenler; }
    const LINE_DETAILS &detaylar() const { return *m_detaylar; }
    const std::vector<TupGazGrubu> &gruplar() const { return m_gruplar; }
    const Json &doviz() const { return m_doviz; }
    void setDoviz(const Json &d) { m_doviz = d; }
    const Json &aktifDovizler() const { return m_aktifDovizler; }
    const M_SABIT_MODEL &sabitler() const { return m_sabitler; }
    const Json &hareketTurleri() const { return m_hareketTurleri; }
    const Json &secimListesi() const { return m_secimListesi; }
    const std::optional<Json> &secilenHareket() const { return m_secilenHareket; }
    std::optional<M_CLCARD> &sevkHesapCarisi() { return m_sevkHesapCarisi; }
    bool degisimModu() const { return m_degisim; }
    bool kampanyaDurumu() const { return m_kampanya; }
    bool kaydetKilidi() const { return m_kaydetKilidi; }
    bool kagitFatura() const { return m_kagitFatura; }
    const Json &faturaTuru() const { return m_faturaTuru; }
    Json &baslik() { return m_baslik; }
    QwTextController *aramaMetni() const { return m_aranan; }
    QwSearchBar *aramaCubugu() const { return m_arama; }
    TupBelgeBasligi *baslikCekmecesi() const { return m_cekmece; }

    // The start-up's loads are done.
    bool yuklendiMi() const { return m_bekleyenYukleme == 0; }
    // Redraws the screen (and the drawer when open).
    void ciz();

    // Pages of the page table the screen opens.
    static QString stokListeSayfasi() { return QStringLiteral("StokListePage"); }
    static QString kartListeSayfasi() { return QStringLiteral("TupKimlikKartlariPage"); }
    static QString kartDetaySayfasi() { return QStringLiteral("TupKimlikKartiDetayPage"); }
    static QString barkodSayfasi() { return QStringLiteral("RenderBarcodePage"); }
    static QString satirDetaySayfasi() { return QStringLiteral("FaturaFisKalemDetayPage"); }
    static QString fislerSayfasi() { return QStringLiteral("MalTeslimFisleriPage"); }
    static QString sevkAdresleriSayfasi() { return QStringLiteral("MusteriSevkAdresleriPage"); }

Q_SIGNALS:
    // The start-up's loads are done (and after each later reload of the lines).
    void yuklendi();
    // A save has ended (stored, refused or failed).
    void kaydetBitti();

private:
    QWidget *aramaKur();
    void hareketCubuguCiz();
    void eylemSatiriCiz();
    void depoAlanlariCiz();
    // `basaEklenen`: only that many new groups came in front of the rows drawn.
    void listeCiz(std::optional<size_t> basaEklenen = std::nullopt);
    QWidget *grupSatiri(const TupGazGrubu &g);
    // The list after a scan that stored the lines `pkIdleri`: only those read back.
    QCoro::Task<void> satirlariYenile(std::vector<qint64> pkIdleri);
    void altCubukCiz();
    void notGoster(const QString &baslik, const QString &metin, int ms, bool kirmizi = false);
    QCoro::Task<void> urunEkle(UrunKodu kod);
    QCoro::Task<void> kartAra(QString kod);
    void kapat();

    M_CLCARD m_cari;
    QString m_modul;
    bool m_vadeKontrol;
    std::unique_ptr<FaturaFisIslemleriTupBack> m_back;
    std::unique_ptr<FaturaFisIslemleriBack> m_fis;
    BllTupKimlikKarti m_tupKimlikKarti;
    std::unique_ptr<BllBelgeNumarasi> m_belgeNumarasi;
    std::unique_ptr<QevDialogService> m_dialogs;

    qint64 m_kaynak = -1;
    qint64 m_hedef = -1;
    std::vector<Json> m_depoListesi;
    std::vector<M_TUP_KIMLIK_KARTI> m_eklenemeyenler;
    // The lines as last read, shared with the bar under the list.
    std::shared_ptr<LINE_DETAILS> m_detaylar = std::make_shared<LINE_DETAILS>();
    std::vector<TupGazGrubu> m_gruplar;
    // The groups' keys and sums of the list held, for a scan to add to.
    std::unordered_set<std::string> m_anahtarlar;
    BllSiparisDetay::GirisCikisToplami m_toplamlar;
    Json m_doviz = Json::object();
    Json m_aktifDovizler = Json::array();
    M_SABIT_MODEL m_sabitler;
    Json m_hareketTurleri = Json::array();
    Json m_secimListesi = Json::array();
    std::optional<Json> m_secilenHareket;
    std::optional<M_CLCARD> m_sevkHesapCarisi;
    bool m_degisim = false;
    bool m_kampanya = false;
    bool m_kaydetKilidi = true;
    bool m_kagitFatura = true;
    Json m_faturaTuru;
    Json m_baslik;
    bool m_kapandi = false;
    int m_bekleyenYukleme = 0;

    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QToolButton *m_degisimButonu = nullptr;
    QVBoxLayout *m_hareketYeri = nullptr;
    QVBoxLayout *m_eylemYeri = nullptr;
    QVBoxLayout *m_depoYeri = nullptr;
    TupSatirSutunu *m_sutun = nullptr;
    QVBoxLayout *m_alt = nullptr;
    TupBelgeBasligi *m_cekmece = nullptr;
};
