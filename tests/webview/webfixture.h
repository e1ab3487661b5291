#pragma once
// What the web-view tests share: the engine's switches, a view in a shown window, and
// waiting for a page, a callback or a script's answer.
#include "platform/platform.h"
#include "platform/webview.h"
#include "qevwebmotoru.h"
#include "ui/qwwebgorunum.h"

#include <QPointer>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <qcorotask.h>
#include <memory>

namespace webtest {

inline const bool motorHazir = qevWebMotorunuHazirla();

// Engine start and page loads take seconds on a loaded machine.
constexpr int bekleme = 30000;

// Skips where the build has no web engine; where it has one, the engine must start.
#ifdef QEV_HAS_WEBENGINE
#define WEB_MOTORU_GEREKLI() QVERIFY2(Platform::get<WebView>().available(), "the web engine does not start")
#else
#define WEB_MOTORU_GEREKLI() QSKIP("built without Qt WebEngine")
#endif

struct Cagri
{
    QString kanal;
    QString mesaj;
    bool pencereIpliginde = false;
};

// A shown window holding one kit web view; records every callback it is asked to offer.
class Pencere
{
public:
    Pencere()
    {
        kok = std::make_unique<QWidget>();
        kok->resize(480, 360);
        gorunum = new QwWebGorunum(kok.get());
        gorunum->setGeometry(0, 0, 480, 360);
        kok->show();
        if (gorunum->denetleyici()) {
            QObject::connect(gorunum->denetleyici(), &WebViewController::pageFinished,
                             [this](const QUrl &, bool ok) { ++(ok ? yuklenen : yuklenemeyen); });
        }
    }

    WebViewController *d() const { return gorunum->denetleyici(); }

    void kanalEkle(const QString &ad)
    {
        QVERIFY(d()->addJavascriptChannel(ad, [this, ad](const QString &m) {
            cagrilar.push_back({ad, m, QThread::currentThread() == QCoreApplication::instance()->thread()});
        }));
    }

    // Loads an HTML text and waits until it has finished.
    bool yukle(const QString &html, const QUrl &taban = QUrl())
    {
        const int once = yuklenen;
        d()->loadHtmlString(html, taban);
        return QTest::qWaitFor([&] { return yuklenen > once; }, bekleme);
    }

    bool haritaYukle()
    {
        const int once = yuklenen;
        if (!gorunum->haritaSayfasiniYukle())
            return false;
        return QTest::qWaitFor([&] { return yuklenen > once; }, bekleme);
    }

    // The script's answer, waited for.
    QString calistir(const QString &betik) { return QCoro::waitFor(d()->runJavascriptReturningResult(betik)); }

    // Waits for the n-th callback (counted from 1) and answers whether it came.
    bool cagriBekle(int n) { return QTest::qWaitFor([&] { return int(cagrilar.size()) >= n; }, bekleme); }

    std::unique_ptr<QWidget> kok;
    QPointer<QwWebGorunum> gorunum;
    std::vector<Cagri> cagrilar;
    int yuklenen = 0;
    int yuklenemeyen = 0;
};

} // namespace webtest
