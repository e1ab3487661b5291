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
#include "sevktaramasayfasi.h"

#include <QDateTime>
#include <optional>
#include <vector>

class BllDepo;
class QwYanPanel;

class TalepKarsilamaPage : public SevkTaramaSayfasi
{
    Q_OBJECT
public:
    explicit TalepKarsilamaPage(std::vector<Json> talepSatirlari, QWidget *parent = nullptr);
    ~TalepKarsilamaPage() override;

    static constexpr qint64 kCari = -1;

    // ---- Operations --------------------------------------------------------------------
    QCoro::Task<void> stokAra(std::optional<QString> aranan = std::nullopt);
    QCoro::Task<void> detayEkleClick(Json talepSatiri);
    // The check's message (none: allowed) and the request line it matched.
    std::optional<QString> kontrolMesaji(const Json &urun, bool kontrol, Json *talepDetay = nullptr) const;
    // Checks and adds one item; waits for the adds started before it.
    QCoro::Task<void> detayEkle(Json urun);
    QCoro::Task<void> detayGuncelle(Json satir) override;
    QCoro::Task<void> kaydet();

    // ---- State and parts ---------------------------------------------------------------
    QString baslik() const;
    const std::vector<Json> &talepSatirlari() const { return m_talepler; }
    Json &fisBasligi() { return m_baslik; }
    QwYanPanel *cekmece() const { return m_cekmece; }
    // What a tile of the panel ("talepSatiri") says: the name in the state's colour, the
    // quantities, the warehouses with the state, the shelf.
    static SevkSatirCizimi talepGorunumu(const Json &talep);

protected:
    QCoro::Task<void> kodAra(QString kod) override;
    void panelCiz() override;

private:
    void cekmeceCiz();
    QWidget *panelSatiri(const Json &talep);
    QCoro::Task<void> ekle(Json urun);

    std::vector<Json> m_talepler;
    // The item and unit of each request line, in their order.
    std::vector<std::optional<std::pair<qint64, qint64>>> m_talepKalemleri;
    Json m_baslik;
    QDateTime m_tarih;
    QwYanPanel *m_cekmece = nullptr;
    QVBoxLayout *m_cekmeceKolonu = nullptr;
    QPointer<QWidget> m_cekmeceIcerik;
};
