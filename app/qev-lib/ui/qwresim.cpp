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

// Loads each address once at a time: the pictures waiting for the same address and
// width are all served by one request. Results of loads started before the cache was
// emptied are shown but not kept.
struct QwResimYukleyici
{
    QHash<QString, QPixmap> onbellek;
    QHash<QString, QList<QPointer<QwResim>>> bekleyen;
    quint64 kusak = 0;
    QNetworkAccessManager *nam = nullptr;

    static QwResimYukleyici &o()
    {
        static QwResimYukleyici y;
        return y;
    }

    static QString anahtar(const QString &adres, int genislik) { return QString::number(genislik) + QLatin1Char('|') + adres; }

    QNetworkAccessManager *ag()
    {
        if (!nam) {
            nam = new QNetworkAccessManager(QCoreApplication::instance());
            QObject::connect(nam, &QObject::destroyed, [] { o().nam = nullptr; });
        }
        return nam;
    }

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
        auto &liste = bekleyen[k];
        liste << QPointer<QwResim>(resim);
        if (liste.size() > 1)
            return;
        QNetworkRequest istek{QUrl(adres)};
        istek.setTransferTimeout(30000);
        istek.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply *yanit = ag()->get(istek);
        const quint64 baslangic = kusak;
        QObject::connect(yanit, &QNetworkReply::finished, yanit, [yanit, k, genislik, baslangic] {
            yanit->deleteLater();
            auto &y = o();
            QPixmap p;
            const int durum = yanit->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (yanit->error() == QNetworkReply::NoError && (durum == 0 || (durum >= 200 && durum < 300)))
                p = QwResim::coz(yanit->readAll(), genislik);
            if (!p.isNull() && baslangic == y.kusak)
                y.onbellek.insert(k, p);
            const auto bekleyenler = y.bekleyen.take(k);
            for (const QPointer<QwResim> &r : bekleyenler) {
                if (!r)
                    continue;
                if (p.isNull())
                    r->goster(QwResim::yedekResim(genislik), true);
                else
                    r->goster(p, false);
            }
        });
    }
};

QwResim::QwResim(std::optional<QString> adres, int genislik, QWidget *parent)
    : QLabel(parent), m_adres(std::move(adres)), m_genislik(genislik)
{
    setAlignment(Qt::AlignCenter);
    if (m_genislik > 0)
        setMinimumWidth(m_genislik);
    if (!m_adres || m_adres->isEmpty() || !QUrl(*m_adres).isValid())
        goster(yedekResim(m_genislik), true);
    else
        QwResimYukleyici::o().iste(this);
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
    if (!p.isNull())
        cozulmus.insert(genislik, p);
    return p;
}

void QwResim::onbellegiBosalt()
{
    auto &y = QwResimYukleyici::o();
    y.onbellek.clear();
    ++y.kusak;
}

int QwResim::onbellekteki() { return int(QwResimYukleyici::o().onbellek.size()); }

namespace {

class QwResimFabrikasi final : public BllResim::ResimFabrikasi
{
public:
    QObject *bilesen(std::optional<QString> adres, int genislik) override { return new QwResim(std::move(adres), genislik); }
    void onbellegiBosalt() override { QwResim::onbellegiBosalt(); }
};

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
