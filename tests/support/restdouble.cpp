/*
 * Plays an HTTP/1 server on the loopback address, answering from a script and recording what it
 * received. Bytes from a socket go through a parser that keeps its place between reads; a finished
 * request is matched to a reply, which joins its connection's queue. Replies leave in the order of
 * the requests, so a delayed one holds back those behind it. Large bodies go out in pieces as the
 * socket drains. It all runs on signals and timers of the event loop, so a test must let that loop
 * run for anything to move.
 */
#include "restdouble.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cstring>
#include <deque>
#include <map>
#include <qcorotimer.h>

// The coroutine waits look at the records every few milliseconds instead of awaiting the
// signal: an awaited signal that fires twice in a row (two requests on one turn of the
// event loop) calls into an awaiter that is already gone.
static constexpr std::chrono::milliseconds kIstekBeklemesi(5);

namespace {

// Headers longer than this are refused: nothing in the system sends such a request head.
constexpr qsizetype kMaxHead = 1 << 20;
// A body is handed to the socket in pieces so a large reply is never held twice.
constexpr qsizetype kPiece = 256 * 1024;
// Unsent bytes in the socket at which writing pauses. A piece may still be added just below this
// mark, so the socket holds less than 1.25 MiB of a body.
constexpr qint64 kLowWater = 1024 * 1024;
// Room made ahead for a body of announced length; more grows as the bytes come.
constexpr qint64 kMaxReserve = 64 * 1024 * 1024;

bool sameName(const QByteArray &a, const QByteArray &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Used when a reply names no reason of its own. An unlisted status still gets a word, so the
// status line keeps its three parts.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Status";
    }
}

// Compares whole list items without regard to case: "keep-alive, Close" contains "close", while
// "closed" does not.
bool hasToken(const QByteArray &headerValue, const QByteArray &token)
{
    for (const QByteArray &part : headerValue.split(','))
        if (sameName(part.trimmed(), token))
            return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Request and reply values

QByteArray RestRequest::header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (sameName(h.first, name))
            return h.second;
    return {};
}

bool RestRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (sameName(h.first, name))
            return true;
    return false;
}

QList<QByteArray> RestRequest::headerValues(const QByteArray &name) const
{
    QList<QByteArray> values;
    for (const auto &h : headers)
        if (sameName(h.first, name))
            values << h.second;
    return values;
}

// Names match with case, unlike headers, and the first of several equal fields wins.
QString RestRequest::field(const QString &name) const
{
    for (const auto &f : form)
        if (f.first == name)
            return f.second;
    return {};
}

bool RestRequest::hasField(const QString &name) const
{
    for (const auto &f : form)
        if (f.first == name)
            return true;
    return false;
}

QStringList RestRequest::fieldNames() const
{
    // Repeated names stay in, in the order they were sent.
    QStringList names;
    for (const auto &f : form)
        names << f.first;
    return names;
}

RestFields RestRequest::queryFields() const { return RestDouble::decodeForm(query); }

// Sets no Content-Length; flush adds one from the body size unless the script gave its own header.
RestReply RestReply::json(const Json &value, int status)
{
    RestReply r(status, QByteArray::fromStdString(value.dump()));
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
    return r;
}

RestReply RestReply::text(const QString &text, int status)
{
    RestReply r(status, text.toUtf8());
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/plain; charset=utf-8")));
    return r;
}

RestReply RestReply::dropped(std::chrono::milliseconds delay)
{
    // The status and body of this reply are never sent: flush sees the flag and aborts the
    // connection once the delay is over.
    RestReply r;
    r.dropConnection = true;
    r.delay = delay;
    return r;
}

// The surrounding reply is a placeholder. When the future delivers, its result replaces it whole,
// status and headers included.
RestReply RestReply::deferred(QFuture<RestReply> reply)
{
    RestReply r;
    r.later = std::make_shared<QFuture<RestReply>>(std::move(reply));
    return r;
}

RestReply RestReply::withHeader(const QByteArray &name, const QByteArray &value) const
{
    RestReply r = *this;
    // Appends and does not replace, so naming Content-Type on a json() reply sends that header
    // twice.
    r.headers.append(qMakePair(name, value));
    return r;
}

RestReply RestReply::after(std::chrono::milliseconds wait) const
{
    RestReply r = *this;
    r.delay = wait;
    return r;
}

