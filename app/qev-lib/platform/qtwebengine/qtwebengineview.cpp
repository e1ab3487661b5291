/*
 * Shows web pages in a Qt WebEngine view and carries calls both ways between page and application.
 * `create` builds view, page and controller in that order; the controller then hangs the channel
 * and an injected script on the page. A page's `postMessage` travels through that script and the
 * channel to the bridge object, which runs the callback stored under the name. In the other
 * direction, scripts run in the page, and a wanted result comes back through a short-lived waiter
 * object with a time limit. The view owns the controller, and the controller owns the bridge.
 */
#include "qtwebengineview.h"

#include "platform/webview.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <qcorosignal.h>

#include <chrono>
#include <map>
#include <unistd.h>

namespace {

// Both sides must agree on this name: the bridge is registered under it, and the injected script
// reads it as a property of `kanal.objects`, so it has to be a script identifier.
const QString kopruAdi = QStringLiteral("qevKopru");
const QString kopruBetigiAdi = QStringLiteral("qev-kopru");
constexpr auto sonucSuresi = std::chrono::seconds(30);

// Qt WebChannel's page side, as Qt ships it in its resources.
const QString &webChannelBetigi()
{
    // Read once per process. If the resource does not open, the text is empty, and the injected
    // script then stops after defining the callback objects.
    static const QString metin = [] {
        QFile f(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }();
    return metin;
}

// Runs in every page before the page's own scripts: one object per callback name whose
// `postMessage` hands the text to the application. Messages sent before the channel is
// up wait for it, so a page may call back from its very first script.
QString kanalBetigi(const QStringList &adlar)
{
    QStringList tirnakli;
    for (const QString &ad : adlar)
        tirnakli << QLatin1Char('"') + ad + QLatin1Char('"'); // identifiers only
    // `arg` binds to the literal alone, so percent signs in Qt's own script stay untouched. For
    // the names a and b, `%1` becomes "a","b".
    return webChannelBetigi() + QStringLiteral(R"(
(function () {
  var adlar = [%1];
  var kopru = null, bekleyen = [];
  function gonder(ad, mesaj) {
    var metin = (mesaj === undefined || mesaj === null) ? '' : String(mesaj);
    if (kopru) kopru.postMessage(ad, metin); else bekleyen.push([ad, metin]);
  }
  adlar.forEach(function (ad) {
    Object.defineProperty(window, ad, {
      value: Object.freeze({ postMessage: function (m) { gonder(ad, m); } }),
      writable: false, configurable: false
    });
  });
  if (typeof QWebChannel === 'undefined' || typeof qt === 'undefined' || !qt.webChannelTransport) return;
  new QWebChannel(qt.webChannelTransport, function (kanal) {
    kopru = kanal.objects.%2;
    var b = bekleyen; bekleyen = [];
    b.forEach(function (m) { kopru.postMessage(m[0], m[1]); });
  });
})();
)")
                                     .arg(tirnakli.join(QLatin1Char(',')), kopruAdi);
}

// Null, lists and objects fall to the default and give "", which is also what a timed-out wait
// answers.
QString sonucMetni(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return v.toString();
    default:
        return {};
    }
}

// What the page's callbacks reach through the channel.
class Kopru final : public QObject
{
    Q_OBJECT
public:
    // Filled by `addJavascriptChannel` and read when a message arrives; a message under an
    // unlisted name is dropped.
    std::map<QString, WebViewController::Callback> kanallar;

public Q_SLOTS:
    void postMessage(const QString &kanal, const QString &mesaj)
    {
        // Later, from the event loop: a callback may close its screen and the view with it,
        // which must not happen inside the engine's delivery of the message.
        QPointer<Kopru> ben(this);
        // The name and text are captured by value, because the references end with this call while
        // the lambda runs later.
        QMetaObject::invokeMethod(
            this,
            [ben, kanal, mesaj] {
                if (!ben)
                    return;
                auto it = ben->kanallar.find(kanal);
                if (it == ben->kanallar.end())
                    return;
                // A copy, since the callback may replace its own entry or bring down the bridge
                // that holds the map.
                const WebViewController::Callback geriCagri = it->second;
                geriCagri(mesaj);
            },
            Qt::QueuedConnection);
    }
};

// Carries one script result from the engine's callback to the waiting coroutine. It is a child of
// the controller, and both sides hold it by QPointer, so a result arriving after its end is simply
// dropped.
class SonucBekleyici final : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void geldi(const QString &metin);
};

QCoro::Task<QString> sonucuBekle(QPointer<SonucBekleyici> bekleyici)
{
    if (!bekleyici)
        co_return QString();
    SonucBekleyici *b = bekleyici.data();
    const std::optional<QString> sonuc = co_await qCoro(b, &SonucBekleyici::geldi, sonucSuresi);
    // The view may have closed during the wait and taken the waiter along, so the pointer is
    // checked again. Without a result in 30 seconds, `sonuc` is empty and the answer is "".
    if (bekleyici)
        bekleyici->deleteLater();
    co_return sonuc.value_or(QString());
}

