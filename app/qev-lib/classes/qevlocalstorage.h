#pragma once
// The local key-value store "Lumar": small values that outlive the program — culture,
// tokens, the signed-in user and permission tree, the selected server, search choices,
// the last synchronisation and end of day, screen preferences.
//
// Every `QevLocalStorage` wraps the one store of the process. The store keeps its keys in
// the file "Lumar" of the documents directory as one JSON object from key to text; the
// file is read once, when the store is first made, and rewritten whole (to a temporary
// file renamed into place, under a file lock) after each change. The tokens and the
// passwords inside the user record and the permission tree are enciphered in the file
// with the installation's at-rest key (qevdepoanahtari.h) and read back unchanged; a clear value left by an
// older file still reads.
#include "models/m_service_info.h"
#include "qevjson.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>
#include <qcorotask.h>

class QevLocalStorage
{
public:
    QevLocalStorage();

    static QString dosyaAdi() { return QStringLiteral("Lumar"); }
    static QString dosyaYolu();
    // A number that grows with every change of the stored values: what was derived from
    // them holds while it stays the same.
    static quint64 surum();

    // The stored text; the empty text when the key was never written or was cleared.
    QString getLocalStorage(const QString &key) const;
    // Stores the text (a null value removes the key). Completes when the file is
    // written; false when the file could not be written (the value stays in memory).
    QCoro::Task<bool> setLocalStorageString(const QString &key, std::optional<QString> value);
    // Several keys stored together, in one write of the file: after a crash the file
    // holds either all of them or none (a null value removes its key).
    using Degerler = std::vector<std::pair<QString, std::optional<QString>>>;
    QCoro::Task<bool> setLocalStorageStrings(Degerler degerler);
    // Every stored key with its clear text, and the store put back to such a copy whole
    // (one write): a change that fails half-way returns the device to what it was.
    Json anlikGoruntu() const;
    QCoro::Task<bool> anlikGoruntuyuYukle(Json degerler);
    // Removes every key and writes the empty store.
    QCoro::Task<bool> clearLocalStorage();

    // Culture at start-up, given the device's language code: a stored culture (even the
    // empty text) stays; else the first `CULTURE_LIST` entry with that id, else "en".
    QCoro::Task<QString> culture(const QString &deviceLanguage);
    QString getCulture() const;
    void setCulture(const QString &culture);

    // The signed-in user; {"ID": -1} when none is stored. Nullopt when the stored text
    // is not a JSON object.
    std::optional<Json> storagePersonelGetirMapped() const;
    // The same, read once for each state of the store (a copy for this thread): a scan
    // asks for the user several times.
    static const std::optional<Json> &personel();
    // The signed-in user's `ID`; none when no user is stored or its ID is no whole number.
    std::optional<qint64> girisYapanId() const;
    // Stores the user under "personel", then the user's permission tree under "yetki":
    // Yetki's default tree with the decoded `OZELLIK_JSON` laid over it (the defaults
    // alone when it is missing or the empty text). Properties that are no JSON store
    // nothing and answer false. Both keys, and the `ekler` given with them (the user's
    // token at a change of user), go into the file in one write.
    QCoro::Task<bool> storagePersonelEkle(const Json &user, Degerler ekler = {});
    // Another way to build a user's tree from the decoded `OZELLIK_JSON` (null when the
    // user has none); null goes back to the permission model's.
    static void setYetkiAgaciKurucu(std::function<Json(const Json &ozellik)> kurucu);

    // The selected server record; nullopt when none is stored or it is no JSON object.
    std::optional<Json> storageServisBilgisiGetirMapped() const;
    // The same as a record; nullopt also when the map does not read as one.
    std::optional<M_SERVICE_INFO> storageServisBilgisiGetir() const;
    QCoro::Task<bool> storageServisBilgisiEkle(const Json &service);

    // Item and cylinder search fields (nullopt when the stored choice is not JSON).
    std::optional<Json> getAramaParametreleri() const;
    QCoro::Task<bool> setAramaParametreleri(const Json &fields);
    std::optional<Json> getNivroAramaParametreleri() const;
    void setNivroAramaParametreleri(const Json &fields);

    // Last end of day; now minus 1999 days when none is stored.
    QDateTime getGunSonuTarihi() const;
    void setGunSonuTarihi(const QDateTime &when);

    // Sort choice under the key; -1 when missing, nullopt when the text is no integer.
    std::optional<int> getSiralama(const QString &key) const;
    void setSiralama(const QString &key, int value);

    // The cylinder conversion in progress ("donusumDetayJson"); {} when missing,
    // nullopt when the text is not JSON.
    std::optional<Json> getLocalStorageJson() const;

    // The date text of the store: "2024-03-05 17:02:11.250".
    static QString tarihMetni(const QDateTime &when);
    static QDateTime tarihOku(const QString &text);

    // Forgets the process's store (tests); the next wrapper reads the file again.
    static void unut();
};