RestFields RestDouble::decodeForm(const QByteArray &encoded)
{
    // One pass over the body, each name and value decoded from where it stands (a form can
    // be megabytes): '+' is a blank, and "%" with the two characters after it one byte,
    // read as QByteArray::fromPercentEncoding reads them.
    const auto nibble = [](unsigned char c) -> unsigned {
        if (c == '+')
            c = ' ';
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        // A character that is no hex digit stands for its own code: "%zz" gives 0x7a0 | 0x7a =
        // 0x7fa, cut to the byte 0xfa.
        return c;
    };
    const auto decode = [&nibble](const char *p, const char *end) {
        // Decoding never lengthens the text, so the raw length is room enough; the truncate below
        // cuts off what was not used.
        QByteArray bytes(end - p, Qt::Uninitialized);
        char *out = bytes.data();
        while (p < end) {
            const char c = *p++;
            // Needs two more characters, so the percent sign in "50%" or "%4" stays as it is.
            // Output is not scanned again: "a%2Bb" becomes "a+b", not "a b".
            if (c == '%' && end - p >= 2) {
                *out++ = char((nibble(static_cast<unsigned char>(p[0])) << 4) | nibble(static_cast<unsigned char>(p[1])));
                p += 2;
            } else {
                *out++ = c == '+' ? ' ' : c;
            }
        }
        bytes.truncate(out - bytes.constData());
        // UTF-8 is read after all bytes are joined, because one letter can span several escapes,
        // as "%C3%BC" does.
        return QString::fromUtf8(bytes);
    };
    RestFields fields;
    const char *p = encoded.constData();
    const char *const end = p + encoded.size();
    // "a=1&&b&c=x=y" gives a with "1", b with an empty value and c with "x=y": empty pairs are
    // skipped and the first '=' divides name from value.
    while (p < end) {
        const char *amp = static_cast<const char *>(memchr(p, '&', size_t(end - p)));
        const char *pairEnd = amp ? amp : end;
        if (pairEnd != p) {
            const char *eq = static_cast<const char *>(memchr(p, '=', size_t(pairEnd - p)));
            fields.append({decode(p, eq ? eq : pairEnd), eq ? decode(eq + 1, pairEnd) : QString()});
        }
        p = amp ? amp + 1 : end;
    }
    return fields;
}

// ---------------------------------------------------------------------------------------
// Server state

namespace {

// One place in a connection's reply queue. It is taken as soon as the request is complete, even if
// the reply comes later, and this is what keeps replies in request order.
struct Outgoing
{
    RestReply reply;
    bool ready = false;
    bool headOnly = false;     // answer to HEAD: no body bytes
    bool closeAfter = false;   // the request asked to close the connection
};

// Parser and writer state of one client. The connections map holds the owning pointer; timers and
// socket signals hold weak ones, so they do nothing once the connection is forgotten.
struct Connection
{
    int id = 0;
    // Turns null when the socket is deleted, hence the checks before use.
    QPointer<QTcpSocket> socket;
    QByteArray buffer;
    // Index in buffer of the first byte not yet parsed.
    qsizetype pos = 0;

    enum class State { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, Closed } state = State::Head;
    RestRequest current;
    // Bytes still to come of the current body, or of the current chunk when chunked.
    qint64 remaining = 0;

    std::deque<std::shared_ptr<Outgoing>> out;
    // The body being written: shared with the script, handed over in pieces.
    QByteArray writing;
    // How much of writing the socket has accepted so far.
    qsizetype writeOffset = 0;
    bool writingBody = false;
    // Kept from the reply's head until its last body byte is handed over, when pump acts on it.
    bool closeWhenWritten = false;
};

} // namespace

struct RestDouble::Private
{
    RestDouble *q = nullptr;
    QTcpServer server;
    int nextConnection = 1;
    std::map<int, std::shared_ptr<Connection>> connections;
    QList<RestRequest> requests;
    // Each queued reply serves one request; the handlers below serve any number.
    std::map<QByteArray, std::deque<RestReply>> queues;
    std::map<QByteArray, Handler> handlers;
    Handler fallback;
    // Zero keeps all requests.
    int recordLimit = 0;

    void accept();
    void readFrom(const std::shared_ptr<Connection> &c);
    void parse(const std::shared_ptr<Connection> &c);
    bool parseHead(Connection &c, qsizetype end);
    void finishRequest(const std::shared_ptr<Connection> &c);
    void refuse(Connection &c, int status);
    RestReply choose(const RestRequest &r);
    void flush(const std::shared_ptr<Connection> &c);
    void pump(const std::shared_ptr<Connection> &c);
    void drop(const std::shared_ptr<Connection> &c);
    void forget(int id);
};

