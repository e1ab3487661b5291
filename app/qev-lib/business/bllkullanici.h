#pragma once
// The users of `M_USER`.
//
// Passwords at rest: with the system setting `SIFRELEME_KULLAN` on, the personnel
// download stores the four credential fields in the field cipher shared with the server.
// With it off, `SLSMAN_PASSWORD` is kept enciphered with the deployment's at-rest key
// (`kayitIcinHazirla`) and read back unchanged by every reader of this class, so the
// off-line sign-in, the token renewal and the personnel screens see the password the
// server gave. Neither user rows nor login forms are ever written to the log.
#include "classes/baserepository.h"
#include "classes/qevlocalstorage.h"
#include "classes/ortaknative.h"
#include "classes/ortak.h"
#include "models/islemsonucu.h"
#include "models/m_user.h"

#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class QevHttp;

class BllKullanici : public BaseRepository
{
public:
    BllKullanici();
    ~BllKullanici() override;

    // Replaces `Static::sifresiCozulmusKullaniciListesi` with every user row (all of
    // them, not only the row limit) whose enciphered fields — `DEFINITION_`, `CLIENT_NAME`,
    // `SLSMAN_USERNAME`, `SLSMAN_PASSWORD` — are deciphered with the device cipher; an
    // empty field comes back as one blank, one that does not decipher unchanged.
    QCoro::Task<bool> kullanicilarinSifresiniCoz();

    // ---- Users, login and server addresses -----------------------------------------

    // A user row as it is to be stored: with `SIFRELEME_KULLAN` off its non-empty
    // `SLSMAN_PASSWORD` enciphered with the at-rest key (emptied when the deployment has
    // no usable key: the password is then not kept). With the setting on the row is
    // left as the download made it. Every writer of `M_USER` passes its rows through it.
    static Json kayitIcinHazirla(Json row);
    // A stored row with its at-rest password read back (a clear value from before reads
    // as it is; one that cannot be read becomes the empty text).
    static Json okunanSatir(Json row);

    // The off-line sign-in: the users whose name and password equal the typed ones
    // exactly (letter case and blanks count), in table order. Every user can sign in,
    // not only the first `LIST_AMOUNT`; a user without a stored password never matches.
    Rows giris(const QString &kullaniciAdi, const QString &sifre) const;

    // The check of the first installation: the server's user with the typed name and
    // password, stored as the signed-in user; nothing when none matches or the server
    // cannot be reached. The downloaded list is dropped as soon as it has been searched.
    QCoro::Task<std::optional<Json>> ilkKulumPersonelKontrol(QString kullaniciAdi, QString sifre);

    // Writes this computer's id into the signed-in user's server record. Silent: every
    // failure is ignored, and nothing is sent when no user is signed in.
    QCoro::Task<void> deviceIDKaydet();

    // The user's server record (POST /Kullanici/PersonelGetirByID, `kullanici_id`): the
    // reply's data as it came; null when the call failed (code 99).
    QCoro::Task<Json> personelGetirByID(qint64 kullaniciId);
    // Stores the whole record on the server (POST /Kullanici/PersonelEkleGuncelle,
    // `kullanici` = its JSON text) with the loading overlay, starts the refresh of the
    // local user table whatever the answer, and answers the save's reply at once
    // (1 stored, 2 the login name is used by another user).
    QCoro::Task<IslemSonucu> personelEkleGuncelle(Json kayit);

    // Deletes the user on the server; the signed-in user cannot delete itself.
    QCoro::Task<void> personelSil(qint64 id);

    // The users of report and approval filters, headed by the pseudo user "Tümü":
    // records, and the same as maps (the pseudo user's JSON form, then the stored rows).
    std::vector<M_USER> personellerDDList() const;
    Rows personellerDDDynamicList() const;
    static M_USER tumuKullanicisi();

    // ---- Master-data download ------------------------------------------------------

    // GET /NoAuth/Personeller: on any code but 99 the reply's list replaces `M_USER`
    // (emptied and filled in one transaction); with `SIFRELEME_KULLAN` on, `CLIENT_NAME`,
    // `SLSMAN_USERNAME`, `DEFINITION_` and `SLSMAN_PASSWORD` of every row are stored
    // enciphered with the device cipher, otherwise every row is stored as
    // `kayitIcinHazirla` makes it. With `atla` true nothing is sent or stored (the demo
    // set-up has just stored its user). An error when the reply's data is no list or the
    // rows cannot be stored.
    QCoro::Task<DbStatus> personelSunucudanGetir(bool atla = false, bool showLoading = false);

private:
    // Every stored user, its at-rest password read back.
    Rows tumKullanicilar() const;

    std::unique_ptr<QevHttp> m_http;
    QevLocalStorage m_localStorage;
    OrtakNative m_ortakNative;
    Ortak m_ortak;
};
