#pragma once
// What the point of sale holds and does, apart from how it is drawn: the sale on screen
// and its held sales, the item look-up of a typed or scanned code, the lines and their
// totals, the invoice type, the keyboard shortcuts, the 2 s focus timer and the
// customer display and scale channels. The page (`PerakendePage`) makes one, draws what
// it holds and passes on what the cashier types; a test drives it without a window.
//
// The working lines of every held sale are kept under the predefined (cash-sale)
// customer with ORDFICHEREF -1, told apart by ARA_SATIS_ID (the held sale's PK_ID),
// whatever customer is selected. Each reload copies the lines and the total into the
// held sale's row and, with PERAKENDE_2_EKRAN_AKTIFLIK, sends them to the customer
// display.
//
// Submitted look-ups (Enter, a scanner's code) run one after the other, each with the
// lines it adds; a look-up that is not submitted (the hit list following the text) is
// dropped when a newer one has started meanwhile. Every step that waits checks that this
// object still lives before it goes on.
#include "business/bllarasatis.h"
#include "business/bllcarikart.h"
#include "business/bllkampanya.h"
#include "business/bllsabit.h"
#include "business/bllyazici.h"
#include "business/bllslsman.h"
#include "business/bllstokfiyat.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/ortaknative.h"
#include "classes/qevdialogservice.h"
#include "classes/qevjson.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevwebsocket.h"
#include "models/line_details.h"
#include "models/m_bank_acc.h"
#include "models/m_clcard.h"
#include "models/m_order_line.h"
#include "models/m_sabit_model.h"
#include "models/odemelistesi.h"

namespace QevSqliteIsci {
class SakliBaglanti;
}

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <unordered_map>
#include <vector>

class FaturaFisIslemleriBack;
class PerakendeBack;
class QTimer;
class QevWsKanal;
class SqliteAccess;

class PerakendeDurumu : public QObject
{
    Q_OBJECT
public:
    // `ekran`: the page the dialogs open over (none: this object).
    explicit PerakendeDurumu(QObject *ekran = nullptr);
    // Stops the focus timer and stores the search options.
    ~PerakendeDurumu() override;

    static constexpr qint64 trCode = 7;       // retail sale
    static constexpr qint64 modulTipi = 2;    // invoice
    static constexpr int odakAraligiMs = 2000;
    static constexpr int varsayilanKaroGenisligi = 130;

    // ---- Start-up -------------------------------------------------------------------------
    // The search options (URUN_SECILINCE_ARAMA_TEMIZLENSIN on), the display channel, the
    // register channel given up, then `init` (not awaited).
    void initState();
    // Salesman, predefined customer and held sales, the quick-sale table check and list,
    // card accounts, constants, the salesman choice, the scale, the invoice type and the
    // categories. With no predefined customer, or a refused salesman password, it asks
    // the page to close (`kapatIstendi`) and does nothing more.
    QCoro::Task<void> init();
    // The product area's width: the tile columns (width / 130, at least 1) and width.
    void urunAlaniDuzeni(int genislik);
    bool kapaniyor() const { return m_kapaniyor; }
    // True once `init` has run to its end.
    bool hazir() const { return m_hazir; }

    // ---- The search field ---------------------------------------------------------------
    const QString &aramaMetni() const { return m_aramaMetni; }
    // The field's text changed: "+" and "-" raise or lower the newest line at once.
    void aramaMetniDegisti(const QString &metin);
    void aramaTemizle();
    // The field's submit: the look-up (quick-sale off, submitted) after those before it.
    void aramaGonder(const QString &metin);
    // Completes once no submitted look-up is waiting or running.
    QCoro::Task<void> aramalarBitti();

    // ---- The item look-up ---------------------------------------------------------------
    QCoro::Task<void> stokListesiMetod(bool hizliSatis, bool gonderildi, QString metin);

