#pragma once
// What the dynamic-page tests share: the screen machine of the screen tests, a web view
// that records what it is asked to show, and the envelopes of the page calls.
#include "platform/platform.h"
#include "platform/webview.h"
#include "screens/screensfixture.h"
#include "webview/webfixture.h"

#include <QLabel>
#include <QPointer>
#include <QUrlQuery>
#include <memory>

namespace dinamik {

inline QString api(const char *yol) { return QStringLiteral("/api") + QString::fromLatin1(yol); }

// A web view that shows nothing and keeps what the screen asked of it.
struct KayitliWebView final : WebView
{
    struct Denetleyici final : WebViewController
    {
        QPointer<QWidget> gorunum;
        QList<QUrl> acilan;
        QStringList kanallar;
        QWidget *widget() override { return gorunum; }
        void loadHtmlString(const QString &, const QUrl &) override {}
        void loadRequest(const QUrl &url) override { acilan << url; }
        QUrl currentUrl() const override { return acilan.isEmpty() ? QUrl() : acilan.last(); }
        void runJavascript(const QString &) override {}
        QCoro::Task<QString> runJavascriptReturningResult(const QString &) override { co_return QString(); }
        bool addJavascriptChannel(const QString &name, Callback) override
        {
            kanallar << name;
            return true;
        }
    };

    bool var = true;
    QList<WebViewSettings> ayarlar;
    QList<QPointer<Denetleyici>> denetleyiciler;

    bool available() const override { return var; }
    WebViewController *create(const WebViewSettings &s, QWidget *parent) override
    {
        if (!var)
            return nullptr;
        auto *w = new QWidget(parent);
        auto *d = new Denetleyici;
        d->setParent(w);
        d->gorunum = w;
        ayarlar << s;
        denetleyiciler << d;
        return d;
    }
    Denetleyici *son() const { return denetleyiciler.isEmpty() ? nullptr : denetleyiciler.last().data(); }
};

// Installs the recording web view for the life of the holder.
struct SahteWeb
{
    std::shared_ptr<KayitliWebView> web = std::make_shared<KayitliWebView>();
    SahteWeb() { Platform::install<WebView>(web); }
    ~SahteWeb() { Platform::install<WebView>(WebView::desktopDefault()); }
};

// The query keys of an address, in order.
inline QList<QPair<QString, QString>> sorguAnahtarlari(const QUrl &url)
{
    return QUrlQuery(url).queryItems(QUrl::FullyDecoded);
}

inline QString etiket(const QWidget *w, const char *ad)
{
    auto *l = w ? w->findChild<QLabel *>(QString::fromLatin1(ad)) : nullptr;
    return l ? l->text() : QStringLiteral("<yok>");
}

// Types at the end of a field's text.
inline void alanaYaz(QWidget *alan, const QString &metin)
{
    QWidget *e = alan->findChild<QWidget *>(QStringLiteral("editor"));
    QVERIFY(e);
    e->setFocus();
    QTest::keyClick(e, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(e, metin);
}

} // namespace dinamik
