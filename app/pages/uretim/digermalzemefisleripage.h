#pragma once
// Other material slips: one ERP stock slip without a customer — scrap (11), consumption
// (12), production entry (13), count surplus (50) or count shortage (51). The user picks
// the kind and the warehouse, adds items by search or barcode (each priced by the
// production cost setting), edits or deletes the lines, fills the header in the drawer
// and saves; saving sends the slip at once.
//
// The lines wait under the working list -98, which the filling and the stock count use
// too: this screen's lines carry its mark in SPEC_FIELD3 beside the kind's TRCODE, and it
// lists, binds and deletes only those. Leaving deletes them; a slip the server refused
// stays with its lines for the next stock-slip upload and is still shown here.
#include "business/blldepo.h"
#include "classes/qevjson.h"
#include "models/line_details.h"
#include "models/m_clcard.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class BllStokFis;
class FaturaFisIslemleriBack;
class QevDialogService;
class QevHttp;
class QLabel;
class QVBoxLayout;
class QwDropdownButtonFormField;
class QwSearchBar;
class QwSlidableListView;
class QwTextController;
class QwTextFormField;
class QwYanPanel;

class DigerMalzemeFisleriPage : public QWidget
{
    Q_OBJECT
public:
    explicit DigerMalzemeFisleriPage(QWidget *parent = nullptr);
    ~DigerMalzemeFisleriPage() override;

    // SPEC_FIELD3 of this screen's working lines.
    static const char *satirIsareti() { return "DIGER_MALZEME_FISI"; }

    QCoro::Task<void> fisTuruSec();
    QCoro::Task<void> depoSec();
    // The item search of the field (or of `aranan` when given).
    QCoro::Task<void> stokAra(std::optional<QString> aranan = std::nullopt);
    QCoro::Task<void> barkodOkut();
    // Prices the item by the cost setting and adds it as a working line.
    QCoro::Task<void> detayEkle(Json stok);
    QCoro::Task<void> kalemDetay(Json satir);
    QCoro::Task<void> detayGuncelle(Json satir);
    QCoro::Task<void> detaySil(qint64 pkId);
    QCoro::Task<void> detayListele();
    QCoro::Task<void> fisNoGetir();
    // The title bar's "Kaydet": a new number, then the header drawer.
    QCoro::Task<void> kaydetAc();
    QCoro::Task<void> ozelKodSec();
    QCoro::Task<void> stokFisKaydet();
    // The empty list's button: searches the field unless a search from it runs.
    void bosListedenAra();

    // The price row of a line by the cost setting and the cost reply (see the screen's
    // table): none when the price lists decide.
    static std::optional<Json> fiyatSatiri(qint64 ayar, const Json &maliyet);

    const Json &fisTuru() const { return m_fisTuru; }
    int trCode() const;
    const Json &depo() const { return m_depo; }
    const std::vector<Json> &depolar() const { return m_depolar; }
    const Json &baslik() const { return m_baslik; }
    Json &baslik() { return m_baslik; }
    // The lines shown: this screen's waiting lines, then those of a slip kept from a
    // refused save.
    const std::vector<Json> &satirlar() const { return m_satirlar; }
    const LINE_DETAILS &toplamlar() const { return m_toplamlar; }
    bool mesgul() const { return m_mesgul; }
    QwTextController *aramaMetni() const { return m_aramaMetni; }
    QwSearchBar *aramaCubugu() const { return m_arama; }
    QwYanPanel *panel() const { return m_panel; }
    QwTextFormField *fisNoAlani() const { return m_fisNo; }
    QLabel *baslikEtiketi() const { return m_baslikEtiketi; }
    QwSlidableListView *satir(int i) const;
    int listelemeSayisi() const { return m_listelemeSayisi; }

Q_SIGNALS:
    void listelendi();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void ciz();
    void paneliKur();
    void kapat();
    QWidget *satirCiz(int i);

    std::shared_ptr<FaturaFisIslemleriBack> m_faturaBack; // shared with an add or upload under way
    std::shared_ptr<BllStokFis> m_stokFis;
    std::shared_ptr<QevHttp> m_http;
    std::unique_ptr<QevDialogService> m_dialogs;
    Json m_fisTuru;
    Json m_depo;
    std::vector<Json> m_depolar;
    Json m_baslik;
    LINE_DETAILS m_toplamlar;
    std::vector<Json> m_satirlar;
    std::vector<Json> m_kalanSatirlar; // the lines of a slip kept from a refused save
    M_CLCARD m_cari;
    Json m_aramaParametreleri;
    bool m_mesgul = false;
    bool m_kaydediliyor = false;
    bool m_basladi = false;
    int m_listelemeSayisi = 0;
    QwTextController *m_aramaMetni = nullptr;
    QwSearchBar *m_arama = nullptr;
    QLabel *m_baslikEtiketi = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
    QWidget *m_kayan = nullptr;
    QWidget *m_bos = nullptr;
    QwYanPanel *m_panel = nullptr;
    QwTextFormField *m_fisNo = nullptr;
    QwTextFormField *m_ozelKod = nullptr;
    QwDropdownButtonFormField *m_depoAlani = nullptr;
};
