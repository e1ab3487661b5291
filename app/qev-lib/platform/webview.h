#pragma once
// The embedded web view with its script bridge: map pages, HTML item descriptions and the
// server's dynamic pages.
//
// `WebView` makes views. Each view is driven through its `WebViewController`, the link
// through which the application loads a page, calls the page's functions and hears the
// page's named callbacks. A new view shows "about:blank".
//
// Where no web engine can start (a build without one, no widget application, or a
// start the engine would refuse), `available` answers false and `create` answers null:
// the screen shows its own empty state instead.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <qcorotask.h>

class QWidget;

struct WebViewSettings
{
    bool javascriptEnabled = true;
    // Sound and video start only after a click or a key of the user on the page.
    bool mediaPlaybackRequiresUserGesture = true;
};

class WebViewController : public QObject
{
    Q_OBJECT
public:
    // What a named callback receives: the text the page handed over ("" when none).
    using Callback = std::function<void(const QString &message)>;

    // The view itself, to be laid out by the screen. The view owns this controller: both
    // go when the view's parent goes, so a screen keeps the controller in a QPointer.
    virtual QWidget *widget() = 0;

    // Shows an HTML text; relative addresses in it (scripts, styles, pictures) are read
    // from `baseUrl` (for the application's own pages "qrc:/assets/web/").
    virtual void loadHtmlString(const QString &html, const QUrl &baseUrl = QUrl()) = 0;
    // Opens an address as it is, with no header of the application's REST calls.
    virtual void loadRequest(const QUrl &url) = 0;
    virtual QUrl currentUrl() const = 0;

    // Runs a script in the page and does not wait for it.
    virtual void runJavascript(const QString &script) = 0;
    // Runs a script and answers the text of its result: a string as it is, a number or
    // a flag as its text, anything else or a script error as "".
    virtual QCoro::Task<QString> runJavascriptReturningResult(const QString &script) = 0;

    // Offers the page a callback under a name: the page calls `name.postMessage(text)`
    // (or `name.postMessage()`), and `callback` runs on the window's thread, after the
    // page's script has returned. Pages loaded afterwards see it. A name must be a
    // script identifier; false (and nothing offered) otherwise. A name added again gets
    // the new callback.
    virtual bool addJavascriptChannel(const QString &name, Callback callback) = 0;

    // Calls a page function: `name('arg1','arg2')`, each argument a single-quoted script
    // text (see scriptCall). The call does not wait.
    void callFunction(const QString &name, const QStringList &arguments);

    // The script text of a page-function call. Each argument is written between single
    // quotes with every character that could end or break the quoted text escaped, so the
    // page receives exactly the text given. An empty name gives an empty script.
    static QString scriptCall(const QString &name, const QStringList &arguments);
    // `text` as a single-quoted script string literal.
    static QString singleQuoted(const QString &text);
    // True for a script identifier (letters, digits, "_" and "$", not starting with a digit).
    static bool isScriptIdentifier(const QString &name);

Q_SIGNALS:
    void pageStarted(const QUrl &url);
    // A page finished loading (ok false when it could not be loaded).
    void pageFinished(const QUrl &url, bool ok);
};

class WebView
{
public:
    virtual ~WebView() = default;
    virtual bool available() const = 0;
    // A new view on "about:blank" under `parent`; null when not available.
    virtual WebViewController *create(const WebViewSettings &settings, QWidget *parent) = 0;
    static std::shared_ptr<WebView> desktopDefault();
};
