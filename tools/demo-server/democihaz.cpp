/*
 * Plays the devices of a point of sale over two local WebSocket servers. baslat opens both and
 * connects the same handler to each; the path a client connected with, not the port, decides which
 * device answers. Each known device's message ends in one line, written to the console and emitted
 * as yazildi. The receipt counter is shared by all connections and lasts as long as the object.
 */
#include "democihaz.h"

#include <QHostAddress>
#include <QPointer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <cstdio>
#include <nlohmann/json.hpp>

using DemoJson = nlohmann::ordered_json;

// Both servers are null until baslat. fNo grows by one with each sale, while zNo stays at 1.
struct DemoCihaz::Private
{
    std::unique_ptr<QWebSocketServer> servis;
    std::unique_ptr<QWebSocketServer> yazarkasa;
    int zNo = 1;
    int fNo = 0;
};

DemoCihaz::DemoCihaz(QObject *parent) : QObject(parent), d(std::make_unique<Private>()) {}
// Defined here because destroying the unique_ptr needs the complete Private.
DemoCihaz::~DemoCihaz() = default;

// Gives the port really in use, which matters when baslat was passed 0; before baslat it is 0.
quint16 DemoCihaz::servisPortu() const { return d->servis ? d->servis->serverPort() : 0; }
quint16 DemoCihaz::yazarkasaPortu() const { return d->yazarkasa ? d->yazarkasa->serverPort() : 0; }
int DemoCihaz::sonFisNo() const { return d->fNo; }

bool DemoCihaz::baslat(quint16 servisPortu, quint16 yazarkasaPortu, QString *hata)
{
    // Puts a new server in place of the one held and listens on loopback only, so other machines
    // cannot connect.
    const auto ac = [&](std::unique_ptr<QWebSocketServer> &s, quint16 port, const char *ad) {
        s = std::make_unique<QWebSocketServer>(QString::fromLatin1(ad), QWebSocketServer::NonSecureMode);
        if (s->listen(QHostAddress::LocalHost, port))
            return true;
        if (hata)
            *hata = QStringLiteral("cihaz servisi %1 portunu dinleyemedi: %2").arg(port).arg(s->errorString());
        return false;
    };
    // The register's server is tried only after the first one listens, so the reason in hata
    // belongs to the port that failed.
    if (!ac(d->servis, servisPortu, "demo-cihaz") || !ac(d->yazarkasa, yazarkasaPortu, "demo-yazarkasa"))
        return false;
    for (QWebSocketServer *s : {d->servis.get(), d->yazarkasa.get()}) {
        connect(s, &QWebSocketServer::newConnection, this, [this, s] {
            // One signal may stand for several waiting connections, so they are taken until none
            // is left.
            while (QWebSocket *ws = s->nextPendingConnection()) {
                // The socket starts as a child of its server; from here it belongs to this object
                // until it disconnects.
                ws->setParent(this);
                // Only the path is kept, since the rest of the address must not reach the console.
                const QString yol = ws->requestUrl().path();
                connect(ws, &QWebSocket::disconnected, ws, &QObject::deleteLater);
                // The handler is tied to this object and not to the socket, which may already be
                // deleted after a disconnect. The guarded pointer notices that.
                connect(ws, &QWebSocket::textMessageReceived, this, [this, ws = QPointer<QWebSocket>(ws), yol](const QString &t) {
                    if (!ws)
                        return;
                    // Broken JSON does not throw; it yields a value that is no object, and the
                    // operation becomes -1.
                    const DemoJson m = DemoJson::parse(t.toStdString(), nullptr, false);
                    const int islem = m.is_object() && m.contains("ISLEM") && m["ISLEM"].is_number_integer()
                                          ? m["ISLEM"].get<int>()
                                          : -1;
                    QString satir;
                    if (yol == QLatin1String("/yazarkasa")) {
                        if (islem == 1) {
                            ++d->fNo;
                            const DemoJson model{{"retModel", {{"ZNo", d->zNo}, {"FNo", d->fNo}}}};
                            // JsonObj carries the model as text, so the client parses twice. The
                            // first sale holds {"retModel":{"ZNo":1,"FNo":1}}.
                            const DemoJson cevap{{"Mesaj", "1"}, {"JsonObj", model.dump()}};
                            ws->sendTextMessage(QString::fromStdString(cevap.dump()));
                            satir = QStringLiteral("yazarkasa: satış fişe basıldı, Z %1 F %2").arg(d->zNo).arg(d->fNo);
                        } else {
                            satir = QStringLiteral("yazarkasa: komut %1").arg(islem);
                        }
                    } else if (yol == QLatin1String("/yazici")) {
                        ws->sendTextMessage(QStringLiteral("{\"Mesaj\":\"1\"}"));
                        satir = QStringLiteral("yazıcı: belge yazdırıldı (işlem %1)").arg(islem);
                    } else if (yol == QLatin1String("/ekran")) {
                        // TEXT is itself JSON in a string. If it is missing or unreadable, the
                        // line reports 0 rows and a total of 0.00.
                        const DemoJson toplam = m.is_object() && m.contains("TEXT") && m["TEXT"].is_string()
                                                    ? DemoJson::parse(m["TEXT"].get<std::string>(), nullptr, false)
                                                    : DemoJson();
                        const double genel = toplam.is_object() && toplam.contains("GENEL_TOPLAM") &&
                                                     toplam["GENEL_TOPLAM"].is_number()
                                                 ? toplam["GENEL_TOPLAM"].get<double>()
                                                 : 0.0;
                        const size_t satirlar = toplam.is_object() && toplam.contains("DETAYLAR") &&
                                                        toplam["DETAYLAR"].is_array()
                                                    ? toplam["DETAYLAR"].size()
                                                    : 0;
                        satir = QStringLiteral("müşteri ekranı: %1 satır, toplam %2").arg(satirlar).arg(genel, 0, 'f', 2);
                    } else {
                        // Other paths, the scale's among them, leave here: no answer, no console
                        // line and no signal.
                        return;
                    }
                    std::fprintf(stderr, "demo-cihaz: %s\n", qPrintable(satir));
                    Q_EMIT yazildi(satir);
                });
            }
        });
    }
    return true;
}
