#pragma once
// The server route: the route appointments the server keeps for the user, downloaded
// into M_CLCARD_ROUTE and shown as markers on the route map page. The title bar clears
// the visited routes, opens the end-of-day report and downloads the route again. The map
// page asks for the appointments with its "mapHazir" callback; they go to its
// "addMarkerClickEvent" as one JSON text. Where there is no web view a list of the
// appointments stands in for the map.
#include "classes/qevjson.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcorotask.h>

class QVBoxLayout;
class QwWebGorunum;
class RotaBack;
class WebViewController;

class LumarRotaPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *kHaritaSayfasi = ":/assets/web/rota.iframe.html";

    explicit LumarRotaPage(QWidget *parent = nullptr);
    ~LumarRotaPage() override;

    // Downloads the user's route (a failure keeps the stored rows), then sends the map list.
    QCoro::Task<void> rotaGetir();
    // Sends the map list to the map; nothing before the map has reported it is ready.
    void rotaGonder();
    // The map's ready callback.
    void mapHazir();

    // The web view (its controller is null where there is none) and, without one, the
    // list shown in its place.
    QwWebGorunum *webGorunum() const { return m_web; }
    QWidget *yedekListe() const { return m_yedek; }
    std::shared_ptr<RotaBack> back() const { return m_back; }
    // Downloads finished since the screen was made.
    int indirilen() const { return m_indirilen; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    QCoro::Task<void> gunSonuAc();
    void yedekCiz(const Json &liste);

    std::shared_ptr<RotaBack> m_back;
    QDateTime m_olusturma;
    QwWebGorunum *m_web = nullptr;
    QPointer<WebViewController> m_harita;
    bool m_hazir = false;
    int m_indirilen = 0;
    QWidget *m_yedek = nullptr;
    QVBoxLayout *m_yedekSatirlar = nullptr;
    QPointer<QWidget> m_yedekIcerik;
};
