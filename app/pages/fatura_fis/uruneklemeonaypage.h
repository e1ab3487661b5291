#pragma once
// The variant chooser: an item whose card can be configured (`CANCONFIGURE` 1) is sold
// and bought per variant. The chooser loads the item's category properties with their
// values, its variants and which values each variant carries; the user narrows the
// variants by tapping values (one per property), types a quantity per variant and
// confirms. It closes with the list of shown variant rows whose `GIRILEN_MIKTAR` is above
// zero (each row as the server sent it, with the entered quantity); closed any other way
// it yields nothing.
//
// When exactly one variant is left by the chosen values it gets the quantity 1 itself
// (`OTO_MIKTAR` 1), and loses it again when the choice widens. The in-stock button loads
// the variants again with only those in stock. Only the newest variant reply is applied;
// a failed reply gives an empty list.
//
// Other code opens it through BllViewStokKarti::urunEklemeOnayPageKurucu().
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class QevDialogService;
class QevHttp;
class QToolButton;
class QVBoxLayout;
class QLabel;

class UrunEklemeOnayPage : public QWidget
{
    Q_OBJECT
public:
    // `urun`: the item row (LOGICALREF, NAME); `tekSecim`: at most one variant may be
    // returned.
    UrunEklemeOnayPage(const Json &urun, bool tekSecim, QWidget *parent = nullptr);
    ~UrunEklemeOnayPage() override;

    const Json &ozellikler() const { return m_ozellikler; }
    const Json &varyantlar() const { return m_varyantlar; }
    const Json &detaylar() const { return m_detaylar; }
    // {KO_ID, KOD_ID, KOD_NAME} per chosen value, at most one per property.
    const Json &secilenler() const { return m_secilenler; }
    // The shown variants (rows of the full list).
    Json gosterilenVaryantlar() const;
    int sadeceStoktakiler() const { return m_sadeceStoktakiler; }
    bool panelAcik() const { return m_panelAcik; }
    // The variant's total stock: the sum of TOPLAM_MIKTAR over its VARYANT_MIKTAR_JSON.
    static double toplamStok(const Json &varyant);

    // A tap on a value's chip (a value map of a property's KOD_JSON).
    void degerSec(const Json &deger);
    void secilenOzelliklereGoreVaryantListesi();
    // Flips the in-stock flag and loads the variants again.
    QCoro::Task<void> stoktakileriDegistir();
    void panelDegistir();
    // The quantity of the shown variant at `sira`, as its field stores it on losing focus.
    void miktarGir(int sira, const QString &metin);
    void onayla();

Q_SIGNALS:
    void kapandi(const Json &sonuc);
    // One of the three answers arrived and the screen shows it.
    void yuklendi();

private:
    QCoro::Task<void> ozellikleriYukle();
    QCoro::Task<void> varyantlariYukle();
    QCoro::Task<void> detaylariYukle();
    Json istekAlanlari() const;
    void ozellikleriCiz();
    void varyantlariCiz();
    void satirRenginiCiz(int sira);
    QCoro::Task<void> uyar(QString baslik, QString metin);

    Json m_urun;
    bool m_tekSecim;
    Json m_ozellikler = Json::array();
    Json m_varyantlar = Json::array();
    Json m_detaylar = Json::array();
    Json m_secilenler = Json::array();
    std::vector<size_t> m_gosterilen;
    bool m_panelAcik = true;
    int m_sadeceStoktakiler = 0;
    quint64 m_varyantIstegi = 0;

    std::unique_ptr<QevHttp> m_http;
    std::unique_ptr<QevDialogService> m_dialogs;
    QWidget *m_ozellikAlani = nullptr;
    QVBoxLayout *m_ozellikDuzeni = nullptr;
    QVBoxLayout *m_varyantDuzeni = nullptr;
    QToolButton *m_stokButonu = nullptr;
    QToolButton *m_panelButonu = nullptr;
    std::vector<QLabel *> m_adEtiketleri;
};
