#include "qwnavigator.h"

#include "qwmodalroute.h"
#include "qwroutesonucu.h"

#include <QAbstractButton>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QStackedLayout>
#include <qcorosignal.h>

QwNavigator::QwNavigator(QWidget *parent) : QWidget(parent)
{
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
}

QwNavigator::~QwNavigator()
{
    // Whoever awaits a page of this navigator gets null; the routes go with it.
    auto routes = std::move(m_routes);
    m_routes.clear();
    // The dialogs still open end now, while this is still a whole navigator: ending, a
    // dialog takes its record off the navigator that holds it.
    for (Route &r : routes)
        if (r.modal && r.nesne)
            delete r.nesne.data();
    for (Route &r : routes)
        if (r.sonuc)
            r.sonuc->bitir(Json());
}

void QwNavigator::temizle()
{
    std::erase_if(m_routes, [](const Route &r) {
        if (r.nesne)
            return false;
        if (r.sonuc)
            r.sonuc->bitir(Json());
        return true;
    });
}

QWidget *QwNavigator::topPage() const
{
    for (auto it = m_routes.rbegin(); it != m_routes.rend(); ++it)
        if (!it->modal && it->nesne)
            return static_cast<QWidget *>(it->nesne.data());
    return nullptr;
}

void QwNavigator::keyPressEvent(QKeyEvent *e)
{
    temizle();
    if (e->key() == Qt::Key_Escape && !m_routes.empty() && !m_routes.back().modal && pageCount() > 1) {
        e->accept();
        // The page's own back arrow first: it may ask before leaving.
        if (QAbstractButton *geri = QwModalRoute::gorunenButon(topPage(), [](QAbstractButton *b) {
                return b->objectName() == QLatin1String("geriButonu");
            }))
            geri->click();
        else
            pop();
        return;
    }
    QWidget::keyPressEvent(e);
}

int QwNavigator::pageCount() const
{
    int n = 0;
    for (const Route &r : m_routes)
        n += (!r.modal && r.nesne) ? 1 : 0;
    return n;
}

QObject *QwNavigator::context()
{
    QWidget *top = topPage();
    return top ? static_cast<QObject *>(top) : this;
}

int QwNavigator::routeCount() const
{
    int n = 0;
    for (const Route &r : m_routes)
        n += r.nesne ? 1 : 0;
    return n;
}

void QwNavigator::ekle(QObject *nesne, bool modal, std::shared_ptr<QwRouteSonucu> sonuc)
{
    temizle();
    m_routes.push_back(Route{nesne, modal, std::move(sonuc)});
}

QCoro::Task<Json> QwNavigator::push(QObject *page)
{
    auto *w = qobject_cast<QWidget *>(page);
    if (!w) {
        if (page)
            page->deleteLater();
        co_return Json();
    }
    auto sonuc = std::make_shared<QwRouteSonucu>();
    m_stack->addWidget(w);
    m_stack->setCurrentWidget(w);
    ekle(w, false, sonuc);
    // A page that goes without the navigator (deleted by its owner or by itself) ends its
    // wait with no result, then and there, not at the navigator's next change.
    connect(w, &QObject::destroyed, sonuc.get(), [s = sonuc.get()] { s->bitir(Json()); });
    gecisOynat(w);
    // Nothing of the navigator is touched after the wait: it may be gone by then.
    if (!sonuc->bitti())
        co_await qCoro(sonuc.get(), &QwRouteSonucu::kapandi);
    co_return sonuc->sonuc();
}

void QwNavigator::setRootPage(QWidget *page)
{
    if (!page)
        return;
    m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
    ekle(page, false, std::make_shared<QwRouteSonucu>());
}

void QwNavigator::pushModal(QObject *route)
{
    if (route)
        ekle(route, true, nullptr);
}

bool QwNavigator::pop(const Json &result)
{
    temizle();
    if (m_routes.empty())
        return false;
    const Route &top = m_routes.back();
    if (!top.modal && pageCount() <= 1)
        return false; // the first page stays
    return removeRoute(top.nesne, result);
}

bool QwNavigator::removeRoute(QObject *route, const Json &result)
{
    if (!route)
        return false;
    auto it = std::find_if(m_routes.begin(), m_routes.end(), [route](const Route &r) { return r.nesne == route; });
    if (it == m_routes.end())
        return false;
    Route r = std::move(*it);
    m_routes.erase(it);
    if (auto *m = qobject_cast<QwModalRoute *>(route)) {
        // A dialog of the kit ends with the value it was closed with.
        m->kapat(result);
    } else if (auto *w = qobject_cast<QWidget *>(route)) {
        if (!r.modal) {
            m_stack->removeWidget(w);
            if (QWidget *top = topPage())
                m_stack->setCurrentWidget(top);
        }
        // Hidden, not closed: a route that refuses the user's close still goes.
        w->hide();
        w->deleteLater();
    } else {
        route->deleteLater();
    }
    if (r.sonuc)
        r.sonuc->bitir(result);
    return true;
}

void QwNavigator::tumunuDegistir(QWidget *page)
{
    if (!page)
        return;
    // The new page goes in first, so the navigator is never without a page.
    m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
    std::vector<Route> eskiler = std::move(m_routes);
    m_routes.clear();
    ekle(page, false, std::make_shared<QwRouteSonucu>());
    for (auto it = eskiler.rbegin(); it != eskiler.rend(); ++it) {
        Route &r = *it;
        if (QObject *nesne = r.nesne.data()) {
            if (auto *m = qobject_cast<QwModalRoute *>(nesne)) {
                m->kapat(Json());
            } else if (auto *w = qobject_cast<QWidget *>(nesne)) {
                if (!r.modal)
                    m_stack->removeWidget(w);
                w->hide();
                w->deleteLater();
            } else {
                nesne->deleteLater();
            }
        }
        if (r.sonuc)
            r.sonuc->bitir(Json());
    }
    gecisOynat(page);
}

void QwNavigator::gecisOynat(QWidget *page)
{
    if (!m_sayfaGecisi || !page)
        return;
    auto *opaklik = new QGraphicsOpacityEffect(page);
    opaklik->setOpacity(0.0);
    page->setGraphicsEffect(opaklik);
    auto *grup = new QParallelAnimationGroup(page);
    auto *solma = new QPropertyAnimation(opaklik, "opacity", grup);
    solma->setDuration(gecisSuresiMs);
    solma->setStartValue(0.0);
    solma->setEndValue(1.0);
    solma->setEasingCurve(QEasingCurve::InQuad);
    const QPoint hedef = page->pos();
    auto *kayma = new QPropertyAnimation(page, "pos", grup);
    kayma->setDuration(gecisSuresiMs);
    kayma->setStartValue(hedef + QPoint(0, qMax(8, height() / 12)));
    kayma->setEndValue(hedef);
    kayma->setEasingCurve(QEasingCurve::OutCubic);
    QPointer<QWidget> p(page);
    QObject::connect(grup, &QAbstractAnimation::finished, page, [p, this] {
        if (!p)
            return;
        p->setGraphicsEffect(nullptr); // drawn plainly again
        if (m_stack->currentWidget() == p)
            p->setGeometry(contentsRect()); // back in its place
    });
    grup->start(QAbstractAnimation::DeleteWhenStopped);
}
