/*
 * Shows pictures loaded by address, scaled to a width, as label widgets or as pixmaps for painted
 * rows. Both go through one shared loader, which answers from its cache or starts a request and
 * notifies those waiting when it finishes. A widget whose load fails tries its second address,
 * then the built-in fallback picture. A painted row gets the fallback at once and a callback when
 * the load ends, so that it can ask again. At load time the code also registers itself with the
 * picture service and the image viewer.
 */
#include "qwresim.h"

#include "business/bllresim.h"
#include "qwdialogs.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSet>
#include <algorithm>

// Loads each address once at a time: the pictures waiting for the same address and
// width are all served by one request. Results of loads started before the cache was
// emptied are shown but not kept.
struct QwResimYukleyici
{
    QHash<QString, QPixmap> onbellek;
    // Guarded pointers, because a widget may be deleted while its load is running.
    QHash<QString, QList<QPointer<QwResim>>> bekleyen;
    // Goes up each time the cache is emptied; a load compares it with the value at its start
    // before keeping its result.
    quint64 kusak = 0;
    QNetworkAccessManager *nam = nullptr;

    static QwResimYukleyici &o()
    {
        static QwResimYukleyici y;
        return y;
    }

    // The width is part of the key: one address at widths 64 and 128 gives "64|..." and "128|...",
    // two loads and two entries.
    static QString anahtar(const QString &adres, int genislik) { return QString::number(genislik) + QLatin1Char('|') + adres; }

    QNetworkAccessManager *ag()
    {
        if (!nam) {
            nam = new QNetworkAccessManager(QCoreApplication::instance());
            // The manager dies with the application object while this static loader lives on, so
            // the pointer is reset.
            QObject::connect(nam, &QObject::destroyed, [] { o().nam = nullptr; });
        }
        return nam;
    }

    // Needs a set address, which baslat checks. A cached picture is shown before this returns.
    // Earlier failures are not consulted here, so a new widget asks again.
    void iste(QwResim *resim)
    {
        const QString adres = *resim->m_adres;
        const int genislik = resim->m_genislik;
        const QString k = anahtar(adres, genislik);
        auto bulunan = onbellek.constFind(k);
        if (bulunan != onbellek.constEnd()) {
            resim->goster(*bulunan, false);
            return;
        }
        bekleyen[k] << QPointer<QwResim>(resim);
        yukle(k, adres, genislik);
    }

    // Starts the load of an address at a width unless it is on its way.
    void yukle(const QString &k, const QString &adres, int genislik)
    {
        if (yukleniyor.contains(k))
            return;
        yukleniyor.insert(k);
        QNetworkRequest istek{QUrl(adres)};
        istek.setTransferTimeout(30000);
        istek.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply *yanit = ag()->get(istek);
        const quint64 baslangic = kusak;
        QObject::connect(yanit, &QNetworkReply::finished, yanit, [yanit, k, genislik, baslangic] {
            yanit->deleteLater();
            auto &y = o();
            // Cleared before anyone is told, so that a repeat request made from a callback can
            // start a new load.
            y.yukleniyor.remove(k);
            QPixmap p;
            // A reply without an HTTP status, such as one for a local file, reads as 0 and is
            // judged by its error alone.
            const int durum = yanit->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (yanit->error() == QNetworkReply::NoError && (durum == 0 || (durum >= 200 && durum < 300)))
                p = QwResim::coz(yanit->readAll(), genislik);
            if (baslangic == y.kusak) {
                if (!p.isNull())
                    y.onbellek.insert(k, p);
                else
                    y.basarisiz.insert(k);
            }
            // Taken out of the hash before the loop, because yuklenemedi may start another load
            // and change the hash.
            const auto bekleyenler = y.bekleyen.take(k);
            for (const QPointer<QwResim> &r : bekleyenler) {
                if (!r)
                    continue;
                if (p.isNull())
                    r->yuklenemedi();
                else
                    r->goster(p, false);
            }
            // Callbacks run on failure too; the repainted row then finds the failure mark and
            // stays on the fallback.
            const auto haberler = y.haberler.take(k);
            for (const auto &[baglam, yuklendi] : haberler)
                if (baglam && yuklendi)
                    yuklendi();
        });
    }

    QSet<QString> yukleniyor;
    // Addresses that gave no picture: painted rows show the fallback without asking again.
    QSet<QString> basarisiz;
    QHash<QString, QList<std::pair<QPointer<QObject>, std::function<void()>>>> haberler;
};

QwResim::QwResim(std::optional<QString> adres, int genislik, QWidget *parent)
    : QwResim(std::move(adres), std::nullopt, genislik, parent)
{
}

QwResim::QwResim(std::optional<QString> adres, std::optional<QString> sunucuYedegi, int genislik, QWidget *parent)
    : QLabel(parent), m_adres(std::move(adres)), m_sunucuYedegi(std::move(sunucuYedegi)), m_genislik(genislik)
{
    setAlignment(Qt::AlignCenter);
    if (m_genislik > 0)
        setMinimumWidth(m_genislik);
    // On a cache hit or an unusable address with no second one, hazirOldu is emitted here, before
    // a caller can connect; m_hazir is already set by then.
    baslat();
}

