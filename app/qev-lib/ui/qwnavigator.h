#pragma once
// The page navigator of the widget layer: pages stacked in one area of the window (the
// top one shown), and modal routes (dialogs, the loading overlay) recorded over them.
// The root component hands its navigator to `navigatorKey`.
#include "classes/qevnavigatorstate.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

class QStackedLayout;
class QwRouteSonucu;

class QwNavigator : public QWidget, public QevNavigatorState
{
    Q_OBJECT
    Q_INTERFACES(QevNavigatorState)
public:
    explicit QwNavigator(QWidget *parent = nullptr);
    ~QwNavigator() override;

    QObject *navigatorObject() override { return this; }
    QObject *context() override;
    QCoro::Task<Json> push(QObject *page) override;
    void pushModal(QObject *route) override;
    bool pop(const Json &result = Json()) override;
    bool removeRoute(QObject *route, const Json &result = Json()) override;
    int routeCount() const override;

    // Places a page without waiting for its result (the root's first page).
    void setRootPage(QWidget *page);
    // Replaces every route (pages and modal routes; whoever awaits one gets null) with
    // the page, which becomes the first page.
    void tumunuDegistir(QWidget *page);

    // Pages that come on top fade in with a short upward slide (off by default).
    void setSayfaGecisi(bool acik) { m_sayfaGecisi = acik; }
    bool sayfaGecisi() const { return m_sayfaGecisi; }
    static constexpr int gecisSuresiMs = 250;

    // The page on top; null when there is none.
    QWidget *topPage() const;
    int pageCount() const;

protected:
    // Escape on a pushed page goes back as the page's back arrow does.
    void keyPressEvent(QKeyEvent *e) override;

private:
    struct Route
    {
        QPointer<QObject> nesne;
        bool modal = false;
        std::shared_ptr<QwRouteSonucu> sonuc;
    };
    void temizle();
    void gecisOynat(QWidget *page);
    void ekle(QObject *nesne, bool modal, std::shared_ptr<QwRouteSonucu> sonuc);

    QStackedLayout *m_stack = nullptr;
    std::vector<Route> m_routes;
    bool m_sayfaGecisi = false;
};