void RestDouble::Private::accept()
{
    // Several clients can be waiting behind one signal, so the queue is emptied each time.
    while (QTcpSocket *socket = server.nextPendingConnection()) {
        auto c = std::make_shared<Connection>();
        c->id = nextConnection++;
        c->socket = socket;
        connections[c->id] = c;
        std::weak_ptr<Connection> weak = c;
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, weak] {
            if (auto c = weak.lock())
                readFrom(c);
        });
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, weak] {
            if (auto c = weak.lock())
                pump(c);
        });
        const int id = c->id;
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, id] { forget(id); });
        // Bytes that came before readyRead was connected may not be announced again, so they are
        // read now.
        if (socket->bytesAvailable() > 0)
            readFrom(c);
    }
}

// Reached from the disconnected signal and from drop; a second call for the same id finds nothing
// and returns.
void RestDouble::Private::forget(int id)
{
    auto it = connections.find(id);
    if (it == connections.end())
        return;
    auto c = it->second;
    connections.erase(it);
    c->state = Connection::State::Closed;
    // Frees the waiting replies, so timers and futures that hold weak pointers to them find
    // nothing to send.
    c->out.clear();
    // Deleted later, since this may run inside a signal of that same socket.
    if (c->socket)
        c->socket->deleteLater();
}

void RestDouble::Private::readFrom(const std::shared_ptr<Connection> &c)
{
    if (!c->socket)
        return;
    // Read even for a closed connection, so that late bytes are thrown away and do not pile up in
    // the socket.
    const QByteArray data = c->socket->readAll();
    if (c->state == Connection::State::Closed)
        return;
    c->buffer.append(data);
    parse(c);
}

// Steps through the states until one lacks bytes, then waits for the next read. For the chunked
// body "4\r\nWiki\r\n0\r\n\r\n" the path is ChunkSize, ChunkData, ChunkEnd, ChunkSize, Trailer,
// and the blank line finishes the request. Several requests in one read are handled in turn.
void RestDouble::Private::parse(const std::shared_ptr<Connection> &c)
{
    using State = Connection::State;
    for (;;) {
        const qsizetype avail = c->buffer.size() - c->pos;
        bool progressed = false;
        switch (c->state) {
        case State::Closed:
            return;
        case State::Head: {
            // Blank lines before a request are tolerated (RFC 9112, 2.2).
            while (c->buffer.size() - c->pos >= 2 && c->buffer.at(c->pos) == '\r' && c->buffer.at(c->pos + 1) == '\n')
                c->pos += 2;
            const qsizetype end = c->buffer.indexOf("\r\n\r\n", c->pos);
            if (end < 0) {
                if (c->buffer.size() - c->pos > kMaxHead)
                    refuse(*c, 431);
                break;
            }
            if (!parseHead(*c, end))
                return;
            progressed = true;
            break;
        }
        case State::Body:
        case State::ChunkData: {
            // Takes no more than the body needs; what follows belongs to the next chunk line or
            // the next request.
            const qsizetype take = qMin<qint64>(avail, c->remaining);
            if (take > 0) {
                c->current.body.append(c->buffer.constData() + c->pos, take);
                c->pos += take;
                c->remaining -= take;
            }
            // Checked even when nothing was taken, so a request without a body finishes here
            // without waiting for another byte.
            if (c->remaining == 0) {
                if (c->state == State::Body)
                    finishRequest(c);
                else
                    c->state = State::ChunkEnd;
                progressed = true;
            }
            break;
        }
        case State::ChunkEnd:
            if (avail < 2)
                break;
            if (c->buffer.at(c->pos) != '\r' || c->buffer.at(c->pos + 1) != '\n') {
                refuse(*c, 400);
                return;
            }
            c->pos += 2;
            c->state = State::ChunkSize;
            progressed = true;
            break;
        case State::ChunkSize: {
            const qsizetype eol = c->buffer.indexOf("\r\n", c->pos);
            if (eol < 0) {
                // A size line without an end in over 1024 bytes is refused, which bounds the
                // buffer.
                if (avail > 1024)
                    refuse(*c, 400);
                break;
            }
            QByteArray line = c->buffer.mid(c->pos, eol - c->pos);
            c->pos = eol + 2;
            const qsizetype semi = line.indexOf(';'); // chunk extensions are ignored
            if (semi >= 0)
                line.truncate(semi);
            bool ok = false;
            // Sizes are hexadecimal: "1A;name=x" is cut to "1A" and means 26 bytes. The parser
            // also accepts a sign, hence the test for negative values.
            const qint64 size = line.trimmed().toLongLong(&ok, 16);
            if (!ok || size < 0) {
                refuse(*c, 400);
                return;
            }
            c->remaining = size;
            c->state = size == 0 ? State::Trailer : State::ChunkData;
            progressed = true;
            break;
        }
        case State::Trailer: {
            const qsizetype eol = c->buffer.indexOf("\r\n", c->pos);
            if (eol < 0)
                break;
            const bool blank = eol == c->pos;
            c->pos = eol + 2;
            if (blank)
                finishRequest(c); // trailer fields, if any, are skipped
            progressed = true;
            break;
        }
        }
        if (!progressed)
            break;
    }
    // Consumed bytes are removed once per read and not at each step, which would shift the buffer
    // again and again. The position must return to 0 with them, as it counts from the buffer's
    // start.
    if (c->pos > 0 && c->state != State::Closed) {
        c->buffer.remove(0, c->pos);
        c->pos = 0;
    }
}

