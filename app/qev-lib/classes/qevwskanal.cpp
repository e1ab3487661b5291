#include "qevwskanal.h"

#include <QWebSocket>
#include <utility>

QevWsKanal::QevWsKanal(const QUrl &adres, QObject *parent)
    : QObject(parent), m_adres(adres), m_soket(std::make_unique<QWebSocket>())
{
    QWebSocket *s = m_soket.get();
    connect(s, &QWebSocket::connected, this, &QevWsKanal::acildi);
    connect(s, &QWebSocket::textMessageReceived, this, &QevWsKanal::mesajGeldi);
    connect(s, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this](QAbstractSocket::SocketError e) { Q_EMIT hataOldu(e, m_soket->errorString()); });
    // A refused or failed opening ends in the unconnected state without a `disconnected`.
    connect(s, &QWebSocket::stateChanged, this, [this](QAbstractSocket::SocketState st) {
        if (st == QAbstractSocket::UnconnectedState)
            bitti();
    });
    s->open(adres);
    if (s->state() == QAbstractSocket::UnconnectedState) {
        // Refused before any caller could listen (an address the socket cannot use): tell
        // the stream on the next turn of the event loop.
        m_bitti = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                Q_EMIT hataOldu(m_soket->error(), m_soket->errorString());
                Q_EMIT kapandi();
                if (m_kapatIstendi)
                    deleteLater();
            },
            Qt::QueuedConnection);
    }
}

QevWsKanal::~QevWsKanal()
{
    if (m_soket) {
        m_soket->disconnect(this);
        m_soket->abort();
    }
}

QAbstractSocket::SocketState QevWsKanal::durum() const { return m_soket->state(); }

bool QevWsKanal::gonder(const QString &text)
{
    if (kapaniyor())
        return false;
    if (acik())
        return m_soket->sendTextMessage(text) >= 0;
    m_bekleyenler << text;
    return true;
}

void QevWsKanal::acildi()
{
    const QStringList frames = std::exchange(m_bekleyenler, {});
    for (const QString &f : frames)
        m_soket->sendTextMessage(f);
    Q_EMIT baglandi();
    if (m_kapatIstendi)
        m_soket->close(); // the frames above are written before the socket closes
}

void QevWsKanal::kapat()
{
    if (m_kapatIstendi)
        return;
    m_kapatIstendi = true;
    if (m_bitti) {
        deleteLater();
        return;
    }
    if (durum() == QAbstractSocket::ConnectedState)
        m_soket->close();
    else if (durum() == QAbstractSocket::UnconnectedState)
        bitti();
    // still opening: acildi() writes the queue and closes; a failure ends it in bitti()
}

void QevWsKanal::bitti()
{
    if (m_bitti)
        return;
    m_bitti = true;
    m_bekleyenler.clear();
    Q_EMIT kapandi();
    if (m_kapatIstendi)
        deleteLater();
}
