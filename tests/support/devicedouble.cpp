/*
 * Plays the web-socket server a test talks to, driven by the event loop of the thread it lives in.
 * A new connection goes through accept(), its texts through received() and its end through
 * closed(); each updates the shared records first and then emits a signal, which the blocking
 * waits use to look again. Scripts are looked up by handshake path at the moment they are needed,
 * so they must be set before the connection or frame they are meant for. Nothing arrives unless
 * the loop runs, hence the wait methods.
 */
#include "devicedouble.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QPointer>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <deque>
#include <functional>
#include <map>
#include <qcorotimer.h>

// The coroutine waits look at the records every few milliseconds instead of awaiting the
// signal: an awaited signal that fires twice in a row (two requests on one turn of the
// event loop) calls into an awaiter that is already gone.
static constexpr std::chrono::milliseconds kCihazBeklemesi(5);

// Two sets of state with different lifetimes: `sockets` and `live` follow the open connections and
// survive clear(), while `connections` and `frames` are the history that clear() empties. A frame
// on a connection older than the last clear() therefore still finds its path.
struct DeviceDouble::Private
{
    DeviceDouble *q = nullptr;
    QWebSocketServer server{QStringLiteral("device-double"), QWebSocketServer::NonSecureMode};
    // Not reset by clear(), so an id is not given twice within one double.
    int nextConnection = 1;
    std::map<int, QPointer<QWebSocket>> sockets;   // the open ones
    std::map<int, DeviceConnection> live;          // handshakes of the open ones
    QList<DeviceConnection> connections;           // every one recorded, in order
    QList<DeviceFrame> frames;
    std::map<QString, QStringList> greetings;
    // One deque entry answers one frame. With {"a"} and {} queued and {"z"} as default, three
    // frames get "a", nothing and "z": an empty entry is used up and does not fall back.
    std::map<QString, std::deque<QStringList>> answers;
    std::map<QString, QStringList> defaults;

    void accept();
    void received(int id, const QString &text);
    void closed(int id);
    DeviceConnection *record(int id);
    bool waitFor(const std::function<bool()> &done, int timeoutMs);
};

// The pointer leads into the list, so use it at once, before anything is appended or cleared. Null
// when clear() has dropped the record.
DeviceConnection *DeviceDouble::Private::record(int id)
{
    for (auto &c : connections)
        if (c.id == id)
            return &c;
    return nullptr;
}

void DeviceDouble::Private::accept()
{
    // Takes all that are pending, as several handshakes may be waiting by the time the signal is
    // handled.
    while (QWebSocket *socket = server.nextPendingConnection()) {
        // The server hands its sockets over without a parent; as its children they go
        // with the double (the destructor closes them).
        socket->setParent(&server);
        DeviceConnection c;
        c.id = nextConnection++;
        c.url = socket->requestUrl();
        // Kept percent-encoded, so script paths must be given in that form and without the query
        // to match.
        c.path = c.url.path(QUrl::FullyEncoded);
        c.query = c.url.query(QUrl::FullyEncoded);
        connections.append(c);
        live[c.id] = c;
        sockets[c.id] = socket;
        const int id = c.id;
        QObject::connect(socket, &QWebSocket::textMessageReceived, socket,
                         [this, id](const QString &text) { received(id, text); });
        QObject::connect(socket, &QWebSocket::disconnected, socket, [this, id] { closed(id); });
        // Emitted once the records are complete but before the greeting is looked up, so a
        // directly connected slot can still set the greeting for this very connection.
        Q_EMIT q->clientConnected(id);
        if (auto it = greetings.find(c.path); it != greetings.end())
            for (const QString &text : it->second)
                socket->sendTextMessage(text);
    }
}

void DeviceDouble::Private::received(int id, const QString &text)
{
    const auto c = live.find(id);
    const QString path = c != live.end() ? c->second.path : QString();
    // Recorded before answering, so the frame is in the history whether or not a script exists for
    // its path.
    frames.append({id, path, c != live.end() ? c->second.query : QString(), text});
    const int index = frames.size() - 1;

    QStringList reply;
    if (auto queued = answers.find(path); queued != answers.end() && !queued->second.empty()) {
        reply = queued->second.front();
        queued->second.pop_front();
    } else if (auto fallback = defaults.find(path); fallback != defaults.end()) {
        reply = fallback->second;
    }
    if (auto it = sockets.find(id); it != sockets.end() && it->second)
        for (const QString &answer : reply)
            it->second->sendTextMessage(answer);
    // Comes after the answers were handed to the socket; the index is the frame's place in
    // frames() until the next clear().
    Q_EMIT q->frameReceived(index);
}

void DeviceDouble::Private::closed(int id)
{
    auto it = sockets.find(id);
    if (it == sockets.end())
        return;
    // Deleted later, not here, because this runs inside a signal of that same socket.
    if (it->second)
        it->second->deleteLater();
    sockets.erase(it);
    live.erase(id);
    if (DeviceConnection *c = record(id))
        c->open = false;
    Q_EMIT q->clientDisconnected(id);
}

bool DeviceDouble::Private::waitFor(const std::function<bool()> &done, int timeoutMs)
{
    // What is waited for may already have happened, and then no further signal would come to end
    // the loop.
    if (done())
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    auto check = [&] {
        if (done())
            loop.quit();
    };
    // The loop is the context object, so these connections end with it and `check` is not called
    // after its captured locals are gone.
    QObject::connect(q, &DeviceDouble::clientConnected, &loop, check);
    QObject::connect(q, &DeviceDouble::frameReceived, &loop, check);
    QObject::connect(q, &DeviceDouble::clientDisconnected, &loop, check);
    timer.start(timeoutMs);
    loop.exec();
    // Asked afresh, since the loop ends the same way on success and on timeout.
    return done();
}