    // ---- Lines and held sales -------------------------------------------------------------
    // Answers the line add's code (1 added; 0 when no line was tried).
    QCoro::Task<int> siparisDetayEkle(Json satir, std::optional<double> miktar, std::optional<Json> seriLot,
                                      std::optional<Json> varyant, bool aramaTemizlensin);
    QCoro::Task<void> detayListele(bool cariTemizlensin, bool aramaTemizlensin = true);
    QCoro::Task<void> miktarArttirAzalt(QString islem);
    QCoro::Task<void> detaySil(qint64 pkId);
    QCoro::Task<void> detaylariSil();
    QCoro::Task<void> kampanyaUygula();
    void faturaTuruDegistir(bool degistir, bool yukle = false);
    // `satirlarOkundu`: called by the line reload, whose lines and held sales are current.
    QCoro::Task<void> cariTemizle(bool satirlarOkundu = false);
    QCoro::Task<void> araSatisListesiAyarla(bool cariTemizlensin, bool ilkiSecilsin);
    QCoro::Task<void> yeniAraSatis();
    QCoro::Task<void> araSatis();
    QCoro::Task<void> araSatisSec(Json satir);
    // The decoded DETAYLAR_JSON of a held sale (empty when missing or unreadable).
    static Json araSatisDetaylarAyarla(const Json &satir);
    // A product tile's price: PRICE when INCVAT is 1 or missing, else with VAT (20 when
    // missing) added.
    static double fiyatHesapla(const Json &satir);
    // The sum of the lines' quantities (a line without AMOUNT counts 1), as money.
    QString urunMiktarBilgiGetir() const;

    // ---- Product tiles and categories ------------------------------------------------------
    // The categories whose PARENT_ID is the id (none: the top-level ones), in stored order.
    static Json kategoriListesiGetirParentID(std::optional<qint64> parentId);
    // A category of the bar: its sub-categories listed, the first of them chosen (none
    // when it has none), then the tiles searched again with the field's text.
    QCoro::Task<void> anaKategoriSec(Json kategori);
    // A sub-category card: chosen, then the tiles searched again with the field's text.
    QCoro::Task<void> altKategoriSec(Json kategori);
    const Json &altKategoriler() const { return m_altKategoriler; }
    // The row a tile shows: the first unit row with MAINUNIT 1, else the first; with
    // ONLINE_STOK_ISLEM its PRICE, PRICE_CURRTYP and INCVAT are those of its FIYAT_OBJ.
    static Json anaBirimSatiri(const Json &karo);
    // A tile's unit chooser shown (true) or its main view (false).
    void setKaroSecili(size_t i, bool secili);
    // A tap on a tile: one unit row is added at once, several open the unit chooser
    // (true then; the tile alone is to be redrawn).
    bool karoDokunuldu(size_t i);
    // A unit of a tile's chooser: the chooser closes and the unit row is added.
    void karoBirimSecildi(size_t i, size_t birim);
    // The closing mode of the lines card's drop-down: written into the process's system
    // settings only, so the next load of the settings brings the stored one back.
    void islemTuruSec(qint64 id);

    // ---- Closing a sale -------------------------------------------------------------------
    // Kind of closing: 1 paid now (one collection per payment), 2 left on the customer's
    // account. Cash (no account, no payments), a card account, or the split payment's
    // lines. The checks, the confirmation, the walk-in buyer, the print message (which in
    // the register modes makes the register ring the sale up) and then the storing; in the
    // register modes the storing waits for the register's first reply (handled 600 ms
    // after it came). False when the save ended before anything was stored or asked of
    // the register.
    static constexpr int odemeKaydi = 1, cariHesabaAktarim = 2;
    static constexpr int yazarkasaBeklemeMs = 600;
    // How long the register is awaited before the till is given back (a test shortens it).
    static inline int yazarkasaZamanAsimiMs = 60000;
    // How long F11 waits for the printer's channel to open in the register modes.
    static constexpr int yaziciBaglantiMs = 3000;

