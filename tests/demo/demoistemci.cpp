/*
 * Sends the tests' requests and turns each reply into a DemoYanit. get and post build the request
 * with istek, which adds the token, and hand the reply to bekle, which blocks the caller but keeps
 * events running. token is itself a form post, and its result is passed back into later calls.
 */
#include "demoistemci.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QTimer>
#include <QUrlQuery>

// With kullaniciId 2, "/a" becomes "/api/a?client_id=2" and "/a?x=1" becomes
// "/api/a?x=1&client_id=2".
QString DemoIstemci::apiYolu(const QString &yol) const
{
    return QStringLiteral("/api") + yol + (yol.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?"))
           + QStringLiteral("client_id=") + QString::number(kullaniciId);
}

QString DemoIstemci::apiAdresi(const QString &yol) const { return m_adres + apiYolu(yol); }

DemoYanit DemoIstemci::bekle(QNetworkReply *reply)
{
    QEventLoop loop;
    QTimer zaman;
    zaman.setSingleShot(true);
    QObject::connect(&zaman, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Caps the wait at ten seconds, so a silent server gives durum 0 instead of a hung test.
    zaman.start(10000);
    // A reply that has already finished will not emit finished again, and entering the loop would
    // then wait for the timer.
    if (!reply->isFinished())
        loop.exec();
    DemoYanit y;
    if (reply->isFinished()) {
        y.durum = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        y.ham = reply->readAll();
        // The last argument turns parse exceptions off: an HTML page gives a discarded value, with
        // its text still in ham.
        y.govde = Json::parse(y.ham.constBegin(), y.ham.constEnd(), nullptr, false);
    }
    reply->deleteLater();
    return y;
}

namespace {
QNetworkRequest istek(const QString &adres, const QString &token)
{
    QNetworkRequest r{QUrl(adres)};
    if (!token.isEmpty())
        r.setRawHeader("Authorization", "Bearer " + token.toLatin1());
    return r;
}
} // namespace

DemoYanit DemoIstemci::get(const QString &yolVeSorgu, const QString &token)
{
    return bekle(m_nam.get(istek(m_adres + yolVeSorgu, token)));
}

DemoYanit DemoIstemci::post(const QString &yolVeSorgu, const Alanlar &alanlar, const QString &token)
{
    QNetworkRequest r = istek(m_adres + yolVeSorgu, token);
    r.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded; charset=UTF-8"));
    QByteArray govde;
    for (const auto &[ad, deger] : alanlar) {
        if (!govde.isEmpty())
            govde += '&';
        // Names and values are both encoded, so a value's own separators cannot split the form:
        // "x&y" is sent as x%26y.
        govde += QUrl::toPercentEncoding(ad) + '=' + QUrl::toPercentEncoding(deger);
    }
    return bekle(m_nam.post(r, govde));
}

QString DemoIstemci::token(const QString &kullanici, const QString &sifre)
{
    const DemoYanit y = post(QStringLiteral("/token"), {{QStringLiteral("grant_type"), QStringLiteral("password")},
                                                        {QStringLiteral("username"), kullanici},
                                                        {QStringLiteral("password"), sifre}});
    // The checks run from status to key, so the lookup below is made on an object that has it.
    if (y.durum != 200 || !y.govde.is_object() || !y.govde.contains("access_token"))
        return {};
    return toQString(y.govde["access_token"].get<std::string>());
}