// ---------------------------------------------------------------------------------------

DeviceDouble::DeviceDouble(quint16 port, QObject *parent) : QObject(parent), d(std::make_unique<Private>())
{
    d->q = this;
    QObject::connect(&d->server, &QWebSocketServer::newConnection, this, [this] { d->accept(); });
    // A port that cannot be bound does not throw; isListening() and errorString() tell.
    d->server.listen(QHostAddress::LocalHost, port);
}

DeviceDouble::~DeviceDouble()
{
    d->server.close();
    // Sockets are children of the server; none may call back into the state going away.
    const auto sockets = d->server.findChildren<QWebSocket *>();
    for (QWebSocket *socket : sockets) {
        // Must precede abort(), which can emit disconnected and so lead into closed() during
        // destruction.
        socket->disconnect();
        socket->abort();
        delete socket;
    }
    d->sockets.clear();
}

bool DeviceDouble::isListening() const { return d->server.isListening(); }
QString DeviceDouble::errorString() const { return d->server.errorString(); }
quint16 DeviceDouble::port() const { return d->server.serverPort(); }
QString DeviceDouble::baseUrl() const { return QStringLiteral("ws://127.0.0.1:%1").arg(port()); }
QUrl DeviceDouble::url(const QString &pathAndQuery) const { return QUrl(baseUrl() + pathAndQuery); }

void DeviceDouble::setOnConnect(const QString &path, const QStringList &texts) { d->greetings[path] = texts; }
void DeviceDouble::enqueueAnswer(const QString &path, const QStringList &texts) { d->answers[path].push_back(texts); }
void DeviceDouble::setDefaultAnswer(const QString &path, const QStringList &texts) { d->defaults[path] = texts; }

int DeviceDouble::queuedAnswers(const QString &path) const
{
    auto it = d->answers.find(path);
    return it == d->answers.end() ? 0 : int(it->second.size());
}

const QList<DeviceConnection> &DeviceDouble::connections() const { return d->connections; }

DeviceConnection DeviceDouble::connection(int id) const
{
    // The history comes first because it also knows closed connections; `live` helps only for open
    // ones whose record was cleared. Id 0 marks unknown, as real ids start at 1.
    if (const DeviceConnection *c = d->record(id))
        return *c;
    if (auto it = d->live.find(id); it != d->live.end())
        return it->second;
    return DeviceConnection{0, {}, {}, {}, false};
}

QList<DeviceConnection> DeviceDouble::connectionsTo(const QString &path) const
{
    QList<DeviceConnection> found;
    for (const auto &c : d->connections)
        if (c.path == path)
            found << c;
    return found;
}

int DeviceDouble::openConnectionCount() const { return int(d->sockets.size()); }
const QList<DeviceFrame> &DeviceDouble::frames() const { return d->frames; }

QList<DeviceFrame> DeviceDouble::framesOn(const QString &path) const
{
    QList<DeviceFrame> found;
    for (const auto &f : d->frames)
        if (f.path == path)
            found << f;
    return found;
}

QStringList DeviceDouble::texts() const
{
    QStringList all;
    for (const auto &f : d->frames)
        all << f.text;
    return all;
}

bool DeviceDouble::send(int connection, const QString &text)
{
    auto it = d->sockets.find(connection);
    if (it == d->sockets.end() || !it->second)
        return false;
    it->second->sendTextMessage(text);
    return true;
}

int DeviceDouble::sendToPath(const QString &path, const QString &text)
{
    int sent = 0;
    for (const auto &[id, c] : d->live)
        if (c.path == path && send(id, text))
            ++sent;
    return sent;
}

void DeviceDouble::closeConnection(int connection, QWebSocketProtocol::CloseCode code, const QString &reason)
{
    // Only starts the closing: the connection counts as open until its socket reports disconnected
    // and closed() runs.
    auto it = d->sockets.find(connection);
    if (it != d->sockets.end() && it->second)
        it->second->close(code, reason);
}

void DeviceDouble::closeAll()
{
    // Iterates over a copy, since a close may lead to closed(), which erases from the map.
    const auto sockets = d->sockets;
    for (const auto &[id, socket] : sockets)
        if (socket)
            socket->close();
}

bool DeviceDouble::waitForConnections(int count, int timeoutMs)
{
    // Counts everything recorded since the last clear(), not new arrivals: with 2 recorded,
    // waiting for one more takes a count of 3.
    return d->waitFor([this, count] { return d->connections.size() >= count; }, timeoutMs);
}

bool DeviceDouble::waitForFrames(int count, int timeoutMs)
{
    return d->waitFor([this, count] { return d->frames.size() >= count; }, timeoutMs);
}

QCoro::Task<bool> DeviceDouble::connectionsArrived(int count, std::chrono::milliseconds timeout)
{
    // The double may be destroyed while the coroutine sleeps, so `self` is tested before each use
    // of `d`; the result is then false.
    QPointer<DeviceDouble> self(this);
    const QDeadlineTimer deadline(timeout);
    while (self && self->d->connections.size() < count && !deadline.hasExpired())
        co_await QCoro::sleepFor(kCihazBeklemesi);
    co_return self && self->d->connections.size() >= count;
}

QCoro::Task<bool> DeviceDouble::framesArrived(int count, std::chrono::milliseconds timeout)
{
    QPointer<DeviceDouble> self(this);
    const QDeadlineTimer deadline(timeout);
    while (self && self->d->frames.size() < count && !deadline.hasExpired())
        co_await QCoro::sleepFor(kCihazBeklemesi);
    co_return self && self->d->frames.size() >= count;
}

void DeviceDouble::clear()
{
    d->connections.clear();
    d->frames.clear();
    d->greetings.clear();
    d->answers.clear();
    d->defaults.clear();
}
