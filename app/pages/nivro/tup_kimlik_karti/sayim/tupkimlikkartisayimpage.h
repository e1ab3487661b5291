#pragma once
// The count of the cylinders at one depot or at one customer. The server's list of the
// cards it believes are there (the expected list) loads while the user scans; every
// scanned cylinder becomes a line of the working list ORDFICHEREF -70 (M_ORDER_LINE, kept
// until an approval), marked expected (1) or not (2). The place's lines are those whose
// TUP_SAYIM_YENI_DEPO (depot count) or TUP_SAYIM_YENI_CARI (customer count) is its number.
//
// A cylinder scanned before the expected list arrived is marked again when it arrives, and
// the approval waits for that list (loading it once more when it failed): a count is never
// approved against a list that is not there.
//
// The lines are listed in the order scanned; a scan or a removal reads back only its own
// line, so a scan costs the same at the thousandth line as at the first.
//
// Page table "TupKimlikKartiSayimPage", arguments `depo` (NR, NAME) or `cari` (LOGICALREF,
// DEFINITION_).
#include "business/bllsiparisdetay.h"
#include "business/blltupkimlikkarti.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/qevjson.h"
#include "models/line_details.h"
#include "tupkimlikkartisayimback.h"

#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>

class QevHttp;
class QLabel;
class QwModelListesi;
class QwSearchBar;
class QwTextController;

class TupKimlikKartiSayimPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr qint64 listeNo = -70;

    TupKimlikKartiSayimPage(std::optional<Json> depo, std::optional<Json> cari, QWidget *parent = nullptr);
    ~TupKimlikKartiSayimPage() override;
    static QWidget *argumanlardan(const Json &a);

    QCoro::Task<void> tupListesiMetod();
    QCoro::Task<void> tupStokAra();
    QCoro::Task<void> detayEkle(Json tkk);
    QCoro::Task<void> detayListele();
    // Reads back the one line a scan or a removal touched and puts it in its place (or
    // takes it out): the list equals a whole new reading without reading every line.
    QCoro::Task<void> satirYenile(qint64 pkId);
    QCoro::Task<void> detaySil(Json satir);
    DbStatus detaylariSil();
    QCoro::Task<void> sayimOnay();
    void paneliDegistir();

    int sayimTuru() const { return m_tur; }
    QString baslik() const { return m_baslik; }
    qint64 depoNo() const { return m_depoNr; }
    qint64 cariRef() const { return m_cariRef; }
    const std::vector<Json> &beklenenler() const { return m_beklenen; }
    bool beklenenGeldi() const { return m_beklenenDurumu == Durum::geldi; }
    const LINE_DETAILS &sayilanlar() const { return m_toplamlar; }
    bool panelAcik() const { return m_panel; }
    QwTextController *aramaMetni() const { return m_aranan; }
    QwModelListesi *beklenenListesi() const { return m_beklenenListe; }
    QwModelListesi *sayilanListesi() const { return m_sayilanListe; }

Q_SIGNALS:
    void listelendi();
    void beklenenlerYuklendi();

private:
    enum class Durum { yukleniyor, geldi, gelmedi };
    // The where text of the place's lines and its bound values.
    std::string yerKosulu() const;
    DbParams yerParametreleri() const;
    // Marks the place's unexpected lines whose serial is in the expected list.
    void durumlariDuzelt();
    void ciz();

    int m_tur = 1;
    QString m_baslik;
    qint64 m_depoNr = -99;
    qint64 m_cariRef = -1;
    Json m_depo;
    Json m_cari;
    std::vector<Json> m_beklenen;
    SayimSeriKumesi m_seriler;
    Durum m_beklenenDurumu = Durum::yukleniyor;
    LINE_DETAILS m_toplamlar;
    // What each listed line adds to the totals, in the list's order.
    std::vector<std::optional<BllSiparisDetay::SatirTutarlari>> m_tutarlar;
    bool m_panel = true;
    bool m_onayda = false;
    std::shared_ptr<QevHttp> m_http;
    BllSiparisDetay m_siparisDetay;
    BllViewStokKarti m_viewStokKarti;
    BllTupKimlikKarti m_tupKimlikKarti;
    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QWidget *m_beklenenPanel = nullptr;
    QLabel *m_beklenenBaslik = nullptr;
    QLabel *m_beklenenSayisi = nullptr;
    QwModelListesi *m_beklenenListe = nullptr;
    QwModelListesi *m_sayilanListe = nullptr;
    QWidget *m_bosDugme = nullptr;
    QLabel *m_sayilanSayisi = nullptr;
};
