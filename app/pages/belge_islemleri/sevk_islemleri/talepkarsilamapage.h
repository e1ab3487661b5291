#pragma once
// The fulfilment of one warehouse-transfer request slip of the ERP ("TalepKarsilamaPage"):
// the slip's open lines stand in a side panel ("Talep listesi"); items scanned, typed,
// picked or tapped there are checked against what is still open on their request line
// (the same item in the same unit) and kept as transfer lines pointing back to that line
// (DEMAND_LINE_REF, DEMPEGGEDAMNT). "Kaydet" sends them as one ERP transfer slip from the
// request's source to its target warehouse, and the page closes.
//
// The lines are the warehouse transfer's working list (-99 without a customer), so lines
// left in one screen appear in the other. Adds and edits take their turn, each checked
// after the one before it was stored, so fast scans cannot pass the open quantity.
#include "classes/qevjson.h"
#include "models/line_details.h"
#include "sevksatircizimi.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class BllDepo;
class BllViewStokKarti;
class FaturaFisIslemleriBack;
class OrtakNative;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QevDialogService;
class QwModelListesi;
class QwSearchBar;
class QwTextController;
class QwYanPanel;
class SevkCalismaAlani;
class SevkCalismaListesi;
class SevkIslemleriBack;

class TalepKarsilamaPage : public QWidget
{
    Q_OBJECT
public:
    explicit TalepKarsilamaPage(std::vector<Json> talepSatirlari, QWidget *parent = nullptr);
    ~TalepKarsilamaPage() override;

    static constexpr qint64 kListe = -99;
    static constexpr qint64 kCari = -1;

    // ---- Operations --------------------------------------------------------------------
    QCoro::Task<void> detayListele();
    QCoro::Task<void> stokAra(std::optional<QString> aranan = std::nullopt);
    QCoro::Task<void> barkodOkut();
    QCoro::Task<void> detayEkleClick(Json talepSatiri);
    // The check's message (none: allowed) and the request line it matched.
    std::optional<QString> kontrolMesaji(const Json &urun, bool kontrol, Json *talepDetay = nullptr) const;
    // Checks and adds one item; waits for the adds started before it.
    QCoro::Task<void> detayEkle(Json urun);
    QCoro::Task<void> satirAc(Json satir);
    QCoro::Task<void> detayGuncelle(Json satir);
    QCoro::Task<void> detaySil(Json satir);
    QCoro::Task<void> urunDetay(Json satir);
    QCoro::Task<void> kaydet();

    // ---- State and parts ---------------------------------------------------------------
    QString baslik() const;
    const std::vector<Json> &talepSatirlari() const { return m_talepler; }
    const LINE_DETAILS &toplamlar() const;
    Json &fisBasligi() { return m_baslik; }
    bool panelGosteriliyor() const { return m_panelAcik; }
    void setPanelGosteriliyor(bool acik);
    void setResimlerGosteriliyor(bool acik);
    QwTextController *aramaMetni() const { return m_aranan; }
    QwSearchBar *aramaCubugu() const { return m_arama; }
    QWidget *panel() const { return m_panel; }
    QwYanPanel *cekmece() const { return m_cekmece; }
    QwModelListesi *calismaListesi() const;
    QPushButton *urunSecButonu() const;
    // The panel's tiles ("talepSatiri"), and what a tile says: the name in the state's
    // colour, the quantities, the warehouses with the state, the shelf.
    QList<QWidget *> panelSatirlari() const;
    static SevkSatirCizimi talepGorunumu(const Json &talep);
    SevkSatirCizimi calismaGorunumu(int i) const;

    static QString hataSesi() { return QStringLiteral("barkod-hata.mp3"); }

Q_SIGNALS:
    void listelendi();
    void aramaBitti();
    void kaydedildi(bool basarili);

private:
    void panelCiz();
    void cekmeceCiz();
    QWidget *panelSatiri(const Json &talep);
    QCoro::Task<void> cokluSecim(Json satirlar);
    QCoro::Task<void> ekle(Json urun);

    std::vector<Json> m_talepler;
    Json m_baslik;
    QDateTime m_tarih;
    bool m_panelAcik = true;
    bool m_resimler = true;
    bool m_kaydediliyor = false;

    std::shared_ptr<FaturaFisIslemleriBack> m_faturaBack;
    std::shared_ptr<BllViewStokKarti> m_viewStokKarti;
    std::shared_ptr<BllDepo> m_depo;
    std::shared_ptr<SevkIslemleriBack> m_sevk;
    std::unique_ptr<OrtakNative> m_native;
    std::unique_ptr<QevDialogService> m_dialogs;

    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QWidget *m_panel = nullptr;
    QVBoxLayout *m_panelKolonu = nullptr;
    QPointer<QWidget> m_panelIcerik;
    QToolButton *m_resimButonu = nullptr;
    QToolButton *m_kameraButonu = nullptr;
    SevkCalismaAlani *m_alan = nullptr;
    SevkCalismaListesi *m_liste = nullptr;
    QwYanPanel *m_cekmece = nullptr;
    QVBoxLayout *m_cekmeceKolonu = nullptr;
    QPointer<QWidget> m_cekmeceIcerik;
};