void QwResim::baslat()
{
    if (!m_adres || m_adres->isEmpty() || !QUrl(*m_adres).isValid())
        yuklenemedi();
    else
        QwResimYukleyici::o().iste(this);
}

void QwResim::yuklenemedi()
{
    if (m_sunucuYedegi && !m_sunucuYedegi->isEmpty()) {
        // Emptying the second address as it is taken means it is tried once; another failure ends
        // at the fallback.
        m_adres = std::exchange(m_sunucuYedegi, std::nullopt);
        baslat();
        return;
    }
    goster(yedekResim(m_genislik), true);
}

void QwResim::goster(const QPixmap &resim, bool yedek)
{
    setPixmap(resim);
    m_yedek = yedek;
    m_hazir = true;
    Q_EMIT hazirOldu();
}

QPixmap QwResim::coz(const QByteArray &bytes, int genislik)
{
    QBuffer kaynak;
    kaynak.setData(bytes);
    kaynak.open(QIODevice::ReadOnly);
    QImageReader okuyucu(&kaynak);
    okuyucu.setAutoTransform(true);
    const QSize boyut = okuyucu.size();
    // Height follows the proportions: 800x600 at width 200 gives 600 * 200 / 800 = 150. The 64-bit
    // product avoids overflow, and a very flat picture keeps at least 1 pixel. With width 0 or an
    // unknown size the picture is read unscaled.
    if (genislik > 0 && boyut.isValid() && boyut.width() > 0)
        okuyucu.setScaledSize(QSize(genislik, std::max(1, int(qint64(boyut.height()) * genislik / boyut.width()))));
    const QImage resim = okuyucu.read();
    if (resim.isNull())
        return QPixmap();
    return QPixmap::fromImage(resim);
}

QPixmap QwResim::yedekResim(int genislik)
{
    // A long list shows the fallback in every row: it is decoded once per width.
    static QHash<int, QPixmap> cozulmus;
    const auto bulunan = cozulmus.constFind(genislik);
    if (bulunan != cozulmus.constEnd())
        return *bulunan;
    QFile f(yedekResimYolu());
    if (!f.open(QIODevice::ReadOnly))
        return QPixmap();
    const QPixmap p = coz(f.readAll(), genislik);
    // A failed decode is not kept, so the next call tries again.
    if (!p.isNull())
        cozulmus.insert(genislik, p);
    return p;
}

void QwResim::onbellegiBosalt()
{
    auto &y = QwResimYukleyici::o();
    y.onbellek.clear();
    y.basarisiz.clear();
    // Loads already running carry the older number, so they can't refill the emptied cache.
    ++y.kusak;
}

// Meant to be called on every paint: it doesn't wait for the network. The callback runs only while
// `baglam` is alive.
QPixmap QwResim::cizimIcin(const std::optional<QString> &adres, int genislik, QObject *baglam,
                           std::function<void()> yuklendi)
{
    if (!adres || adres->isEmpty() || !QUrl(*adres).isValid())
        return yedekResim(genislik);
    auto &y = QwResimYukleyici::o();
    const QString k = QwResimYukleyici::anahtar(*adres, genislik);
    const auto bulunan = y.onbellek.constFind(k);
    if (bulunan != y.onbellek.constEnd())
        return *bulunan;
    if (y.basarisiz.contains(k))
        return yedekResim(genislik);
    auto &liste = y.haberler[k];
    // Repeated paints during one load add a single callback per context.
    const bool var = std::any_of(liste.cbegin(), liste.cend(), [baglam](const auto &h) { return h.first == baglam; });
    if (!var)
        liste.append({QPointer<QObject>(baglam), std::move(yuklendi)});
    y.yukle(k, *adres, genislik);
    return yedekResim(genislik);
}

int QwResim::onbellekteki() { return int(QwResimYukleyici::o().onbellek.size()); }

namespace {

class QwResimFabrikasi final : public BllResim::ResimFabrikasi
{
public:
    QObject *bilesen(std::optional<QString> adres, int genislik) override { return new QwResim(std::move(adres), genislik); }
    QObject *bilesen(std::optional<QString> adres, std::optional<QString> yedekAdres, int genislik) override
    {
        return new QwResim(std::move(adres), std::move(yedekAdres), genislik);
    }
    void onbellegiBosalt() override { QwResim::onbellegiBosalt(); }
};

// Runs when the library is loaded, possibly before the application object exists, so it only
// registers and loads nothing.
void kaydet()
{
    BllResim::setFabrika(std::make_shared<QwResimFabrikasi>());
    // The image viewer shows the pictures that the picture service builds.
    QwDialogs::setResimKurucu([](int kaynakRef, int resimTuru, int genislik, const QString &ad) -> QWidget * {
        return qobject_cast<QWidget *>(BllResim::resimGetirWidget(Json(kaynakRef), resimTuru, genislik, ad));
    });
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(kaydet)
