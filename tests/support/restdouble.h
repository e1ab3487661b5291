#pragma once
// A stand-in HTTP/1.1 server on a random loopback port for tests.
//
// It answers scripted replies per path and records every request exactly as it came off
// the wire, so a test can check what the client sent: the method, the path with its case,
// the raw query, every header (names as sent), the raw body and the form fields in their
// order. Any path can be served: "/token", "/api/..." or the address of an SMS gateway,
// a push service or an e-receipt service that a test points at it.
//
// Choosing the reply for a request, by its path (the exact bytes before '?'):
//   1. the next reply queued for that path (enqueue), so "401 then 200" can be scripted;
//   2. otherwise the path's handler or default reply (setHandler / setDefault);
//   3. otherwise the fallback handler (setFallback), else 404 with an empty body.
//
// Keep-alive, pipelined requests, chunked request bodies and "Expect: 100-continue" are
// understood; several connections are served at once. Replies on one connection go out
// in the order of their requests; a delayed reply holds back the ones behind it there.
//
// Note for tests of dropped connections: QNetworkAccessManager may silently send a request
// once more when its connection closes without a reply (whether it does depends on the
// history of its connection), so a dropped reply can be followed by a second request for
// the same path that takes the next scripted reply. Script the drop as the path's default
// to make the client see the failure for sure.
#include "classes/qevjson.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <qcorotask.h>

using RestHeaders = QList<QPair<QByteArray, QByteArray>>;
using RestFields = QList<QPair<QString, QString>>;

struct RestRequest
{
    int connection = 0;      // serial number of the connection it came on, from 1
    QByteArray method;       // as sent, e.g. "POST"
    QByteArray target;       // the request target as sent (path and query)
    QByteArray path;         // the target up to '?', byte for byte
    QByteArray query;        // the raw text after '?', without it; empty when none
    bool hasQuery = false;   // a '?' was sent (possibly with an empty query)
    QByteArray version;      // "HTTP/1.1"
    RestHeaders headers;     // in order, names as sent, values without surrounding blanks
    QByteArray body;         // raw bytes (a chunked body joined from its chunks)
    bool chunked = false;    // the body came with "Transfer-Encoding: chunked"
    RestFields form;         // urlencoded form fields in order, percent-decoded UTF-8

    QString pathText() const { return QString::fromUtf8(path); }
    // First value of a header, its name compared without case; empty when missing.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    QList<QByteArray> headerValues(const QByteArray &name) const;
    // First value of a form field; empty when missing.
    QString field(const QString &name) const;
    bool hasField(const QString &name) const;
    QStringList fieldNames() const;
    // The query decoded the way a form body is.
    RestFields queryFields() const;
};

struct RestReply
{
    int status = 200;
    QByteArray reason;        // empty: the standard phrase of the status
    QByteArray body;          // raw bytes; shared, never copied for sending
    RestHeaders headers;      // sent in order; Content-Length and Connection are added unless given
    std::chrono::milliseconds delay{0};
    bool dropConnection = false; // close the connection without any reply (after the delay)
    // A reply made elsewhere (a worker thread): sent when the future has it, in its turn
    // on the connection; the server goes on serving meanwhile.
    std::shared_ptr<QFuture<RestReply>> later;

    RestReply() = default;
    RestReply(int status, QByteArray body = {}) : status(status), body(std::move(body)) {}

    static RestReply json(const Json &value, int status = 200);
    static RestReply text(const QString &text, int status = 200);
    static RestReply dropped(std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    static RestReply deferred(QFuture<RestReply> reply);

    RestReply withHeader(const QByteArray &name, const QByteArray &value) const;
    RestReply after(std::chrono::milliseconds wait) const;
};
Q_DECLARE_METATYPE(RestReply)

class RestDouble : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<RestReply(const RestRequest &)>;

    explicit RestDouble(QObject *parent = nullptr);
    ~RestDouble() override;

    bool isListening() const;
    // Listens on the given loopback port instead of the random one chosen at creation
    // (0: a new random port). False when the port cannot be had; nothing listens then.
    bool listen(quint16 port);
    quint16 port() const;
    QString baseUrl() const;                            // "http://127.0.0.1:<port>"
    QUrl url(const QString &pathAndQuery) const;        // baseUrl() followed by the text as given

    void enqueue(const QString &path, RestReply reply);
    void setDefault(const QString &path, RestReply reply);
    void setHandler(const QString &path, Handler handler);
    void setFallback(Handler handler);
    int queuedReplies(const QString &path) const;

    const QList<RestRequest> &requests() const;
    QList<RestRequest> requestsTo(const QString &path) const;
    int requestCount() const;
    RestRequest lastRequest() const;                    // an empty request when none came

    int connectionCount() const;                        // connections accepted so far
    int openConnectionCount() const;

    // Runs the event loop until `count` requests are recorded or the time is up.
    bool waitForRequests(int count, int timeoutMs = 5000);
    QCoro::Task<bool> requestsArrived(int count,
                                      std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

    // Keeps only the latest `limit` requests (0, the default: every request), so a
    // long-running server does not grow without end.
    void setRecordLimit(int limit);

    void clear();              // forgets the recorded requests and every script
    void clearRequests();      // forgets the recorded requests only
    void closeConnections();   // aborts every open connection

    // Form decoding as the server does it: '&'-separated pairs, '+' is a blank,
    // percent escapes are bytes of UTF-8 text.
    static RestFields decodeForm(const QByteArray &encoded);

Q_SIGNALS:
    void requestReceived(int index);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
