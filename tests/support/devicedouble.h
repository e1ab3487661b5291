#pragma once
// A stand-in for the local device service (customer display, scale, printer, cash
// register, cylinder label printer): a plain web-socket server on loopback.
//
// It records the path and query of each connection's handshake and every text frame
// received, in order, with the path of its connection. Per path it can greet each new
// connection with texts and answer each received frame with the next entry of a queue
// (an entry is zero or more texts), falling back to a default answer when the queue is
// empty. A test can also send a frame to a connection or close it whenever it wants.
//
// Tests run it on a port the system gives and point the program's channels at it
// (cihazkanallari.h), never on the application's own ports (3010, 3001, 3420).
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWebSocketProtocol>
#include <chrono>
#include <memory>
#include <qcorotask.h>

struct DeviceConnection
{
    int id = 0;         // serial number, from 1
    QString path;       // handshake path as sent, e.g. "/ekran"
    QString query;      // handshake query as sent, without '?', e.g. "kb=eyJJRCI6..."
    QUrl url;           // the whole request address
    bool open = true;
};

struct DeviceFrame
{
    int connection = 0;
    QString path;       // the path of the connection the frame came on
    QString query;
    QString text;
};

class DeviceDouble : public QObject
{
    Q_OBJECT
public:
    // Port 0 picks a free port.
    explicit DeviceDouble(quint16 port = 0, QObject *parent = nullptr);
    ~DeviceDouble() override;

    bool isListening() const;
    QString errorString() const;
    quint16 port() const;
    QString baseUrl() const;                        // "ws://127.0.0.1:<port>"
    QUrl url(const QString &pathAndQuery) const;    // baseUrl() followed by the text as given

    void setOnConnect(const QString &path, const QStringList &texts);
    void enqueueAnswer(const QString &path, const QStringList &texts);
    void setDefaultAnswer(const QString &path, const QStringList &texts);
    int queuedAnswers(const QString &path) const;

    const QList<DeviceConnection> &connections() const;
    DeviceConnection connection(int id) const;      // an empty record when unknown
    QList<DeviceConnection> connectionsTo(const QString &path) const;
    int openConnectionCount() const;
    const QList<DeviceFrame> &frames() const;
    QList<DeviceFrame> framesOn(const QString &path) const;
    QStringList texts() const;                      // the received texts alone, in order

    bool send(int connection, const QString &text);
    int sendToPath(const QString &path, const QString &text); // to every open connection of the path
    void closeConnection(int connection,
                         QWebSocketProtocol::CloseCode code = QWebSocketProtocol::CloseCodeNormal,
                         const QString &reason = {});
    void closeAll();

    // Run the event loop until so many connections / frames are recorded or the time is up.
    bool waitForConnections(int count, int timeoutMs = 5000);
    bool waitForFrames(int count, int timeoutMs = 5000);
    QCoro::Task<bool> connectionsArrived(int count,
                                         std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
    QCoro::Task<bool> framesArrived(int count,
                                    std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

    void clear(); // forgets records and scripts; open connections stay open

Q_SIGNALS:
    void clientConnected(int connection);
    void frameReceived(int index);
    void clientDisconnected(int connection);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