    // The cash register (modes 2 and 6, not a return). Before the sale goes to the
    // register its held-sale row is marked as sent (SPEC_FIELD1), with the save's parts
    // (kind of closing, payments, numbers, walk-in buyer) in SPEC_FIELD3; the register's
    // ring-up is written there too (the mark "rung up", the reply in SPEC_FIELD2) before
    // the sale is stored. So a sale whose store failed, whose answer never came, or whose
    // program ended in between keeps what the register did: F1, and the next start, store
    // it without a second ring-up (asking first when the register's answer is unknown).
    // From the send until the answer is handled nothing else goes to the register: the
    // shortcuts, the payment and register buttons and line changes are refused. A
    // register that stays silent gives the till back after `yazarkasaZamanAsimiMs`; its
    // late answer still stores the sale.
    enum class YazarkasaDurumu { Yok, Gonderildi, Onaylandi };
    static YazarkasaDurumu yazarkasaDurumu(const Json &araSatis);
    // How a storing starts: a new one (refused while another runs), the end of the
    // register's wait (which holds the busy flag), or a sale the register rang up or the
    // user says it did (the register is not asked).
    enum class KayitYolu { Yeni, YazarkasaSonrasi, YazarkasasizKayit };
    QCoro::Task<bool> kaydet(std::optional<M_BANK_ACC> hesap, int tur,
                             std::optional<std::vector<OdemeListesi>> odemeler = std::nullopt);
    QCoro::Task<bool> boslukKontrol(int tur);
    QCoro::Task<bool> cariKontrol();
    QCoro::Task<bool> riskKontrol();
    // Stores the sale: the register's reply judged, then in one transaction the retail
    // invoice, one collection per payment (kind 1), the held sale removed (and the next
    // empty one when it was the last); then the next one selected.
    QCoro::Task<bool> kayitIslemi(std::optional<QString> cevap, int tur, std::vector<OdemeListesi> odemeler,
                                  Json fisNumaralari, Json torbaCari, KayitYolu yol = KayitYolu::Yeni);
    // The collection number of each payment line, fetched before the sale is stored.
    QCoro::Task<std::vector<QString>> tahsilatNumaralari(const std::vector<OdemeListesi> &odemeler,
                                                         const Json &fisNumaralari);
    // F11: the lines printed as they are, nothing stored. In the register modes on the
    // device road they go to the printer as an information slip, never to the register;
    // with no printer answering the user is told.
    void yazdirmaKisayol();
    QCoro::Task<void> bilgiFisiYazdir();
    // The document number a register reply gives ("ZNo-FNo"); none when it holds none.
    static std::optional<QString> yazarkasaBelgeNo(const QString &cevap);
    // -1 for the predefined customer, else the selected customer's ACCEPTEINV (-1 when
    // absent).
    int kabulEFaturaTuru() const;

    // ---- The customer panel and the pages over the point of sale -----------------------------
    // Each input page below opens with the focus timer stopped and restarts it when it has
    // closed; the customer's reports, the price history and the item's detail leave the
    // timer alone.
    // F3: the customer list as picker; a customer the overdue-debt check refuses is not
    // taken. A chosen one becomes the sale's customer (its held sale written with it) and
    // the question "birim_fiyat_guncellenecektir" re-prices the lines on yes.
    QCoro::Task<void> cariSecModal();
    // F2 with several card accounts: the chosen account's sale, paid now.
    QCoro::Task<void> bankaHesaplariModal();
    // F5: the payment plans (the constants of type 1); closed without a choice the plan
    // becomes -1 "ödeme Planı"; either way the price question follows.
    QCoro::Task<void> odemeplanModal();
    // F4: the split payment; the lines re-listed whatever it gave, a payment list saved.
    QCoro::Task<void> detayliOdemeModal();
    // F7: the retail receipts from the newest.
    QCoro::Task<void> gecmisFislerModal();
    // A line tapped: its detail; an edited line stored and the lines re-listed.
    QCoro::Task<void> kalemDetayModal(M_ORDER_LINE satir);
    // A line's "İncele": the item's detail pushed as a page (nothing when the item is not
    // in the local item view).
    QCoro::Task<void> urunDetay(qint64 stokRef);
    // A line's "fiyatlar": the item's price history for the selected customer.
    QCoro::Task<void> fiyatGecmisi(M_ORDER_LINE satir);
    // The title's money icon: a collection from the selected customer.
    QCoro::Task<void> tahsilatModal();
    // The panel's info button: the selected customer's reports.
    QCoro::Task<void> cariRaporlari();
    // The panel's "cari_hesaba_aktar": asked, then the sale left on the customer's account.
    QCoro::Task<void> cariHesabaAktar();
    // A tap on the panel: asked, then the customer cleared.
    QCoro::Task<void> cariPaneliDokunuldu();
    // The lines re-priced for the selected customer and the payment plan.
    QCoro::Task<void> fiyatlariGuncelle();
    // While the collection entry is open the search field takes no focus.
    bool tahsilatAcik() const { return m_tahsilatAcik; }

