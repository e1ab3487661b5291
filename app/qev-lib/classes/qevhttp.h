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
// sends the request again; the third 401 in a row ends the call with 99. The connection
// notifier is true after any reply that is not 401 and false after any failed call.
//
// The reply body is decoded in a worker of its own (qevhttpyuku.h tells in which two
// forms the payload reaches the caller). Neither tokens, nor the Authorization header,
// nor form bodies are ever written to the log.
//
// Each owner makes its own client; a call keeps what it needs alive, so the client may
// be dropped while a call is in flight.
//
// The e-receipt (e-Adisyon) taxpayer check goes to another service with its own address
// (system setting E_ADISYON_API_SERVIS_ADRESI), its own user and password (system
// settings E_ADISYON_API_KULLANICI_ADI, E_ADISYON_API_SIFRE) and its own token, kept
// under "tokenEadisyon"; it answers the service's JSON, not a result envelope.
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
    // A complete address used instead of the built one (no client id added). It belongs
    // to another service: the stored token is not sent there (the bearer value is empty)
    // and a 401 from it ends the call with 99 without renewing the token.
    std::optional<QString> ozelUrl{};
    // The loading overlay over the top page of the root navigator while waiting.
    bool showLoading = false;
    // A bulk reply: the payloads stay in `IslemSonucu::yuk` and are not built as Json.
    bool akis = false;
    // With `akis`: the lists inside the map of `SonucJSON` are left to their reader to
    // check (see `QevHttpYuku::zarfCoz`), so a large reply is walked once, not twice.
    bool listeleriOkuyanDenetler = false;
    // A reader of one list of the reply, handed its elements inside the decode's own pass
    // on the decoding worker (see `QevHttpYuku::ListeOkuyucu`); makes the call a bulk one.
    // A list it refuses fails the call as a reply that is not JSON does.
    std::shared_ptr<QevHttpYuku::ListeOkuyucu> listeOkuyucu{};
};
struct QevHttpGetSecenekleri
{
    bool showLoading = false;
    bool akis = false;
    bool listeleriOkuyanDenetler = false;
    std::shared_ptr<QevHttpYuku::ListeOkuyucu> listeOkuyucu{};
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
    // The same with the form already encoded (`formGovdesi`), as a body of megabytes is
    // made in a worker.
    QCoro::Task<IslemSonucu> httpPostGovde(QString path, QByteArray govde, PostSecenekleri secenekler = {});
    QCoro::Task<IslemSonucu> httpGet(QString path, GetSecenekleri secenekler = {});

    // A file the server publishes beside its service (`Adres` of the stored server + `yol`,
    // e.g. "/assets/static/menu.listesi.json"): a plain GET without "/api", without the
    // client id and without the Authorization header. The body whatever the status;
    // nothing when no server is stored or no reply came.
    QCoro::Task<std::optional<QByteArray>> servisDosyasiGetir(QString yol);

    // Fetches a new access token and stores it under "token" (a reply without one removes
    // the stored token). The empty text, or why it could not be fetched.
    QCoro::Task<QString> tokenAl();

    // A token for the given user (its SLSMAN_USERNAME and SLSMAN_PASSWORD) from the
    // stored server, storing nothing: a change of user puts it in force together with
    // the new user. `hata` says why there is none (no reply, or no token in it).
    struct KullaniciTokeni
    {
        std::optional<QString> token;
        QString hata;
        bool ulasildi = false; // the server answered with a token reply (a token or a refusal)
    };
    // With `tabanAdres` the token is asked of that server (its base address, as typed in
    // the server settings) instead of the stored one: the way to know a new address
    // answers before anything of the working one is given up.
    QCoro::Task<KullaniciTokeni> kullaniciTokeni(Json kullanici, std::optional<QString> tabanAdres = std::nullopt);

    // The request address of the path; nullopt when no server is stored.
    std::optional<QString> servisAdresGetir(const QString &path) const;
    std::optional<QString> tokenAdresGetir() const;

