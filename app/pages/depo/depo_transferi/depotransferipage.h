#pragma once
// The warehouse transfer ("DepoTransferiPage"): the storekeeper picks the warehouse the
// goods leave and the one they enter, collects the items as working lines (scanned,
// typed, picked, or by serial/lot and variant code when the search option asks for it),
// fills the slip's header in the side panel and sends everything as one ERP transfer slip
// (transaction code 25). The second tab lists the ERP's past transfers.
//
// The working lines are the transfer's list: -99 without a customer (CLIENTREF -1), kept
// in the local database, so lines left unsaved are there on the next visit (and in the
// request fulfilment screen, which shares the list). A production run opens the screen
// with its output: those lines replace the list's. Adds run one at a time, in order;
// delete-all and reset-prices touch the transfer's own lines only, so a pending slip
// check (its lines under -99 and a customer) is left alone.
#include "models/m_clcard.h"
#include "pages/belge_islemleri/sevk_islemleri/sevktaramasayfasi.h"

#include <QDateTime>
#include <optional>
#include <vector>

class BllDepo;
class QLabel;
class QStackedWidget;
class QevTabBar;
class QwTable;
class QwYanPanel;

class DepoTransferiPage : public SevkTaramaSayfasi
{
    Q_OBJECT
public:
    DepoTransferiPage(Json uretimKalemleri = Json::array(), std::optional<qint64> kaynakDepoNo = std::nullopt,
                      std::optional<qint64> hedefDepoNo = std::nullopt, QString uretimBelgeNo = QString(),
                      QWidget *parent = nullptr);
    ~DepoTransferiPage() override;

    // From the page table: uretimSatirlari (or uretimKalemleri), uretimGirisDepo (or
    // kaynakDepoNo), hedefDepo (or hedefDepoNo), uretimBelgeNo; a null warehouse is none.
    static DepoTransferiPage *argumanlardan(const Json &a);

    static constexpr qint64 kCari = -1;

    // ---- Operations --------------------------------------------------------------------
    void depolariGetir();
    QCoro::Task<void> uretimKalemleriniEkle(Json kalemler);
    QCoro::Task<void> stokAra(std::optional<QString> aranan = std::nullopt);
    struct EkleArgs
    {
        std::optional<double> miktar;
        std::optional<Json> seriLot;
        std::optional<Json> varyantBilgi;
    };
    // Adds one item row; waits for the adds started before it.
    QCoro::Task<void> detayEkle(Json urun, EkleArgs args = {});
    QCoro::Task<void> detayGuncelle(Json satir) override;
    QCoro::Task<void> detaylariSil();
    QCoro::Task<void> fiyatlariSifirla();
    QCoro::Task<void> cariSec();
    QCoro::Task<void> ozelKodSec();
    QCoro::Task<bool> boslukKontrol();
    QCoro::Task<void> kaydet();
    // "urun_sec": a lookup of the field's text unless one started here still runs.
    void urunSec();

    // ---- Past transfers ----------------------------------------------------------------
    QCoro::Task<void> depoTransferFisleri();
    QCoro::Task<void> tarihSec(int hangisi);
    QString depoAdiGetir(const Json &numara) const;
    // The table's rows as shown: tarih, fis_no, personel, cikis_ambari, giris_ambari.
    static QStringList gecmisBasliklari();
    std::vector<QStringList> gecmisSatirlari() const;
    const Json &gecmisFisler() const { return m_gecmis; }
    enum class GecmisDurumu { Bekliyor, Hata, Liste };
    GecmisDurumu gecmisDurumu() const { return m_gecmisDurumu; }

    // ---- State and parts ---------------------------------------------------------------
    qint64 kaynakDepo() const { return m_kaynak; }
    qint64 hedefDepo() const { return m_hedef; }
    void setKaynakDepo(qint64 nr);
    void setHedefDepo(qint64 nr);
    const Json &depolar() const { return m_depolar; }
    const Json &baslik() const { return m_baslik; }
    Json &baslik() { return m_baslik; }
    const Json &filtre() const { return m_filtre; }
    Json &filtre() { return m_filtre; }
    const M_CLCARD &cari() const { return m_cari; }
    void setCari(const M_CLCARD &cari);
    Json &aramaParametreleri() { return m_aramaParametreleri; }
    bool mesgul() const { return m_mesgul; }
    QevTabBar *sekmeler() const { return m_sekmeler; }
    QPushButton *kaydetButonu() const { return m_kaydet; }
    QwYanPanel *cekmece() const { return m_cekmece; }
    QwTable *gecmisTablosu() const { return m_tablo; }
    // What the i-th working line shows (name, quantity and unit, serial/lot, variant; the
    // amount on the right).
    using SevkTaramaSayfasi::calismaGorunumu;
    // What a transfer line shows: its serial/lot and variant under the quantity.
    static SevkSatirCizimi calismaGorunumu(const M_ORDER_LINE &l);
    void cekmeceAc();
    void setSekme(int i);

Q_SIGNALS:
    void gecmisYuklendi();

protected:
    QCoro::Task<void> kodAra(QString kod) override;
    Json duzenlemeCarisi() const override;

private:
    void cekmeceCiz();
    void gecmisCiz();
    QCoro::Task<void> seriVaryantAra(QString metin);
    QCoro::Task<void> ekle(Json urun, EkleArgs args);

    Json m_depolar = Json::array();
    qint64 m_kaynak = -1;
    qint64 m_hedef = -1;
    Json m_baslik;
    QDateTime m_tarih;
    M_CLCARD m_cari;
    Json m_aramaParametreleri = Json::object();
    bool m_mesgul = false;
    // Past transfers.
    Json m_filtre;
    Json m_gecmis = Json::array();
    GecmisDurumu m_gecmisDurumu = GecmisDurumu::Bekliyor;
    quint64 m_gecmisIstek = 0;

    std::shared_ptr<BllDepo> m_depo;

    QevTabBar *m_sekmeler = nullptr;
    QPushButton *m_kaydet = nullptr;
    QVBoxLayout *m_depoKolonu = nullptr;
    QPointer<QWidget> m_depoIcerik;
    QwYanPanel *m_cekmece = nullptr;
    QVBoxLayout *m_cekmeceKolonu = nullptr;
    QPointer<QWidget> m_cekmeceIcerik;
    QLabel *m_tarih1 = nullptr;
    QLabel *m_tarih2 = nullptr;
    QStackedWidget *m_gecmisYigin = nullptr;
    QLabel *m_gecmisNotu = nullptr;
    QwTable *m_tablo = nullptr;
};
