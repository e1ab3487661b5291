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

    // The page on top; null when there is none.
    QWidget *topPage() const;
    int pageCount() const;

private:
    struct Route
    {
        QPointer<QObject> nesne;
        bool modal = false;
        std::shared_ptr<QwRouteSonucu> sonuc;
    };
    void temizle();
    void ekle(QObject *nesne, bool modal, std::shared_ptr<QwRouteSonucu> sonuc);

    QStackedLayout *m_stack = nullptr;
    std::vector<Route> m_routes;
};
