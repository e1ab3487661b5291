/*
 * Shows either the platform's web view or a centred grey note, never both: the constructor makes
 * one of them, and the other pointer stays null. To load a map page, its HTML is read as UTF-8,
 * its empty settings element is swapped for one holding the tile address and attribution as JSON,
 * and the finished text goes to the controller.
 */
#include "qwwebgorunum.h"

#include "classes/qevdeployment.h"
#include "classes/qevjson.h"
#include "platform/platform.h"

#include <QDebug>
#include <QFile>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QString haritaSayfasiYolu = QStringLiteral(":/assets/web/yandex_maps.html");
// Found by plain text search, so the page must carry this element character for character; one
// extra space and nothing is replaced.
const QString ayarOgesi = QStringLiteral(R"(<script id="harita-ayarlari" type="application/json">{}</script>)");
} // namespace

QwWebGorunum::QwWebGorunum(QWidget *parent, const WebViewSettings &ayarlar) : QWidget(parent)
{
    auto *duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(0, 0, 0, 0);
    WebView &web = Platform::get<WebView>();
    if (web.available())
        m_denetleyici = web.create(ayarlar, this);
    // Tests the result of create as well as availability: a null controller also ends in the note.
    if (m_denetleyici) {
        duzen->addWidget(m_denetleyici->widget());
        return;
    }
    m_not = new QLabel(QStringLiteral("Web görünümü bu bilgisayarda kullanılamıyor."), this);
    m_not->setObjectName(QStringLiteral("webGorunumuYokNotu"));
    m_not->setAlignment(Qt::AlignCenter);
    m_not->setWordWrap(true);
    m_not->setStyleSheet(QStringLiteral("color: #757575;"));
    duzen->addWidget(m_not);
}

QString QwWebGorunum::bosMetin() const { return m_not ? m_not->text() : QString(); }

void QwWebGorunum::setBosMetin(const QString &metin)
{
    if (m_not)
        m_not->setText(metin);
}

bool QwWebGorunum::haritaSayfasiniYukle() { return haritaSayfasiniYukle(haritaSayfasiYolu); }

bool QwWebGorunum::haritaSayfasiniYukle(const QString &yol)
{
    if (!m_denetleyici)
        return false;
    const QString sayfa = haritaSayfasi(yol);
    // An unreadable or empty page leaves the view's present content alone.
    if (sayfa.isEmpty())
        return false;
    // Text loaded this way has no address of its own; with this base a relative "a.js" resolves to
    // "qrc:/assets/web/a.js".
    m_denetleyici->loadHtmlString(sayfa, uygulamaSayfalariAdresi());
    return true;
}

QString QwWebGorunum::haritaSayfasi() { return haritaSayfasi(haritaSayfasiYolu); }

QString QwWebGorunum::haritaSayfasi(const QString &yol)
{
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Harita sayfası okunamadı:" << yol;
        return {};
    }
    QString sayfa = QString::fromUtf8(f.readAll());
    Json ayar = Json::object();
    ayar["karoAdresi"] = toStd(QevDeployment::metinVeyaBos(QevDeployment::HARITA_KAROLARI_ADRESI));
    ayar["karoAtfi"] = toStd(QevDeployment::metinVeyaBos(QevDeployment::HARITA_KAROLARI_ATFI));
    // Inside a script element: no "<" may stand in the text, or "</script>" would end it.
    const QString json = toQString(ayar.dump()).replace(QLatin1Char('<'), QStringLiteral("\\u003c"));
    // A "%1" inside the JSON survives, as a single arg call does not scan the text it inserts.
    const QString dolu = QStringLiteral(R"(<script id="harita-ayarlari" type="application/json">%1</script>)").arg(json);
    // Only warns: the page is still returned, unchanged, and loading it reports true.
    if (!sayfa.contains(ayarOgesi))
        qWarning().noquote() << "Harita sayfasının ayar öğesi yok:" << yol;
    return sayfa.replace(ayarOgesi, dolu);
}
