#pragma once
// The location stamps of the field staff (POST /DigerIslemler/KonumRaporlariGetir, no
// overlay), newest first, over a map that shows a chosen stamp. The filters hold the
// movement kinds (every kind but "Normal Hareket" at first), the period (the last 24 hours
// at first), the customer and the personnel; their check mark asks and the filters stay
// open. Typing in the search bar asks nothing.
//
// The map is the application's map page in the web view: when the page says "mapHazir",
// and on each press of a row's pin, the screen calls addMarkerClickEvent('true','1') and
// then addMarkerWithJsonStr with the marker. Without a web view the map area shows the
// view's note; the list and the filters work on.
//
// The rows are a painted list: the order is made on a worker from the reply's row store.
#include "pages/raporlar/raporlar.back/raporcercevesi.h"

#include <QDateTime>
#include <QPointer>
#include <memory>

class QevSatirDeposu;
class QLabel;
class QwModelListesi;
class QwMultipleSelectBox;
class QwSelectBox;
class QwWebGorunum;
class WebViewController;

class KonumRaporlariPage : public RaporCercevesi
{
    Q_OBJECT
public:
    using Saat = std::function<QDateTime()>;
    explicit KonumRaporlariPage(Saat saat = {}, QWidget *parent = nullptr);
    ~KonumRaporlariPage() override;

    QCoro::Task<void> konumRaporlariGetir();
    // The marker of a position to the map page (nothing before the page's link exists).
    void callBackMapHazir(double enlem, double boylam);
    // The customer picker; a customer that comes back becomes the chosen one.
    QCoro::Task<void> cariSec();

    // The movement kinds (ID, NAME).
    static const Json &hareketTurleri();
    // The rows in the order shown: newest ISLEM_TARIHI first (a stamp without a date last).
    static std::shared_ptr<const QevSatirDeposu> yenidenEskiye(const QevSatirDeposu &d);
    // What a row shows.
    struct Metinler
    {
        QString baslik, alt, tarih;
        bool kirmizi = false;
    };
    static Metinler satirMetinleri(const QevSatirDeposu &d, size_t satir);
    // The row's pin: its rectangle in the row.
    static QRect pinAlani(const QRect &satir);

    Json &filtre() { return m_filtre; }
    const Json &cari() const { return m_cari; }
    std::shared_ptr<const QevSatirDeposu> satirlar() const { return m_satirlar; }
    QwModelListesi *liste() const { return m_liste; }
    QwWebGorunum *harita() const { return m_harita; }
    QwMultipleSelectBox *turAlani() const { return m_turler; }
    QwSelectBox *personelAlani() const { return m_personelAlani; }
    QWidget *cariSatiri() const { return m_cariSatiri; }

private:
    QCoro::Task<bool> filtreOnay();
    void personelleriGetir();
    void personelAlaniniKur();

    Saat m_saat;
    std::unique_ptr<RaporlarBack> m_back;
    Json m_filtre;
    std::shared_ptr<Json> m_turSecimi;
    Json m_cari;
    Json m_personeller = Json::array();
    std::shared_ptr<const QevSatirDeposu> m_satirlar;
    QwWebGorunum *m_harita = nullptr;
    QPointer<WebViewController> m_baglanti;
    QwModelListesi *m_liste = nullptr;
    QwMultipleSelectBox *m_turler = nullptr;
    QwSelectBox *m_personelAlani = nullptr;
    QWidget *m_cariSatiri = nullptr;
    QLabel *m_cariAdi = nullptr;
};