// Reads the request line and headers that stop at end, the index of the blank line, and chooses
// the state for the body. On false the connection has already been refused and the caller must
// stop parsing.
bool RestDouble::Private::parseHead(Connection &c, qsizetype end)
{
    const QByteArray head = c.buffer.mid(c.pos, end - c.pos);
    // Steps over the four bytes of "\r\n\r\n", so the body starts at pos.
    c.pos = end + 4;
    const QList<QByteArray> lines = head.split('\n');
    RestRequest r;
    r.connection = c.id;

    QByteArray requestLine = lines.first();
    if (requestLine.endsWith('\r'))
        requestLine.chop(1);
    const QList<QByteArray> parts = requestLine.split(' ');
    // Exactly three parts are needed, so a target with a raw blank in it is refused.
    if (parts.size() != 3 || parts[0].isEmpty() || parts[1].isEmpty() || !parts[2].startsWith("HTTP/1.")) {
        refuse(c, 400);
        return false;
    }
    r.method = parts[0];
    r.target = parts[1];
    r.version = parts[2];

    QByteArray pathAndQuery = r.target;
    // An absolute target ("http://host:port/path?query") carries the path after the authority.
    const qsizetype scheme = pathAndQuery.indexOf("://");
    if (scheme > 0 && !pathAndQuery.startsWith('/')) {
        const qsizetype slash = pathAndQuery.indexOf('/', scheme + 3);
        const qsizetype mark = pathAndQuery.indexOf('?', scheme + 3);
        if (slash < 0 || (mark >= 0 && mark < slash))
            pathAndQuery = "/" + (mark >= 0 ? pathAndQuery.mid(mark) : QByteArray());
        else
            pathAndQuery = pathAndQuery.mid(slash);
    }
    const qsizetype mark = pathAndQuery.indexOf('?');
    // The path stays percent-encoded, and the script is matched against these raw bytes.
    r.path = mark < 0 ? pathAndQuery : pathAndQuery.left(mark);
    // Tells "/a?" with its empty query from "/a", which has none.
    r.hasQuery = mark >= 0;
    r.query = mark < 0 ? QByteArray() : pathAndQuery.mid(mark + 1);

    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(':');
        // Refuses an empty name and one with blanks in it, and so also a header value continued on
        // an indented line.
        if (colon <= 0 || line.left(colon).contains(' ') || line.left(colon).contains('\t')) {
            refuse(c, 400);
            return false;
        }
        r.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }

    c.current = std::move(r);
    // Looked at before Content-Length, so chunked wins when both are sent.
    const QByteArray transfer = c.current.header("Transfer-Encoding");
    if (!transfer.isEmpty()) {
        if (!hasToken(transfer, "chunked")) {
            refuse(c, 501);
            return false;
        }
        c.current.chunked = true;
        c.state = Connection::State::ChunkSize;
    } else if (c.current.hasHeader("Content-Length")) {
        bool ok = false;
        const qint64 length = c.current.header("Content-Length").toLongLong(&ok);
        if (!ok || length < 0) {
            refuse(c, 400);
            return false;
        }
        c.remaining = length;
        c.state = Connection::State::Body;
    } else {
        // Without a length the body is empty, and the next round of parse finishes the request.
        c.remaining = 0;
        c.state = Connection::State::Body;
    }
    // An announced length of 10 GB reserves 64 MiB; it is the client's claim, not bytes that have
    // arrived.
    if (c.state == Connection::State::Body)
        c.current.body.reserve(qMin<qint64>(c.remaining, kMaxReserve));

    // Sent when no earlier reply is waiting or being written, as it would otherwise arrive ahead
    // of a reply the client expects first.
    if (sameName(c.current.header("Expect"), "100-continue") && c.out.empty() && !c.writingBody && c.socket)
        c.socket->write("HTTP/1.1 100 Continue\r\n\r\n");
    return true;
}

