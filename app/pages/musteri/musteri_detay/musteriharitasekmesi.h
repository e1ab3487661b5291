#pragma once
// The map tab of the customer detail: the application's map page in the web view with
// the customer's stored point as a draggable marker; the user picks a point (or takes
// the device's position with "konumum") and saves it ("secilen_konumu_kaydet") as the
// customer's location on the server and in the local customer table. The selected point
// is shown between the two buttons as "LAT - LNG".
//
// The page is loaded when the tab is first shown. Where the machine has no web view, the
// tab shows the marker's coordinates and takes a typed point instead ("lat, lng").
//
// Script contract with the page: the application calls dedectPlatform('mobile') after
// each load, addMarkerClickEvent('true','1') when the page reports "mapHazir", and
// addMarkerWithJsonStr(marker) to place the marker; the page reports each picked or
// dragged point through "kordinatAl" as a JSON array [lat,lng]. A reported point is taken
// only as two finite numbers, a latitude within ±90 and a longitude within ±180.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QwWebGorunum;
class WebViewController;

class MusteriHaritaSekmesi : public QWidget
{
    Q_OBJECT
public:
    // `cari`: the customer row (shared with the detail screen, which reads the stored
    // location back from it).
    explicit MusteriHaritaSekmesi(std::shared_ptr<Json> cari, QWidget *parent = nullptr);
    ~MusteriHaritaSekmesi() override;

    // Runs when the page reports it is ready, with the customer's coordinates.
    void setKoordinatlarOkundu(std::function<void(const std::vector<double> &)> f) { m_okundu = std::move(f); }

    // Loads the map page (once); called when the tab is first shown.
    void haritaAc();

    // The page's callbacks.
    void callBackMapHazir();
    void callBackKoordinatAl(const QString &metin);
    // Places the marker at the point (and, when the device position is known, makes it
    // the selected location).
    void koordinatGonder(double enlem, double boylam);
    QCoro::Task<void> determinePosition();
    // Saves the selected location; nothing without one.
    void konumuKaydet();

    // The marker's JSON text for a point.
    static QString isaretJson(double enlem, double boylam);
    // Two finite numbers of a position out of the page's text, or none.
    static std::optional<std::pair<double, double>> noktaOku(const QString &metin);
    // The text of the selected location: "LAT - LNG", the empty text without one.
    static QString konumMetni(const std::optional<Json> &secilen);

    const std::optional<Json> &secilenKonum() const { return m_secilen; }
    const std::vector<double> &cariKoordinatlari() const { return m_koordinatlar; }
    std::optional<std::pair<double, double>> cihazKonumu() const { return m_cihaz; }
    // The last marker placed (what the fallback shows).
    std::optional<std::pair<double, double>> isaret() const { return m_isaret; }
    QwWebGorunum *webGorunum() const;
    WebViewController *baglanti() const;
    QLabel *konumEtiketi() const { return m_konum; }
    QPushButton *konumumButonu() const { return m_konumum; }
    QPushButton *kaydetButonu() const { return m_kaydet; }
    QLineEdit *elleNokta() const { return m_elle; }
    QLabel *isaretEtiketi() const { return m_isaretEtiketi; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void ciz();
    void cagir(const QString &islev, const QStringList &argumanlar);

    std::shared_ptr<Json> m_cari;
    QPointer<QwWebGorunum> m_web;
    QPointer<WebViewController> m_baglanti;
    std::optional<std::pair<double, double>> m_cihaz;
    std::optional<std::pair<double, double>> m_isaret;
    std::optional<Json> m_secilen;
    std::vector<double> m_koordinatlar;
    std::function<void(const std::vector<double> &)> m_okundu;
    QWidget *m_alan = nullptr;
    QLabel *m_konum = nullptr;
    QPushButton *m_konumum = nullptr;
    QPushButton *m_kaydet = nullptr;
    QLineEdit *m_elle = nullptr;
    QLabel *m_isaretEtiketi = nullptr;
};
