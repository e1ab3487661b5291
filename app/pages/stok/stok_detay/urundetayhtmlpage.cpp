/*
 * Fetches one card record and moves a stacked layout from a waiting text to the description. The
 * constructor builds the stack and then starts stokGetir(), which stores the record in m_kart and
 * fills whichever view is usable. The waiting text, the rich text browser and the optional web
 * view share the stack, and the switch is made only after a good reply.
 */
#include "urundetayhtmlpage.h"

#include "classes/qevalan.h"
#include "classes/qevhttp.h"
#include "platform/platform.h"
#include "platform/webview.h"
#include "ui/qwwebgorunum.h"

#include <QDebug>
#include <QLabel>
#include <QStackedLayout>
#include <QTextBrowser>

UrunDetayHtmlPage::UrunDetayHtmlPage(Json stok, QWidget *parent) : QWidget(parent), m_stok(std::move(stok))
{
    setObjectName(QStringLiteral("UrunDetayHtmlPage"));
    m_yigin = new QStackedLayout(this);
    m_bekleme = new QLabel(QStringLiteral("Sunucu bağlantısı sağlanıyor..."));
    m_bekleme->setObjectName(QStringLiteral("bekleme"));
    m_bekleme->setAlignment(Qt::AlignCenter);
    // The first widget added to a QStackedLayout becomes the current one, so the waiting text has
    // to go in before the others.
    m_yigin->addWidget(m_bekleme);
    // Without a web view the description is shown as rich text: no script runs and no
    // outside address is loaded.
    m_metin = new QTextBrowser;
    m_metin->setObjectName(QStringLiteral("aciklama"));
    // With links closed a click does not navigate, so the description cannot be replaced by
    // another page.
    m_metin->setOpenLinks(false);
    m_metin->setOpenExternalLinks(false);
    m_metin->setFrameShape(QFrame::NoFrame);
    m_yigin->addWidget(m_metin);
    if (Platform::get<WebView>().available()) {
        auto *web = new QwWebGorunum;
        // The platform may offer a web view while this widget still reports itself unusable. It is
        // then deleted before it joins the stack, and m_web stays null, which is the sign for
        // using the text browser.
        if (web->kullanilabilir()) {
            m_web = web;
            m_web->setObjectName(QStringLiteral("aciklamaWeb"));
            m_yigin->addWidget(m_web);
        } else {
            delete web;
        }
    }
    if (m_stok.is_object()) {
        // Started last, because the coroutine runs at once up to its first wait and later uses the
        // widgets made above.
        [[maybe_unused]] auto g = stokGetir();
    }
}

QString UrunDetayHtmlPage::html() const
{
    return m_kart ? QevAlan::duzMetin(QevAlan::deger(*m_kart, "EK_BILGI"), "ITEM_DESCR") : QString();
}

QCoro::Task<void> UrunDetayHtmlPage::stokGetir()
{
    // The page can be closed while the request runs. The guard is tested right after the wait,
    // before any member is used.
    QPointer<UrunDetayHtmlPage> self(this);
    Json form = Json::object();
    // The reference is sent as text, and as "-1" when the row has none that can be read.
    form["stok_id"] = std::to_string(QevAlan::tamSayiMetinDahil(m_stok, "LOGICALREF").value_or(-1));
    QevHttp http;
    const IslemSonucu sonuc = co_await http.httpPost(QStringLiteral("/Malzeme/StokGetirByID"), std::move(form));
    if (!self)
        co_return;
    if (!sonuc.basarili() || !sonuc.SonucJSON.is_object()) {
        qWarning().noquote() << "Ürün açıklaması alınamadı:" << sonuc.SonucMesaji.value_or(QString());
        co_return;
    }
    Json kart = sonuc.SonucJSON;
    // A record without the extra block gets one with an empty description, so the page turns blank
    // and does not stay on the waiting text.
    if (!QevAlan::deger(kart, "EK_BILGI").is_object())
        kart["EK_BILGI"] = Json{{"ITEM_DESCR", ""}};
    m_kart = std::move(kart);
    // m_kart must be set before this point, as html() reads from it. A web view without a
    // controller falls through to the text browser.
    if (m_web && m_web->denetleyici()) {
        m_web->denetleyici()->loadHtmlString(html());
        m_yigin->setCurrentWidget(m_web);
        co_return;
    }
    m_metin->setHtml(html());
    m_yigin->setCurrentWidget(m_metin);
}
