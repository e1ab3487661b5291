#pragma once
// The filling screen ("dolum"): the operator picks the ramp (or lets the first cylinder
// pick it), scans empty cylinders and confirms the batch.
//
// Each scanned card is checked in front of the cylinder logic's own "DLM" check: the ramp,
// the manifold, the cylinder's item, its next test date, one gas per batch and the ramp's
// gases; a card the logic parks goes on the not-added list (once, with its newest reason).
// The lines are the filling's own lines of working list -98 and stay there until the
// batch is posted or the list is cleared. Confirming posts the batch (DolumBack).
#include "classes/qevjson.h"
#include "models/line_details.h"
#include "models/m_tup_kimlik_karti.h"
#include "pages/nivro/tup_belge/faturafisislemleritupback.h"

#include <QPointer>
#include <QWidget>
#include <string>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <memory>
#include <qcorotask.h>
#include <vector>

class DolumBack;
class QVBoxLayout;
class TupSatirSutunu;
class QwSearchBar;
class QwTextController;
class QToolButton;

class DolumOperasyonuPage : public QWidget
{
    Q_OBJECT
public:
    explicit DolumOperasyonuPage(QWidget *parent = nullptr);
    ~DolumOperasyonuPage() override;

    QCoro::Task<void> rampalariGetir();
    QCoro::Task<void> detayListele();
    // The first line of the text (the field's when `barkod` is empty), its cards, the
    // chosen card added; the field is cleared.
    QCoro::Task<void> tupStokAra(QString barkod = QString());
    QCoro::Task<void> barkod();
    QCoro::Task<void> detayEkle(M_TUP_KIMLIK_KARTI kart);
    void eklenemeyenTupListesineKayitEkle(M_TUP_KIMLIK_KARTI kart, int neden);
    QCoro::Task<void> onSlidableActionTap(Json grup, QString islem);
    QCoro::Task<void> onayla();
    // The depot's cylinders, added without the checks.
    QCoro::Task<void> depoTupleri();
    // The ramp chooser's choice (only while the list is empty): the first ramp of that ID.
    void rampaSec(const Json &id);

    const Json &rampa() const { return m_rampa; }
    const std::vector<Json> &rampalar() const { return m_rampalar; }
    const std::vector<TupGazGrubu> &gruplar() const { return m_gruplar; }
    const LINE_DETAILS &detaylar() const { return *m_detaylar; }
    const std::vector<M_TUP_KIMLIK_KARTI> &eklenemeyenler() const { return m_eklenemeyenler; }
    QwTextController *aramaMetni() const { return m_aranan; }
    bool gonderiliyor() const { return m_gonderiliyor; }

    // The part of a search text before its first line break.
    static QString ilkSatir(const QString &metin);

Q_SIGNALS:
    void yuklendi();

private:
    // The list after an add that stored the lines `pkIdleri`: only those read back.
    QCoro::Task<void> satirlariYenile(std::vector<qint64> pkIdleri);
    void listeyiKur(DbResult<TupGazGrupluDetaylar> g);
    // The list as the page holds it, moved out for a change to it.
    TupGazGrupluDetaylar listeyiAl();
    // The lines of the filling's list with the gas, the first gas line's item (-1 none).
    qint64 listeninGazi() const;
    std::optional<Json> tupStogu(const M_TUP_KIMLIK_KARTI &kart) const;
    // `basaEklenen`: only that many new groups came in front of the rows drawn.
    void ciz(std::optional<size_t> basaEklenen = std::nullopt);
    // The row of a group (made, or the one drawn for the same lines) and its key.
    QWidget *grupSatiri(const TupGazGrubu &g, std::unordered_map<std::string, QPointer<QWidget>> &eskiler);
    void notGoster(const char *metin, int ms, const char *ses = nullptr, bool kirmizi = false);

    std::unique_ptr<FaturaFisIslemleriTupBack> m_back;
    std::unique_ptr<DolumBack> m_dolum;
    BllTupKimlikKarti m_tupKimlikKarti;
    BllViewStokKarti m_viewStokKarti;
    BllSiparisDetay m_siparisDetay;
    std::unique_ptr<QevDialogService> m_dialogs;

    Json m_rampa;
    std::vector<Json> m_rampalar;
    // The batch's lines as last read, shared with the bar under the list.
    std::shared_ptr<LINE_DETAILS> m_detaylar = std::make_shared<LINE_DETAILS>();
    std::vector<TupGazGrubu> m_gruplar;
    std::unordered_set<std::string> m_anahtarlar;
    BllSiparisDetay::GirisCikisToplami m_toplamlar;
    std::vector<M_TUP_KIMLIK_KARTI> m_eklenemeyenler;
    bool m_gonderiliyor = false;

    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QVBoxLayout *m_secici = nullptr;
    TupSatirSutunu *m_sutun = nullptr;
    QVBoxLayout *m_alt = nullptr;
    // The drawn rows by their group's serial and line ids.
    std::unordered_map<std::string, QPointer<QWidget>> m_satirOnbellegi;
};