    static IslemSonucu sendError(SendErrorArgs args = {});
    // Whether the call's answer is the client's own failure before any reply of the
    // server (no server stored, a malformed address, no reply or a time-out, no token): the
    // server may or may not have got the request. A reply that came (whatever its code,
    // or a body that is no envelope) is not such a failure.
    static bool cevapGelmedi(const IslemSonucu &sonuc);
    // The error object that a client-side failure carries in `SonucJSON`.
    static Json hataNesnesi(const QString &tur, const QString &aciklama);

    // Decodes a reply body in a worker started for it and waits for its answer.
    static QCoro::Task<QevHttpYuku::Cozum> isoGetIslemSonucu(QByteArray govde, bool akis,
                                                             bool listeleriOkuyanDenetler = false,
                                                             std::shared_ptr<QevHttpYuku::ListeOkuyucu> okuyucu = nullptr);

    // SMS gateway: GET <SMS_GECIDI_ADRESI>/direct with the map as query parameters and the
    // given Authorization value. Nothing is thrown: the empty text when the gateway took
    // the message (a 2xx reply), else why it did not go (no gateway configured, a bad
    // address, no reply, the gateway's error status).
    QCoro::Task<QString> rawHttpGet(Json queryParameters, QString authorization);
    // Push service: POST of the JSON text to <PUSH_SERVIS_ADRESI>/api/v1/notifications
    // with "Basic " + the push REST credential. The reply is ignored, errors are swallowed.
    QCoro::Task<void> rawHttpPost(QString jsonText);
    // Offers the file to the platform's share sheet (the database backup).
    QCoro::Task<void> sunucuyaDosyaGonder(QString filePath);

    // The taxpayer check of the e-receipt service: POSTs the JSON text to
    // servisAdresGetirEAdisyon() with "Bearer <tokenEadisyon>" and
    // "content-type: application/json" and answers the service's decoded JSON. A 401, or
    // a question sent without a token, counts one failed authorisation on this client,
    // fetches a token and asks again; the third failed authorisation in a row answers
    // {"code": "401", "message": "token alınamadı"} and starts the count again, as does
    // every successful answer. Any error on the way (no address, transport, a body or
    // token reply that is not JSON) answers {"code": "850"}. Both failures clear the
    // stored token, so the next call fetches a new one.
    QCoro::Task<Json> httpPostEAdisyon(QString jsonText, bool showLoading = false);
    // Password grant at <E_ADISYON_API_SERVIS_ADRESI>/token with the e-receipt user and
    // password of the system settings; stores the reply's access_token under
    // "tokenEadisyon" (the empty text when it carried none). The empty text, or why no
    // reply could be had or read.
    QCoro::Task<QString> tokenAlEAdisyon();
    // <E_ADISYON_API_SERVIS_ADRESI>/eAdisyon/ValidateGibUser; nullopt when the setting is
    // not a text.
    std::optional<QString> servisAdresGetirEAdisyon() const;
    // <E_ADISYON_API_SERVIS_ADRESI>/token; nullopt likewise.
    std::optional<QString> tokenAdresGetirEAdisyon() const;
    // Failed authorisations of the e-receipt check counted on this client so far.
    int eAdisyonHataSayisi() const;

    // The transfer time-out of every request of every client, in milliseconds: a request
    // that receives no data for this long (a server that accepts the connection and never
    // answers) is given up and ends as a failure (99), so every overlay closes. It counts
    // time without data, so a long download that keeps receiving is not cut. Qt's own
    // default (QNetworkRequest::DefaultTransferTimeoutConstant); tests make it shorter.
    static int aktarimZamanAsimi();
    static void setAktarimZamanAsimi(int milisaniye);

    // Calls of any client, since the program started, that never reached a server's answer
    // (no server stored, a malformed address, no reply, no token). A step compares it
    // before and after to know whether it was cut off, whatever its own callers absorbed.
    static quint64 ulasilamayanCagriSayisi();

    // The URL-encoded form of the fields, as the body of a POST.
    static QByteArray formGovdesi(const Json &fields);
    // Appends a text of valid UTF-8 encoded as a form value (what formGovdesi writes for it).
    static void formMetniEkle(QByteArray &out, std::string_view utf8);

    // What a client keeps (its transport, dialog service and store); each call holds it.
    struct Private;

private:
    std::shared_ptr<Private> d;
};
