#pragma once
// The REST double of the tests for a benchmark, living and answering in a thread of its own,
// so that serving a big reply neither counts as the client's time nor holds up the event
// loop whose gaps are measured.
#include "benchcalistir.h"
#include "classes/qevlocalstorage.h"
#include "restdouble.h"

#include <QCoroTask>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QThread>
#include <functional>
#include <memory>

class BenchSunucu
{
public:
    // `kur` sets the double's replies, in the double's thread.
    explicit BenchSunucu(const std::function<void(RestDouble &)> &kur)
    {
        m_baglam.moveToThread(&m_is);
        m_is.start();
        QMetaObject::invokeMethod(
            &m_baglam,
            [&] {
                m_sv = std::make_unique<RestDouble>();
                kur(*m_sv);
                m_adres = m_sv->baseUrl();
            },
            Qt::BlockingQueuedConnection);
    }
    ~BenchSunucu()
    {
        QMetaObject::invokeMethod(&m_baglam, [&] { m_sv.reset(); }, Qt::BlockingQueuedConnection);
        m_is.quit();
        m_is.wait();
    }
    BenchSunucu(const BenchSunucu &) = delete;
    BenchSunucu &operator=(const BenchSunucu &) = delete;

    const QString &adres() const { return m_adres; }
    // Stores the double as the program's server, as a signed-in client has its own.
    void servisOlarakKaydet() const
    {
        QevLocalStorage depo;
        QCoro::waitFor(depo.storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(m_adres)}}));
    }
    // A floor's fetch: the form posted to the path ("/api/...") with a bare network
    // manager, the body as it came (empty when the double did not answer in 30 s).
    QByteArray hamPost(QNetworkAccessManager &nam, const QString &yol, const QByteArray &form) const
    {
        QNetworkRequest r(QUrl(m_adres + yol));
        r.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        QNetworkReply *y = nam.post(r, form);
        olayBekle([y] { return y->isFinished(); }, 30000);
        QByteArray b = y->readAll();
        y->deleteLater();
        return b;
    }
    // Runs `f` on the double in its thread and waits for it (to read what was asked).
    void icinde(const std::function<void(RestDouble &)> &f)
    {
        QMetaObject::invokeMethod(
            &m_baglam, [&] { if (m_sv) f(*m_sv); }, Qt::BlockingQueuedConnection);
    }

private:
    QThread m_is;
    QObject m_baglam;
    std::unique_ptr<RestDouble> m_sv;
    QString m_adres;
};