    // ---- Costs and the day's end ------------------------------------------------------------
    // F9: the lines' margins in a modal.
    QCoro::Task<void> maliyet();
    // The day-end figures of the salesman chosen here: the summary, then the item totals,
    // then the page in a modal; nothing opens when either reply holds no list.
    QCoro::Task<void> gunSonuRaporu();

    // ---- Title actions ------------------------------------------------------------------
    // The title's first line: PK_ID - salesman   |  PerakendeTempTarihi [| SFT :  total].
    QString baslikMetni() const;
    // The moon: "Uyarı     |     " + the stored end-of-day date, "gun_sonu_tarihi_degisecektir";
    // yes makes now the end-of-day date.
    QCoro::Task<void> gunSonuTarihiSor();
    // The cart: the quick-sale table built again, then the quick-sale list; a press while
    // it is being built does nothing.
    QCoro::Task<void> tempStokListeOlustur();
    bool tempListesiOlusturuluyor() const { return m_tempOlusturuluyor; }
    // The return button: on → off; off → the question "uyari" / "iade_islemi_aktif_edilecektir".
    QCoro::Task<void> iadeDegistir();
    // The "S.L.V" button: shown with SERI_VARYANT_ARAMA, or with fixed options whose
    // SERILOT_ARAMA_AKTIFLIK is on; a press then flips and stores the option, else explains.
    bool slvGorunur() const;
    QCoro::Task<void> slvBasildi();

    // ---- Keys ----------------------------------------------------------------------------
    // A key pressed (Qt::Key): true when it is one of the point of sale's shortcuts.
    // Nothing is done while a sale is being stored.
    // `tekrar`: the key's auto-repeat while it is held (Delete then removes nothing more).
    bool tusBasildi(int tus, bool tekrar = false);

    // ---- Focus timer ---------------------------------------------------------------------
    void focusTimerAc();
    void focusTimerKapat();
    QTimer *odakZamanlayicisi() const { return m_odak; }

    // ---- Devices -------------------------------------------------------------------------
    void musteriEkraniSend();
    QCoro::Task<void> teraziIslemleri();
    // One scale message ("1,250|||true"); fewer than two parts are ignored.
    void teraziMesaji(const QString &mesaj);
    void yazarkasaIptalIslemleri(int islem);

    // ---- State ---------------------------------------------------------------------------
    const LINE_DETAILS &satirToplamlari() const { return m_toplamlar; }
    const Json &hitListesi() const { return m_hitListesi; }
    const M_CLCARD &seciliCari() const { return m_seciliCari; }
    const M_CLCARD &onTanimliCari() const { return m_onTanimliCari; }
    bool onTanimliCariSecili() const;
    const Json &araSatislar() const { return m_araSatislar; }
    const Json &mevcutAraSatis() const { return m_mevcutAraSatis; }
    qint64 araSatisId() const;
    const Json &odemePlani() const { return m_odemePlani; }
    const Json &satisElemani() const { return m_satisElemani; }
    const Json &teraziOkuma() const { return m_teraziOkuma; }
    double teraziAgirligi() const { return m_teraziAgirligi; }
    const Json &faturaTuru() const { return m_faturaTuru; }
    bool kagitFatura() const { return m_kagitFatura; }
    bool iade() const { return m_iade; }
    void setIade(bool iade) { m_iade = iade; }
    double sonSatisToplami() const { return m_sonSatisToplami; }
    bool teraziBagli() const { return m_teraziBagli; }
    bool kayitHazir() const { return m_kayitHazir; }
    bool mesgulDegil() const { return m_mesgulDegil; }
    bool yazarkasaBekleniyor() const { return m_yazarkasaBekleniyor; }
    const std::vector<M_BANK_ACC> &kartHesaplari() const { return m_kartHesaplari; }
    const M_SABIT_MODEL &sabitler() const { return m_sabitler; }
    const Json &kategoriler() const { return m_kategoriler; }
    const Json &anaKategori() const { return m_anaKategori; }
    const Json &altKategori() const { return m_altKategori; }
    void setKategoriler(Json ana, Json alt);
    const Json &dovizler() const { return m_dovizler; }
    int karoSutunSayisi() const { return m_karoSutun; }
    int karoGenisligi() const { return m_karoGenisligi; }
    Json &aramaParametreleri() { return m_aramaParametreleri; }