void RestDouble::Private::refuse(Connection &c, int status)
{
    // Set first, so that nothing further from this client is parsed.
    c.state = Connection::State::Closed;
    c.out.clear();
    if (!c.socket)
        return;
    const QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status)
                             + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    // In the middle of a body the client would take these bytes for part of it, so the connection
    // then closes without a status.
    if (!c.writingBody)
        c.socket->write(reply);
    // Closes after pending bytes are sent, unlike abort, so the refusal can reach the client.
    c.socket->disconnectFromHost();
}

// Asks the path's queue first, then its handler, then the fallback, and answers 404 last. A
// used-up queue falls through, so two queued replies plus a default give the default from the
// third request on.
RestReply RestDouble::Private::choose(const RestRequest &r)
{
    auto queued = queues.find(r.path);
    if (queued != queues.end() && !queued->second.empty()) {
        RestReply reply = std::move(queued->second.front());
        queued->second.pop_front();
        return reply;
    }
    auto handler = handlers.find(r.path);
    if (handler != handlers.end() && handler->second)
        return handler->second(r);
    if (fallback)
        return fallback(r);
    return RestReply(404);
}

void RestDouble::Private::finishRequest(const std::shared_ptr<Connection> &c)
{
    // The request is moved out and the parser reset before any handler runs, leaving the
    // connection ready for the next head.
    RestRequest r = std::move(c->current);
    c->current = RestRequest();
    c->state = Connection::State::Head;
    c->remaining = 0;

    if (r.header("Content-Type").toLower().startsWith("application/x-www-form-urlencoded"))
        r.form = decodeForm(r.body);

    const QByteArray connectionHeader = r.header("Connection");
    // HTTP/1.0 closes unless asked to keep alive; later versions stay open unless asked to close.
    const bool closeAfter = r.version == "HTTP/1.0" ? !hasToken(connectionHeader, "keep-alive")
                                                     : hasToken(connectionHeader, "close");

    auto out = std::make_shared<Outgoing>();
    // A handler runs before its request is recorded, so requests() does not yet contain it.
    out->reply = choose(r);
    out->headOnly = r.method == "HEAD";
    out->closeAfter = closeAfter;
    out->ready = out->reply.delay.count() <= 0 && !out->reply.later;
    c->out.push_back(out);
    if (closeAfter)
        c->state = Connection::State::Closed; // nothing after this request is read

    requests.append(std::move(r));
    // Drops the oldest: with a limit of 3, a fourth request removes the first. The index is taken
    // afterwards so that it fits the shortened list.
    if (recordLimit > 0 && requests.size() > recordLimit)
        requests.remove(0, requests.size() - recordLimit);
    const int index = requests.size() - 1;

    if (out->reply.later) {
        std::weak_ptr<Connection> weakConnection = c;
        std::weak_ptr<Outgoing> weakOut = out;
        QFuture<RestReply> later = std::move(*out->reply.later);
        out->reply.later.reset();
        // With q as context the continuation runs in q's thread, whichever thread completes the
        // future, and the sockets are not touched from elsewhere.
        later.then(q, [this, weakConnection, weakOut](RestReply made) {
            auto o = weakOut.lock();
            auto conn = weakConnection.lock();
            if (!o || !conn)
                return;
            o->reply = std::move(made);
            o->ready = true;
            flush(conn);
        });
    } else if (!out->ready) {
        std::weak_ptr<Connection> weakConnection = c;
        std::weak_ptr<Outgoing> weakOut = out;
        // The timer is bound to q and does not fire once q is destroyed.
        QTimer::singleShot(out->reply.delay, q, [this, weakConnection, weakOut] {
            auto o = weakOut.lock();
            auto conn = weakConnection.lock();
            if (!o || !conn)
                return;
            o->ready = true;
            flush(conn);
        });
    }
    // Does nothing while this reply or one before it is not ready. It comes before the signal, so
    // a ready reply at the front is on its way when listeners run.
    flush(c);
    Q_EMIT q->requestReceived(index);
}

