#pragma once
// The helpers that need a device or an outside service: push registration and sending,
// the location permission and position, the short scan sounds and the device field
// cipher with the deciphered customer list.
//
// Screens and business classes make their own `OrtakNative`; start-up uses one to
// register for push notifications and to ask for the location permission.
//
// The device cipher: AES-256-CTR / PKCS#7 / base64 over the deployment's
// `CIHAZ_SIFRELEME_ANAHTARI` with a vector of 16 zero bytes, the same as the REST
// server's, so cipher texts read on both sides. The table rows stay enciphered; the
// deciphered copies live only in memory and are never written to a log.
#include "business/bllcarikart.h"
#include "ortak.h"
#include "platform/locationservice.h"
#include "qevalansifreleyici.h"
#include "qevjson.h"
#include "qevlocalstorage.h"

#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <qcorotask.h>

class QevHttp;

class OrtakNative
{
public:
    OrtakNative();
    ~OrtakNative();
    OrtakNative(const OrtakNative &) = delete;
    OrtakNative &operator=(const OrtakNative &) = delete;

    // The device cipher (see above). `sifrele` answers the empty text on failure,
    // `sifrecoz` the input itself.
    QString sifrele(const QString &text) const { return m_sifreleyici.sifrele(text); }
    QString sifrecoz(const QString &text) const { return m_sifreleyici.sifrecoz(text); }
    // The device cipher's key bytes, from the deployment (empty when it has none).
    static QByteArray key() { return QevAlanSifreleyici::cihazAnahtar(); }

    // The enciphered customer fields, in the order in which they are deciphered.
    static const std::array<const char *, 15> &sifreliMusteriAlanlari();
    // A stored customer card's enciphered fields deciphered in place (a field that is
    // missing, null or empty stays so), with `SIFRELEME_KULLAN` on only. Every read of
    // the customer table through the repository comes out so; a reader of its own
    // (a view, a statement of its own columns) calls this on what it shows.
    static void kartSifreCoz(Json &kart);
    static void kartSifreCoz(Rows &kartlar);
    // The reverse, for a writer of some of a card's columns: those of them that are stored
    // enciphered go in as cipher text (with `SIFRELEME_KULLAN` on only; empty stays empty).
    static void kartSifrele(Json &kolonlar);

    // With the system setting `SIFRELEME_KULLAN` on: reads the key and the title of every
    // stored customer (all rows, not only the row limit of a filtered read) on workers,
    // deciphers the titles into the customer search index (`SifreliMusteriDizini`, in
    // memory only) and then replaces `SifreliMusteriDizini::etkin` in one step. The table
    // is never changed. With the setting off nothing is deciphered and there is no index
    // (the search reads the table). False when the table could not be read (the index in
    // use stays as it was).
    QCoro::Task<bool> musterilerinSifresiniCoz();

    // Push registration. The desktop has no push client: the platform's layer records the
    // application identifier and the device's tags and returns at once, so start-up never
    // waits on it. The tags go to the platform as "key=value" texts (a null value as the
    // empty text), in the order of `pushEtiketleri`.
    QCoro::Task<void> initOneSignal();
    // The device's tags: firma_id (the company's QEVFIRMAID, -1 when null), firma_unvani
    // (the company's NAME), kullanici_id (the signed-in user's ID, -1 when nobody is signed
    // in), yetki_id (AUTH_ID), kullanici_bilgisi (DEFINITION_).
    Json pushEtiketleri() const;
    static QStringList pushEtiketMetinleri(const Json &etiketler);
    // The body of a push request, keys in the service's order: app_id (the deployment's
    // `PUSH_UYGULAMA_KIMLIGI`, the empty text when it has none), isAppInFocus false, shown
    // true, data {MODUL}, buttons [], included_segments ["All"], tags (the company filter
    // — its QEVFIRMAID, -2 when null, so that no device registered without a company id
    // is reached — and, for a user id above 0, the user filter), headings {en: title},
    // contents {en: text}.
    static Json bildirimGovdesi(const QString &title, const QString &text, qint64 userId, qint64 module);
    // Sends that body, JSON-encoded, to the push service (`QevHttp::rawHttpPost`: its
    // notification path with the deployment's Basic credential). The reply is not read
    // and a failure is swallowed; the body comes back whatever became of the request.
    QCoro::Task<Json> oneSignalBildirimGonder(QString title, QString text, qint64 userId, qint64 module);

    // The location permission: true once granted; nothing sets it back.
    static bool &konumIzni();
    // Asks whether the service is on (the answer is not used), reads the permission,
    // requests it when it is denied (not for ever), and sets `konumIzni` when it is then
    // neither denied nor denied for ever.
    QCoro::Task<void> initGeopos();
    // The current position from the platform; nothing when none can be had.
    QCoro::Task<std::optional<GeoPosition>> onPlanKonumBilgisiGetir();

    // Plays "assets/sounds/" + name 48 ms later and returns at once. At that time a sound
    // still playing is stopped first. A sound that cannot be loaded or played is silent.
    void sesCal(const QString &name);
    static constexpr int sesGecikmesiMs = 48;
    static QString sesYolu(const QString &name) { return QStringLiteral("assets/sounds/") + name; }

private:
    std::unique_ptr<QevHttp> m_http;
    QevLocalStorage m_localStorage;
    QevAlanSifreleyici m_sifreleyici = QevAlanSifreleyici::cihazSifreleyici();
    BllCariKart m_cariKart;
    Ortak m_ortak;
};
