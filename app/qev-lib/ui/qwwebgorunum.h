#pragma once
// The embedded web view of the screens: the platform's view, on "about:blank", filling
// the widget; where the machine has no web view, a short note stands in its place and
// the screen goes on without its page.
//
// The screen keeps `denetleyici()` as its link to the page: it offers its callbacks
// (addJavascriptChannel), loads its page and calls the page's functions through it.
#include "platform/webview.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

class QLabel;

class QwWebGorunum : public QWidget
{
    Q_OBJECT
public:
    explicit QwWebGorunum(QWidget *parent = nullptr, const WebViewSettings &ayarlar = WebViewSettings());

    // The link to the page; null where there is no web view.
    WebViewController *denetleyici() const { return m_denetleyici.data(); }
    bool kullanilabilir() const { return !m_denetleyici.isNull(); }
    // The note shown without a web view.
    QString bosMetin() const;
    void setBosMetin(const QString &metin);

    // Shows the application's map page with the installation's map tiles; false without
    // a web view or when the page cannot be read.
    bool haritaSayfasiniYukle();
    // The same for another of the application's map pages (a resource path such as
    // ":/assets/web/rota.iframe.html") that carries the same settings element.
    bool haritaSayfasiniYukle(const QString &yol);

    // The map page "assets/web/yandex_maps.html" with its settings filled in from the
    // deployment configuration (the tile address and its attribution); empty when the
    // asset cannot be read.
    static QString haritaSayfasi();
    static QString haritaSayfasi(const QString &yol);
    // Where the application's own pages find their scripts and styles.
    static QUrl uygulamaSayfalariAdresi() { return QUrl(QStringLiteral("qrc:/assets/web/")); }

private:
    QPointer<WebViewController> m_denetleyici;
    QLabel *m_not = nullptr;
};
