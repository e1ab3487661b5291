#pragma once
// A plain HTTP client for the demo server's tests: form posts and gets over real HTTP on
// loopback, addressed as the application addresses the maker's server, each waited for
// on a local event loop (the server runs on the same thread).
#include "classes/qevjson.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QPair>
#include <QString>

struct DemoYanit
{
    int durum = 0;          // HTTP status; 0 when no reply came
    QByteArray ham;         // the body as sent
    Json govde;             // the body as JSON (discarded when it is not JSON)
    const Json &alan(const char *ad) const
    {
        static const Json bos;
        return govde.is_object() && govde.contains(ad) ? govde[ad] : bos;
    }
    const Json &veri() const { return alan("SonucJSON"); }
    int sonuc() const { return alan("Sonuc").is_number_integer() ? alan("Sonuc").get<int>() : -1; }
    QString mesaj() const { return alan("SonucMesaji").is_string() ? toQString(alan("SonucMesaji").get<std::string>()) : QString(); }
};

class DemoIstemci
{
public:
    using Alanlar = QList<QPair<QString, QString>>;

    explicit DemoIstemci(QString adres) : m_adres(std::move(adres)) {}

    // "<adres>/api<yol>?client_id=<id>"; `yol` may carry a query of its own.
    QString apiAdresi(const QString &yol) const;
    DemoYanit get(const QString &yolVeSorgu, const QString &token = {}); // the address as given after the base
    DemoYanit post(const QString &yolVeSorgu, const Alanlar &alanlar, const QString &token = {});
    DemoYanit apiGet(const QString &yol, const QString &token = {}) { return get(apiYolu(yol), token); }
    DemoYanit apiPost(const QString &yol, const Alanlar &alanlar, const QString &token = {})
    {
        return post(apiYolu(yol), alanlar, token);
    }
    // A token by the password grant; empty when refused.
    QString token(const QString &kullanici, const QString &sifre);

    int kullaniciId = -1; // the client id of the addresses

private:
    QString apiYolu(const QString &yol) const;
    DemoYanit bekle(class QNetworkReply *reply);
    QString m_adres;
    QNetworkAccessManager m_nam;
};
