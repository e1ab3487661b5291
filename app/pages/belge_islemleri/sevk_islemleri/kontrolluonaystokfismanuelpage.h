#pragma once
// The scan check of one ERP stock slip ("KontrolluOnayStokFisManuelPage"; mode 2 an
// invoice, mode 3 a dispatch note): what the worker picks is scanned or typed into the
// search field (a scale label gives its code and weight), checked against the slip's
// lines and kept as working lines under -99 and the slip's customer. An item must be on
// the slip in the same unit, and the quantities scanned of it may not pass the slip's.
// When the working list matches the slip line for line and quantity for quantity, the
// check button moves the slip to its next stage, empties the working list and closes.
//
// Scans and picks are added one at a time, each checked against the list as the add
// before it left it, so fast scans cannot pass the slip's quantity. The slip's lines
// stand in a side panel ("Fiş detayları", hidden on narrow windows), from which a tap
// adds the item. The working list outlives the page: leaving without approving keeps it
// for the next check of the same customer.
#include "models/m_clcard.h"
#include "sevktaramasayfasi.h"

#include <optional>
#include <vector>

class BelgeDetayOnlineBack;

class KontrolluOnayStokFisManuelPage : public SevkTaramaSayfasi
{
    Q_OBJECT
public:
    KontrolluOnayStokFisManuelPage(int mod, Json fis, QWidget *parent = nullptr);
    ~KontrolluOnayStokFisManuelPage() override;

    // Whether a slip row can be checked here: it names its customer (the working list is
    // keyed by it; without one the check would share the warehouse transfer's list).
    static bool acilabilir(const Json &fis);

    // ---- Operations --------------------------------------------------------------------
    QCoro::Task<void> fisDetaylariGetir();
    // The lookup of the code given, else of the search field's text.
    QCoro::Task<void> stokAra(std::optional<QString> aranan = std::nullopt);
    // Checks and adds one item (a row of the item view, or a map holding its quantity in
    // AMOUNT or EKLENEN_MIKTAR); waits for the adds started before it.
    QCoro::Task<void> detayEkle(Json urun);
    // The check: the refusal's message, none when the item may be added. With `kontrol`
    // the first working line of the same item and unit counts too.
    std::optional<QString> kontrolMesaji(const Json &urun, bool kontrol) const;
    // The same, with the alert and the error sound on a refusal; true when allowed.
    QCoro::Task<bool> detayEkleKontrol(Json urun, bool kontrol = true);
    // A tap on a slip line in the panel.
    QCoro::Task<void> detayEkleClick(Json fisSatiri);
    QCoro::Task<void> detayGuncelle(Json satir) override;
    // The differences between the working list and the slip ("" when they match).
    QString boslukMesaji() const;
    QCoro::Task<void> kaydet();
    // "urun_sec": a lookup of the field's text unless one started here still runs.
    void urunSec();

    // ---- State and parts ---------------------------------------------------------------
    int mod() const { return m_mod; }
    const M_CLCARD &cari() const { return m_cari; }
    const std::vector<Json> &fisSatirlari() const { return m_fisSatirlari; }
    QString baslik() const;
    QToolButton *panelButonu() const { return m_panelButonu; }
    QToolButton *onayButonu() const { return m_onay; }

Q_SIGNALS:
    void fisSatirlariGeldi();
    // The approval ended (true: done).
    void onaylandi(bool basarili);

protected:
    QCoro::Task<void> kodAra(QString kod) override;
    void panelCiz() override;

private:
    QWidget *panelSatiri(const Json &satir);
    QCoro::Task<void> ekle(Json urun);

    int m_mod;
    Json m_fis;
    M_CLCARD m_cari;
    std::vector<Json> m_fisSatirlari;
    // The item and unit of each slip line, in their order.
    std::vector<std::optional<std::pair<qint64, qint64>>> m_fisKalemleri;
    bool m_aramaSuruyor = false;
    std::shared_ptr<BelgeDetayOnlineBack> m_detay;
    QToolButton *m_panelButonu = nullptr;
    QToolButton *m_onay = nullptr;
};
