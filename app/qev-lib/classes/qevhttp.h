#pragma once
// The client of the maker's REST server.
//
// Every call answers a result envelope `IslemSonucu`; nothing throws to the caller:
//   - `Sonuc` 1 to 90: the server's envelope as it came;
//   - 99: the server answered 0, a negative code, a code above 90 or none (its message
//     and payloads kept), or the client failed (empty message, the error object
//     {"hata": ..., "aciklama": ...} in `SonucJSON`);
//   - 99999 from the server: the resettable tables are dropped and the program ends with
//     exit code 0; the caller never gets a result.
//
// Address: the `Adres` of the stored server ("servisBilgisi") + "/api" + the path as the
// caller spells it + "?client_id=" + the signed-in user's `ID` (-1 with none); a path
// that carries a query already gets "&client_id=". Every request has the header
// "Authorization: Bearer <token>". A 401 fetches a new token by password grant and
// sends the request again; the third 401 in a row ends the call with 99.
//
// The reply body is decoded in a worker of its own (qevhttpyuku.h tells in which two
// forms the payload reaches the caller). Neither tokens, nor the Authorization header,
// nor form bodies are ever written to the log.
//
// Each owner makes its own client; a call keeps what it needs alive, so the client may
// be dropped while a call is in flight.
#include "models/islemsonucu.h"
#include "qevhttpyuku.h"
#include "qevjson.h"

#include <QString>
#include <memory>
#include <optional>
#include <qcorotask.h>

// The named arguments of a POST.
struct QevHttpPostSecenekleri
{
    // A complete address used instead of the built one (no client id added).
    std::optional<QString> ozelUrl;
    // The loading overlay over the top page of the root navigator while waiting.
    bool showLoading = false;
    // A bulk reply: the payloads stay in `IslemSonucu::yuk` and are not built as Json.
    bool akis = false;
};
struct QevHttpGetSecenekleri
{
    bool showLoading = false;
    bool akis = false;
};

// The named arguments of `sendError`: the server's envelope, or the client's error.
struct QevHttpSendErrorArgs
{
    std::optional<IslemSonucu> error = std::nullopt;
    std::optional<Json> exception = std::nullopt;
};

class QevHttp
{
public:
    using PostSecenekleri = QevHttpPostSecenekleri;
    using GetSecenekleri = QevHttpGetSecenekleri;
    using SendErrorArgs = QevHttpSendErrorArgs;

    QevHttp();
    ~QevHttp();
    QevHttp(const QevHttp &) = delete;
    QevHttp &operator=(const QevHttp &) = delete;

    // POSTs the form fields, URL-encoded UTF-8. Field values are texts; a value of
    // another kind goes as its JSON text (so structured data can be passed as Json).
    QCoro::Task<IslemSonucu> httpPost(QString path, Json fields = Json::object(), PostSecenekleri secenekler = {});
    QCoro::Task<IslemSonucu> httpGet(QString path, GetSecenekleri secenekler = {});

    // Fetches a new access token and stores it under "token" (a reply without one removes
    // the stored token). The empty text, or why it could not be fetched.
    QCoro::Task<QString> tokenAl();

    // The request address of the path; nullopt when no server is stored.
    std::optional<QString> servisAdresGetir(const QString &path) const;
    std::optional<QString> tokenAdresGetir() const;

    static IslemSonucu sendError(SendErrorArgs args = {});
    // The error object that a client-side failure carries in `SonucJSON`.
    static Json hataNesnesi(const QString &tur, const QString &aciklama);

    // Decodes a reply body in a worker started for it and waits for its answer.
    static QCoro::Task<QevHttpYuku::Cozum> isoGetIslemSonucu(QByteArray govde, bool akis);

    // SMS gateway: GET <SMS_GECIDI_ADRESI>/direct with the map as query parameters and the
    // given Authorization value. The reply is ignored, errors are swallowed.
    QCoro::Task<void> rawHttpGet(Json queryParameters, QString authorization);
    // Push service: POST of the JSON text to <PUSH_SERVIS_ADRESI>/api/v1/notifications
    // with "Basic " + the push REST credential. The reply is ignored, errors are swallowed.
    QCoro::Task<void> rawHttpPost(QString jsonText);
    // Offers the file to the platform's share sheet (the database backup).
    QCoro::Task<void> sunucuyaDosyaGonder(QString filePath);

    // The URL-encoded form of the fields, as the body of a POST.
    static QByteArray formGovdesi(const Json &fields);

    // What a client keeps (its transport, dialog service and store); each call holds it.
    struct Private;

private:
    std::shared_ptr<Private> d;
};
