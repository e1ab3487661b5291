#pragma once
// The periodic inspection (islem 1, "Muayene") or pressure test (islem 2, "Test") of
// customers' cylinders. Scanned cylinders and the retail service items sold with them go
// into one working list (M_ORDER_LINE rows under ORDFICHEREF -75, shared by both modes
// and kept until a save books them); each cylinder gets its inspection record, retail
// lines can be tied to a cylinder, campaigns price the list, and the save sends it as one
// wholesale invoice of the chosen customer to /Belge/SiparisKaydet. The document then goes
// to the local printer service and the labels to the label printer.
//
// A save is booked once: the document goes under a GUID kept in the local store until the
// reply says the ERP has it (booked now or already) or refused it; a save whose answer
// never came (or a crash meanwhile) sends that same document again at the next save, so
// the ERP answers "already there" instead of booking it twice, and the working lines it
// carried are removed only then. One save at a time.
//
// Page table "TupMuayenePage", argument `islem` (1 or 2).
#include "business/bllkampanya.h"
#include "business/bllsiparisdetay.h"
#include "business/blltupkimlikkarti.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/qevjson.h"
#include "models/line_details.h"
#include "models/m_clcard.h"

#include <QWidget>
#include <unordered_map>
#include <functional>
#include <memory>
#include <optional>
#include <qcorotask.h>

class FaturaFisIslemleriBack;
class QLabel;
class QwListTileSecim;
class QwModelListesi;
class QwSearchBar;
class QwTextController;

class TupMuayenePage : public QWidget
{
    Q_OBJECT
public:
    static constexpr qint64 listeNo = -75;
    // The local store's key of a save sent and not yet answered.
    static const char *const bekleyenAnahtari;

    explicit TupMuayenePage(int islem, QWidget *parent = nullptr);
    ~TupMuayenePage() override;
    static QWidget *argumanlardan(const Json &a);

    // One row of the list as shown: a cylinder, a retail line under its cylinder, or a
    // retail line tied to none.
    enum class SatirTuru { tup, bagliPerakende, perakende };
    struct GorunenSatir
    {
        SatirTuru tur;
        Json satir;
    };
    // The rows in the order shown: every cylinder line with its tied retail lines under
    // it, then the retail lines whose SPECODE2 names no listed cylinder (a cylinder
    // without TUP_BARKOD counts as "0000").
    static std::vector<GorunenSatir> gorunenSatirlar(const std::vector<Json> &satirlar);
    // The same order as places in a list of `adet` lines whose fields `alan` reads.
    struct Yer
    {
        SatirTuru tur;
        int sira;
    };
    static std::vector<Yer> gorunenYerler(int adet, const std::function<QString(int sira, const char *alan)> &alan);

    QCoro::Task<void> detayListele();
    QCoro::Task<void> tupStokAra();
    QCoro::Task<void> detayEkle(std::optional<Json> tkk, std::optional<Json> urun = std::nullopt);
    QCoro::Task<bool> detayEkleKontrol(std::optional<Json> tkk);
    QCoro::Task<void> parametreUygula(Json satir);
    QCoro::Task<void> tumuneUygula();
    QCoro::Task<void> perakendeDetayIliskilendir(Json satir);
    QCoro::Task<void> perakendeDetayAyir(Json satir);
    QCoro::Task<void> perakendeDetayGuncelle(Json satir);
    QCoro::Task<void> siparisDetayGuncelle(Json satir);
    QCoro::Task<void> detaySil(Json satir);
    QCoro::Task<void> musteriSecModal();
    void musteriTemizle();
    QCoro::Task<void> kampanyaUygula();
    QCoro::Task<void> kaydet();
    void yazdir();
    QCoro::Task<void> barkodYazdir();

    int islem() const { return m_islem; }
    QString baslik() const;
    const M_CLCARD &cari() const { return m_cari; }
    void setCari(const Json &cari);
    const LINE_DETAILS &toplamlar() const { return m_toplamlar; }
    // The cylinder lines and the rows shown, as maps (made when asked).
    std::vector<Json> tupSatirlari() const;
    std::vector<GorunenSatir> satirlar() const;
    QString ozet() const { return m_ozet; }
    bool kaydediliyor() const { return m_kaydediliyor; }
    QwTextController *aramaMetni() const { return m_aranan; }
    QwSearchBar *aramaCubugu() const { return m_arama; }
    QwModelListesi *liste() const { return m_liste; }
    QwListTileSecim *cariSatiri() const { return m_cariSatiri; }

Q_SIGNALS:
    void listelendi();
    void kaydedildi();

private:
    // The line `pkId` read again alone into the list (dropped when it is gone), the list
    // totalled again in memory.
    QCoro::Task<void> satirYenile(qint64 pkId);
    // The list as read: the rows shown, the summary, the drawing.
    void listeyiKur(LINE_DETAILS toplamlar);
    // The list after a new last line was added to it: a cylinder that no retail line is
    // tied to takes its row after the last cylinder's without the rows being made again.
    void sonSatiriKur();
    // The summary shown and the drawing, after the rows changed.
    void ozetiKur();
    void ciz();
    void satirCiz(QPainter &p, const QRect &alan, int sira) const;
    void satirTiklandi(int sira, const QPoint &nokta);
    // Sends the document of the stored save and settles it by the reply.
    QCoro::Task<void> gonder(Json bekleyen);
    void belgeYazdir(std::vector<Json> satirlar);
    QCoro::Task<void> etiketleriYazdir(Json seriNolar);

    int m_islem;
    M_CLCARD m_cari;
    LINE_DETAILS m_toplamlar;
    // Places in m_toplamlar.DETAYLAR: the cylinder lines, and the rows as shown.
    std::vector<int> m_tupSiralari;
    std::vector<Yer> m_gorunen;
    int m_perakendeSayisi = 0;
    // The retail rows tied to no cylinder (the last rows shown), and how many retail lines
    // name each SPECODE2.
    int m_serbestPerakende = 0;
    std::unordered_map<QString, int> m_perakendeKodlari;
    // What each line adds to the totals, in the list's order.
    std::vector<std::optional<BllSiparisDetay::SatirTutarlari>> m_tutarlar;
    QString m_ozet;
    bool m_kaydediliyor = false;
    std::unique_ptr<FaturaFisIslemleriBack> m_fis;
    BllSiparisDetay m_siparisDetay;
    BllViewStokKarti m_viewStokKarti;
    BllTupKimlikKarti m_tupKimlikKarti;
    BllKampanya m_kampanya;
    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QwListTileSecim *m_cariSatiri = nullptr;
    QwModelListesi *m_liste = nullptr;
    QLabel *m_ozetEtiketi = nullptr;
};
