#pragma once
// One item in three tabs, pushed as a page titled with its name:
//   1. details: name and code; VAT and special and group codes; outgoing and remaining
//      stock summed over the units, with the per-warehouse stock; the units with their
//      conversion to the main unit and their barcodes; the item's price-list lines the
//      user's price rights let him see;
//   2. pictures on the server: a grid of two columns, the default one ("v.jpg" in any
//      case) marked; with the add right, adding from a file or the camera and deleting;
//      any other picture can be made the default;
//   3. the HTML description (`UrunDetayHtmlPage`), fetched when the tab is first shown.
// The pencil (update right) opens the stock card form; the detail does not reload after.
//
// The item row is the grouped entry the item screens pass: LOGICALREF as text, NAME,
// CODE and DETAYLAR, the item's unit rows.
#include "classes/qevjson.h"
#include "classes/qevsqlite.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <qcorotask.h>

class QTabWidget;
class QToolButton;
class QVBoxLayout;
class ResimPaneli;
class UrunDetayHtmlPage;

class StokDetayPage : public QWidget
{
    Q_OBJECT
public:
    explicit StokDetayPage(Json stok, QWidget *parent = nullptr);

    // From {"stok": the item row}.
    static StokDetayPage *argumanlardan(const Json &argumanlar);

    // The texts of tab 1, as shown.
    static QString kodlarBasligi(const Json &ilkBirim);
    static QString kodlarAltSatiri(const Json &ilkBirim);
    // "* <factor> <main unit>" for a unit above the main one; empty otherwise.
    static QString donusumMetni(const Json &birim, const std::optional<Json> &anaBirim);
    // The unit's barcodes as their numbered lines ("1. (8690001)").
    static QStringList barkodSatirlari(const Json &birim);
    // The sum of a stock column over the unit rows (a missing value counts 0).
    static double toplam(const Json &birimler, const char *anahtar);

    void stokFiyatlariGetir(qint64 stokRef);
    QCoro::Task<void> depoDurumlariGetir();
    void duzenle();

    const Json &stok() const { return m_stok; }
    const Json &fiyatlar() const { return m_fiyatlar; }
    const QStringList &resimler() const;
    QTabWidget *sekmeler() const { return m_sekmeler; }
    QToolButton *kalemButonu() const { return m_kalem; }
    // Tab 1's and tab 2's content as drawn now.
    QWidget *detaylar() const { return m_detayIcerik; }
    QWidget *resimIcerigi() const;
    UrunDetayHtmlPage *htmlSayfasi() const { return m_html; }

private:
    qint64 stokRef() const;
    void detaylariCiz();

    Json m_stok;
    Json m_birimler = Json::array();
    std::optional<Json> m_anaBirim;
    Json m_fiyatlar = Json::array();
    Rows m_birimSatirlari;
    QTabWidget *m_sekmeler = nullptr;
    QToolButton *m_kalem = nullptr;
    QVBoxLayout *m_detayListe = nullptr;
    QPointer<QWidget> m_detayIcerik;
    ResimPaneli *m_resimler = nullptr;
    QWidget *m_htmlSekmesi = nullptr;
    UrunDetayHtmlPage *m_html = nullptr;
};