class QtWebEngineDenetleyici final : public WebViewController
{
    Q_OBJECT
public:
    explicit QtWebEngineDenetleyici(QWebEngineView *view) : m_view(view)
    {
        setParent(view);
        m_kopru = new Kopru;
        m_kopru->setParent(this);
        // The channel goes with the page, after it.
        auto *kanal = new QWebChannel(view->page());
        kanal->registerObject(kopruAdi, m_kopru);
        view->page()->setWebChannel(kanal);
        // Installed even with no names yet; each later `addJavascriptChannel` replaces it.
        kopruBetiginiKur();
        connect(view, &QWebEngineView::loadStarted, this, [this] { Q_EMIT pageStarted(m_view->url()); });
        connect(view, &QWebEngineView::loadFinished, this, [this](bool ok) { Q_EMIT pageFinished(m_view->url(), ok); });
    }

    QWidget *widget() override { return m_view; }

    void loadHtmlString(const QString &html, const QUrl &baseUrl) override { m_view->setHtml(html, baseUrl); }
    void loadRequest(const QUrl &url) override { m_view->setUrl(url); }
    QUrl currentUrl() const override { return m_view->url(); }

    void runJavascript(const QString &script) override { m_view->page()->runJavaScript(script); }

    QCoro::Task<QString> runJavascriptReturningResult(const QString &script) override
    {
        QPointer<SonucBekleyici> bekleyici(new SonucBekleyici(this));
        m_view->page()->runJavaScript(script, [bekleyici](const QVariant &v) {
            if (bekleyici)
                Q_EMIT bekleyici->geldi(sonucMetni(v));
        });
        // A QCoro task starts running when it is called, so the waiter is already listening when
        // the engine delivers the result from the event loop.
        return sonucuBekle(bekleyici);
    }

    bool addJavascriptChannel(const QString &name, Callback callback) override
    {
        // The name is later written between quotes without escaping, so only an identifier may
        // pass; the bridge's own name is reserved.
        if (!isScriptIdentifier(name) || name == kopruAdi)
            return false;
        m_kopru->kanallar[name] = std::move(callback);
        kopruBetiginiKur();
        return true;
    }

private:
    // Swaps the injected script for one that lists all current names. Two copies on one page would
    // clash, because the first defines its objects as not configurable. A page already loaded
    // keeps the script it started with.
    void kopruBetiginiKur()
    {
        QWebEngineScriptCollection &betikler = m_view->page()->scripts();
        for (const QWebEngineScript &eski : betikler.find(kopruBetigiAdi))
            betikler.remove(eski);
        QStringList adlar;
        for (const auto &k : m_kopru->kanallar)
            adlar << k.first;
        QWebEngineScript betik;
        betik.setName(kopruBetigiAdi);
        betik.setInjectionPoint(QWebEngineScript::DocumentCreation);
        // The page's own scripts run in this world; in an isolated one they would not see the
        // callback objects.
        betik.setWorldId(QWebEngineScript::MainWorld);
        betik.setRunsOnSubFrames(false);
        betik.setSourceCode(kanalBetigi(adlar));
        betikler.insert(betik);
    }

    QWebEngineView *m_view;
    Kopru *m_kopru = nullptr;
};

// Chromium ends the whole process when it is started as root with its sandbox on; such
// a start is refused here, so the screens show their empty state instead.
bool kumHavuzuKapali()
{
    // Being set is enough, whatever the value. In the two checks below, the flag must stand as a
    // whole word.
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return true;
    const QString noSandbox = QStringLiteral("--no-sandbox");
    if (QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")).split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(noSandbox))
        return true;
    return QCoreApplication::arguments().contains(noSandbox);
}

class QtWebEngineWebView final : public WebView
{
public:
    bool available() const override
    {
        // A web view is a widget, so a plain core or GUI application cannot host one. This check
        // also ensures that an application exists before its arguments are read.
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return false;
        if (::geteuid() == 0 && !kumHavuzuKapali()) {
            // Screens may ask repeatedly and `create` asks again, so the warning is written once
            // per process.
            static bool uyarildi = false;
            if (!uyarildi) {
                uyarildi = true;
                qWarning("Web görünümü açılmadı: tarayıcı motoru yönetici (root) hesabında korumalı alanı açıkken çalışmaz.");
            }
            return false;
        }
        return true;
    }

    WebViewController *create(const WebViewSettings &settings, QWidget *parent) override
    {
        if (!available())
            return nullptr;
        auto *view = new QWebEngineView(parent);
        auto *page = new QWebEnginePage(view);
        // The page must be in place before the controller is made, as its constructor ties the
        // channel and script to `view->page()`; a page set afterwards would have neither.
        view->setPage(page);
        QWebEngineSettings *ayar = page->settings();
        ayar->setAttribute(QWebEngineSettings::JavascriptEnabled, settings.javascriptEnabled);
        ayar->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, settings.mediaPlaybackRequiresUserGesture);
        auto *denetleyici = new QtWebEngineDenetleyici(view);
        view->setUrl(QUrl(QStringLiteral("about:blank")));
        return denetleyici;
    }
};

} // namespace

std::shared_ptr<WebView> qtWebEngineWebView() { return std::make_shared<QtWebEngineWebView>(); }

#include "qtwebengineview.moc"