// Sends replies from the front while they are ready, stopping at the first that is not. A large
// body interrupts the loop: pump takes over and calls back here once it is written.
void RestDouble::Private::flush(const std::shared_ptr<Connection> &c)
{
    while (c->socket && !c->writingBody && !c->out.empty() && c->out.front()->ready) {
        const std::shared_ptr<Outgoing> o = c->out.front();
        c->out.pop_front();
        const RestReply &reply = o->reply;
        if (reply.dropConnection) {
            drop(c);
            return;
        }
        bool hasLength = false;
        bool closeAfter = o->closeAfter;
        bool hasConnection = false;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' '
                          + (reply.reason.isEmpty() ? reasonPhrase(reply.status) : reply.reason) + "\r\n";
        for (const auto &h : reply.headers) {
            head += h.first + ": " + h.second + "\r\n";
            // A script's own Content-Length is sent unchanged, even if it differs from the body's
            // size.
            if (sameName(h.first, "Content-Length"))
                hasLength = true;
            if (sameName(h.first, "Connection")) {
                hasConnection = true;
                if (hasToken(h.second, "close"))
                    closeAfter = true;
            }
        }
        // HTTP allows these statuses no body, so a scripted one is left out and no length is
        // added.
        const bool bodyless = reply.status < 200 || reply.status == 204 || reply.status == 304;
        if (!hasLength && !bodyless)
            head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        if (!hasConnection)
            head += closeAfter ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
        head += "\r\n";

        // An answer to HEAD still announces the length of the body it leaves out.
        const bool withBody = !o->headOnly && !bodyless && !reply.body.isEmpty();
        if (withBody && reply.body.size() <= kPiece) {
            head += reply.body;
            c->socket->write(head);
        } else {
            c->socket->write(head);
            if (withBody) {
                // QByteArray shares its data, so this holds the script's bytes without copying
                // them.
                c->writing = reply.body;
                c->writeOffset = 0;
                c->writingBody = true;
            }
        }
        // Must be set before pump, which may finish the body at once and then reads it.
        c->closeWhenWritten = closeAfter;
        if (c->writingBody) {
            pump(c);
            return;
        }
        if (closeAfter) {
            c->state = Connection::State::Closed;
            // Replies still queued behind a closing one are never sent.
            c->out.clear();
            c->socket->disconnectFromHost();
            return;
        }
    }
}

// Hands the body to the socket until it is through or enough is unsent; each bytesWritten signal
// then continues from writeOffset. Without a body in progress it returns at once.
void RestDouble::Private::pump(const std::shared_ptr<Connection> &c)
{
    if (!c->socket || !c->writingBody)
        return;
    while (c->writeOffset < c->writing.size() && c->socket->bytesToWrite() < kLowWater) {
        const qsizetype n = qMin(kPiece, c->writing.size() - c->writeOffset);
        const qint64 written = c->socket->write(c->writing.constData() + c->writeOffset, n);
        if (written <= 0)
            return;
        c->writeOffset += written;
    }
    if (c->writeOffset < c->writing.size())
        return;
    // Lets go of the shared body as soon as the socket has taken all of it.
    c->writing = QByteArray();
    c->writeOffset = 0;
    c->writingBody = false;
    if (c->closeWhenWritten) {
        c->state = Connection::State::Closed;
        c->out.clear();
        c->socket->disconnectFromHost();
        return;
    }
    // Goes on with replies that became ready while the body was being written.
    flush(c);
}

// Cuts the connection without sending what is left. abort() can already lead to forget through the
// disconnected signal; the call at the end covers a socket that is gone or was not connected.
void RestDouble::Private::drop(const std::shared_ptr<Connection> &c)
{
    c->state = Connection::State::Closed;
    c->out.clear();
    if (c->socket)
        c->socket->abort();
    forget(c->id);
}

// ---------------------------------------------------------------------------------------

RestDouble::RestDouble(QObject *parent) : QObject(parent), d(std::make_unique<Private>())
{
    d->q = this;
    QObject::connect(&d->server, &QTcpServer::newConnection, this, [this] { d->accept(); });
    // Port 0 lets the system choose a free one, so doubles can run side by side; port() tells
    // which.
    d->server.listen(QHostAddress::LocalHost, 0);
}

