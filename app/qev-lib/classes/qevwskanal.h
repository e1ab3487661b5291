#pragma once
// One web-socket connection to the local device service, usable at once: frames sent
// while the handshake is still under way are queued and written, in order, as soon as
// the connection opens. What comes back arrives on the receiving stream (the signals
// below), on the UI thread.
//
// A service that does not run, a host that cannot be reached or a refused handshake
// shows only here: as `hataOldu` and `kapandi`, and the frames still queued are lost.
//
// The address carries the signed-in user's credentials: it is never logged.
#include <QAbstractSocket>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

class QWebSocket;

class QevWsKanal : public QObject
{
    Q_OBJECT
public:
    // Opens the connection at once, without waiting for the handshake.
    explicit QevWsKanal(const QUrl &adres, QObject *parent = nullptr);
    ~QevWsKanal() override;

    QWebSocket *soket() const { return m_soket.get(); }
    // The address it was opened at (it carries the user's credentials: never logged).
    const QUrl &adres() const { return m_adres; }
    QAbstractSocket::SocketState durum() const;
    bool acik() const { return durum() == QAbstractSocket::ConnectedState; }
    // The frames sent before the connection opened and not written yet.
    int bekleyenSayisi() const { return int(m_bekleyenler.size()); }
    // True once `kapat` was asked for or the connection ended.
    bool kapaniyor() const { return m_kapatIstendi || m_bitti; }

    // Sends one text frame: at once on an open connection, queued while it is opening;
    // false (and nothing sent) when the connection has ended or is being closed.
    bool gonder(const QString &text);
    // Ends the connection once the queued frames are written: at once when it is open,
    // after the handshake and the queue when it is still opening. The object deletes
    // itself when the connection has ended (hold it in a QPointer).
    void kapat();

Q_SIGNALS:
    void baglandi();
    void mesajGeldi(const QString &text);
    void hataOldu(QAbstractSocket::SocketError hata, const QString &metin);
    void kapandi();

private:
    void acildi();
    void bitti();

    QUrl m_adres;
    std::unique_ptr<QWebSocket> m_soket;
    QStringList m_bekleyenler;
    bool m_kapatIstendi = false;
    bool m_bitti = false;
};