    // The held sale's copy of its lines is written by a worker: done when no copy waits
    // or is being written (what the point of sale writes itself waits for this first).
    QCoro::Task<void> araSatisKopyasiBitti();

Q_SIGNALS:
    void degisti();               // redraw
    void satirlarDegisti();       // the lines and totals were read again
    void aramaMetniYazildi(const QString &metin); // the field is to show this text
    void odaklan();               // the search field is to take the focus
    void agirlikDegisti(double agirlik);
    void kapatIstendi();
    // A storing ended: true when the invoice was stored.
    void kayitBitti(bool kaydedildi);
    void baslangicBitti();

private:
    QCoro::Task<void> aramaKuyrugu();
    // "uyari" / "birim_fiyat_guncellenecektir": yes re-prices the lines, no redraws.
    QCoro::Task<void> fiyatGuncellemeSor();
    // The question "uyari" / the text of the key.
    QCoro::Task<bool> uyariSor(const char *anahtar);
    // The print started with the sale's lines as they are now (their maps made on a
    // worker, then the printer's job; not awaited).
    void yazdirBaslat(YazdirArgs args);
    // A retail print (invoice kind 1, module 2, a document); `yazdirBaslat` adds the lines.
    YazdirArgs perakendeYazdirmasi() const;
    void yazarkasaCevabi(const QString &cevap);
    void yazarkasaKapandi();
    void yazarkasaZamanAsimi(quint64 nesil);
    // The register's answer after the till was given back.
    void gecYazarkasaCevabi(qint64 araSatis, const QString &cevap);
    // The wait ended without a store: the till given back, with the message.
    void yazarkasaBeklemesiBitti(const QString &mesaj);
    // The held sale's register mark written (in the database and in the copies held).
    bool yazarkasaIsaretle(qint64 araSatis, YazarkasaDurumu durum, const std::optional<QString> &cevap,
                           const Json &parcalar);
    // A marked sale stored without the register: asked first when its answer is unknown
    // (`acilis`: at the start, "no" leaves it an ordinary held sale). False when the user
    // says the register did not print it (its mark is taken off).
    // Nothing when the user said the register did not print it.
    QCoro::Task<std::optional<bool>> yazarkasaSatisiniKurtar(bool acilis);
    QCoro::Task<void> yazarkasaSatislariniSor();
    static Json kayitParcalari(int tur, const std::vector<OdemeListesi> &odemeler, const Json &fisNumaralari,
                               const Json &torbaCari);
    QCoro::Task<void> seriLotVaryantAra(QString kod, std::optional<double> miktar);
    QCoro::Task<void> bulunamadi(bool hizliSatis, QString kod);
    QCoro::Task<void> hizliStokYonetimModal();
    void satisElemaniOku();
    void kategoriListesiMetod();
    bool satirYok() const { return m_toplamlar.DETAYLAR.empty(); }
    QObject *ekran() const;

    QPointer<QObject> m_ekran;
    std::unique_ptr<PerakendeBack> m_back;
    std::unique_ptr<FaturaFisIslemleriBack> m_faturaBack;
    std::unique_ptr<QevDialogService> m_dialogs = QevDialogService::olustur();
    BllAraSatis m_araSatis;
    BllViewStokKarti m_viewStokKarti;
    BllCariKart m_cariKart;
    BllSabit m_sabit;
    BllStokFiyat m_stokFiyat;
    BllSlsman m_slsman;
    BllKampanya m_kampanya;
    QevLocalStorage m_localStorage;
    QevWebSocket m_webSocket;
    OrtakNative m_native;

