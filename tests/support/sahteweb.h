#pragma once
// Web views for tests of screens with a page: one that records the page it was given, the
// callbacks offered and the scripts run, and a machine without a web view.
#include "platform/webview.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <map>

class SahteHarita final : public WebViewController
{
public:
    explicit SahteHarita(QWidget *w) : m_w(w) { setParent(w); }
    QWidget *widget() override { return m_w; }
    void loadHtmlString(const QString &h, const QUrl &) override { html = h; }
    void loadRequest(const QUrl &) override {}
    QUrl currentUrl() const override { return {}; }
    void runJavascript(const QString &s) override { betikler << s; }
    QCoro::Task<QString> runJavascriptReturningResult(const QString &) override { co_return QString(); }
    bool addJavascriptChannel(const QString &ad, Callback c) override
    {
        kanallar[ad] = std::move(c);
        return true;
    }
    QString html;
    QStringList betikler;
    std::map<QString, Callback> kanallar;

private:
    QWidget *m_w;
};

struct SahteWeb final : WebView
{
    QPointer<SahteHarita> son;
    bool available() const override { return true; }
    WebViewController *create(const WebViewSettings &, QWidget *parent) override
    {
        son = new SahteHarita(new QWidget(parent));
        return son;
    }
};

struct WebYok final : WebView
{
    bool available() const override { return false; }
    WebViewController *create(const WebViewSettings &, QWidget *) override { return nullptr; }
};