RestDouble::~RestDouble()
{
    d->server.close();
    // Sockets are children of the server; none may call back into the state going away.
    const auto sockets = d->server.findChildren<QTcpSocket *>();
    for (QTcpSocket *socket : sockets) {
        // Signals are cut before abort(), which would otherwise report the disconnect into the
        // state being torn down.
        socket->disconnect();
        socket->abort();
        delete socket;
    }
    d->connections.clear();
}

bool RestDouble::isListening() const { return d->server.isListening(); }

bool RestDouble::listen(quint16 port)
{
    // Stops accepting on the old port, but connections already made stay open. With port 0 the new
    // number may differ, so fetch baseUrl() again.
    d->server.close();
    return d->server.listen(QHostAddress::LocalHost, port);
}

void RestDouble::setRecordLimit(int limit) { d->recordLimit = qMax(0, limit); }
quint16 RestDouble::port() const { return d->server.serverPort(); }
QString RestDouble::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
QUrl RestDouble::url(const QString &pathAndQuery) const { return QUrl(baseUrl() + pathAndQuery); }

// Give the path without a query: requests are looked up by the part before '?', so an entry for
// "/a?x=1" would never match.
void RestDouble::enqueue(const QString &path, RestReply reply) { d->queues[path.toUtf8()].push_back(std::move(reply)); }

void RestDouble::setDefault(const QString &path, RestReply reply)
{
    // Shares its slot with setHandler, so whichever was called last for a path counts.
    d->handlers[path.toUtf8()] = [reply = std::move(reply)](const RestRequest &) { return reply; };
}

void RestDouble::setHandler(const QString &path, Handler handler) { d->handlers[path.toUtf8()] = std::move(handler); }
void RestDouble::setFallback(Handler handler) { d->fallback = std::move(handler); }

int RestDouble::queuedReplies(const QString &path) const
{
    auto it = d->queues.find(path.toUtf8());
    return it == d->queues.end() ? 0 : int(it->second.size());
}

const QList<RestRequest> &RestDouble::requests() const { return d->requests; }

QList<RestRequest> RestDouble::requestsTo(const QString &path) const
{
    const QByteArray key = path.toUtf8();
    QList<RestRequest> found;
    for (const auto &r : d->requests)
        if (r.path == key)
            found << r;
    return found;
}

int RestDouble::requestCount() const { return d->requests.size(); }
RestRequest RestDouble::lastRequest() const { return d->requests.isEmpty() ? RestRequest() : d->requests.last(); }
// Ids start at 1 and are not reused, so this counts all connections accepted so far, closed ones
// included.
int RestDouble::connectionCount() const { return d->nextConnection - 1; }
int RestDouble::openConnectionCount() const { return int(d->connections.size()); }

// Runs a nested event loop, in which the server and the code under test go on working. It compares
// with the recorded list, so a count above the record limit can never be reached and ends in the
// timeout.
bool RestDouble::waitForRequests(int count, int timeoutMs)
{
    if (d->requests.size() >= count)
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(this, &RestDouble::requestReceived, &loop, [&] {
        if (d->requests.size() >= count)
            loop.quit();
    });
    timer.start(timeoutMs);
    loop.exec();
    return d->requests.size() >= count;
}

QCoro::Task<bool> RestDouble::requestsArrived(int count, std::chrono::milliseconds timeout)
{
    QPointer<RestDouble> self(this);
    const QDeadlineTimer deadline(timeout);
    // The double may be destroyed during a sleep, so the guarded pointer is tested before each
    // look at the list.
    while (self && self->d->requests.size() < count && !deadline.hasExpired())
        co_await QCoro::sleepFor(kIstekBeklemesi);
    co_return self && self->d->requests.size() >= count;
}

// Leaves connections, the record limit and replies already chosen for a request untouched; a
// delayed reply still goes out.
void RestDouble::clear()
{
    d->requests.clear();
    d->queues.clear();
    d->handlers.clear();
    d->fallback = nullptr;
}

void RestDouble::clearRequests() { d->requests.clear(); }

void RestDouble::closeConnections()
{
    // Works on a copy because drop erases from the original map. The copy also keeps each
    // connection alive while it is being dropped.
    auto connections = d->connections;
    for (auto &[id, c] : connections)
        d->drop(c);
}