    QString m_aramaMetni;
    LINE_DETAILS m_toplamlar;
    Json m_hitListesi = Json::array();
    M_CLCARD m_seciliCari;
    M_CLCARD m_onTanimliCari;
    Json m_araSatislar = Json::array();
    Json m_mevcutAraSatis = Json{{"PK_ID", -1}};
    Json m_odemePlani = Json{{"LOGICALREF", -1}, {"DEFINITION_", "Ödeme Planı"}};
    Json m_satisElemani = Json{{"LOGICALREF", 1}, {"DEFINITION_", "KASA"}};
    Json m_teraziOkuma = Json{{"VAL", 0.0}, {"SABIT", "true"}};
    double m_teraziAgirligi = 0;
    Json m_faturaTuru = Json{{"ID", -1}, {"TEXT", "Kağıt fatura"}, {"PATH", "kagit-fatura.png"}};
    bool m_kagitFatura = true;
    bool m_iade = false;
    double m_sonSatisToplami = 0;
    bool m_teraziBagli = false;
    bool m_kayitHazir = true;
    bool m_mesgulDegil = true;
    bool m_yazarkasaBekleniyor = false;
    std::vector<M_BANK_ACC> m_kartHesaplari;
    M_SABIT_MODEL m_sabitler;
    Json m_kategoriler = Json::array();
    Json m_anaKategori = Json{{"ID", -1}, {"ADI", "Tümü"}};
    Json m_altKategori = Json{{"ID", -1}, {"ADI", "Tümü"}};
    Json m_altKategoriler = Json::array();
    Json m_dovizler = Json::array();
    int m_karoSutun = 1;
    int m_karoGenisligi = varsayilanKaroGenisligi;
    Json m_aramaParametreleri = Json::object();
    QTimer *m_odak = nullptr;
    bool m_kapaniyor = false;
    bool m_hazir = false;
    bool m_tempOlusturuluyor = false;
    bool m_tahsilatAcik = false;

    // The save that waits for the register's reply.
    struct BekleyenKayit
    {
        int tur = 1;
        std::vector<OdemeListesi> odemeler;
        Json fisNumaralari;
        Json torbaCari;
        QPointer<QevWsKanal> kanal;
        qint64 araSatis = -1;
        quint64 nesil = 0;
        bool baglandi = false;   // the channel reached the register (the sale went out)
        bool cevapGeldi = false;
        bool zamanAsimi = false; // the till was given back; a late answer still counts
    };
    std::optional<BekleyenKayit> m_bekleyen;
    quint64 m_bekleyenNesli = 0;
    // A wait given up: its channel closed, so its late answer cannot be taken for another.
    void bekleyeniBirak();

    std::deque<QString> m_bekleyenAramalar;
    bool m_aramaKuyruguCalisiyor = false;
    // The held sale's DETAYLAR_JSON, GENEL_TOPLAM and LAST_MODIFIED_DATE after a reload,
    // written on a connection of a worker's own (the lines themselves are stored already:
    // this is their copy the drawer shows). The newest waiting copy of a sale replaces an
    // older one of the same sale; those of other sales wait in order.
    struct AraSatisKopyasi
    {
        qint64 pk = -1;
        std::string detaylar;
        double toplam = 0;
        std::string tarih;
    };
    std::deque<AraSatisKopyasi> m_bekleyenKopyalar;
    bool m_kopyaYaziliyor = false;
    // The text of each line in the last copy, by its PK_ID, with the line it was written
    // from: a reload writes again only the lines that changed (a scan: the one added),
    // the others' texts are put together as they were.
    struct KopyaSatiri
    {
        M_ORDER_LINE satir;
        std::string metin;
    };
    std::unordered_map<qint64, KopyaSatiri> m_kopyaSatirlari;
    // The copy's text of the lines now held: each line's text from the last copy when the
    // line is the same, written anew otherwise. Throws as QevKayitYazici does.
    std::string araSatisSatirMetni();
    // The prints' reads of the lines on a worker (their maps for the print message). A
    // reload that replaces lines a print still reads hands them to a worker, which lets
    // them go once every read of them has ended: the window does not wait for the reads.
    std::vector<QFuture<void>> m_satirOkumalari;
    // The item groups read on a worker (waited for when the till closes).
    std::vector<QFuture<Json>> m_urunGrubuOkumalari;
    void urunGruplariniSor();
    void satirOkumalariniBekle();
    void eskiSatirlariBirak(std::vector<M_ORDER_LINE> eski);
    void araSatisKopyasiYaz(AraSatisKopyasi k);
    QCoro::Task<void> araSatisKopyalari();
    static DbStatus araSatisKopyasiniYaz(std::shared_ptr<QevSqliteIsci::SakliBaglanti> baglanti, SqliteAccess *erisim,
                                         QString yol, quint64 acilis, AraSatisKopyasi k);
    // The worker's connection of the copies, kept from one scan to the next (a copy in
    // flight holds it beyond the point of sale).
    std::shared_ptr<QevSqliteIsci::SakliBaglanti> m_kopyaBaglantisi;
    quint64 m_aramaNesli = 0;
};
