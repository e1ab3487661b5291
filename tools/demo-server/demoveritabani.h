#pragma once
// The demo company's own SQLite file: the sample master data (seeded from the sample
// company the first time the file is made), what each client has taken in of the
// incremental data, and everything that clients upload (documents, collections,
// positions, the action log, pictures) plus the demo requests.
//
// Master rows are kept as the wire rows the server sends (keyed by the ERP column
// names, in their order), one row per entity and key, with a version that grows with
// every change so the incremental download can tell new, changed and known records.
#include "classes/qevjson.h"

#include <QString>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

class DemoVeritabani
{
public:
    DemoVeritabani();
    ~DemoVeritabani();
    DemoVeritabani(const DemoVeritabani &) = delete;
    DemoVeritabani &operator=(const DemoVeritabani &) = delete;

    // Opens (or creates) the file; a new file gets the sample company. False with the
    // reason when the file cannot be opened or the sample cannot be read.
    bool ac(const QString &dosya, QString *hata);
    bool acik() const { return m_db != nullptr; }

    // Master data. Entities named in `varlikAnahtari` hold rows; "firma", "sistem_ayar",
    // "yazici_tasarim" and "kullanici_sayfa" hold one value under key 1 or the user id.
    Json kayitlar(const std::string &varlik) const;
    std::optional<Json> kayit(const std::string &varlik, qint64 anahtar) const;
    // Replaces or adds one row (its key taken from the entity's key column) and raises its
    // version, so clients that already hold it get it again as changed.
    bool kayitYaz(const std::string &varlik, const Json &satir);
    // Replaces the value of an entity that holds one value ("sistem_ayar", ...).
    void tekDegerYaz(const std::string &varlik, const Json &deger);
    // The same under another key (a user's value, as "kullanici_sayfa").
    void degerYaz(const std::string &varlik, qint64 anahtar, const Json &deger);
    // Writes the given columns over a stored row; false when there is no such row.
    bool kayitGuncelle(const std::string &varlik, qint64 anahtar, const Json &degisiklik);
    // Removes one stored row; false when there is no such row.
    bool kayitSil(const std::string &varlik, qint64 anahtar);
    // The key column of an entity that holds rows (empty for unknown entities).
    static std::string varlikAnahtari(const std::string &varlik);
    // The entities that hold rows.
    static std::vector<std::string> satirliVarlikAdlari();

    // Incremental download for one client (user id): records it has never acknowledged
    // and records changed since it acknowledged them. Remembers the versions handed out,
    // so an acknowledgement records what the client really received.
    struct Degisenler
    {
        Json guncellenen = Json::array();
        Json entegreOlmayan = Json::array();
    };
    Degisenler degisenler(int kullanici, const std::string &varlik);
    void onayla(int kullanici, const std::string &varlik, const std::vector<qint64> &anahtarlar);
    // Forgets what the client took in of the given entities (all when empty).
    void entegrasyonuSifirla(int kullanici, const std::vector<std::string> &varliklar);

    // Uploaded documents, by their GUID.
    bool belgeVar(const QString &guid) const;
    // Stores one document; its ERP reference (the server's own row number), or -1.
    qint64 belgeEkle(int kullanici, const Json &baslik, const Json &satirlar);
    int belgeSayisi() const;
    std::optional<Json> belge(const QString &guid) const; // {"ORDER_FICHE", "ORDER_DETAILS", "LOGICALREF"}
    // The stored headers of one transaction code, newest first, each with its LOGICALREF.
    Json belgeBasliklari(qint64 trCode) const;
    // The stored documents of one module type, newest first, each as `belge` gives it.
    Json belgelerModul(qint64 mType) const;

    bool tahsilatVar(const QString &guid) const;
    qint64 tahsilatEkle(int kullanici, const Json &satir);
    int tahsilatSayisi() const;
    std::optional<Json> tahsilat(const QString &guid) const;

    // A position already stored for this user, local id and time is not stored twice.
    void konumEkle(int kullanici, const Json &satir);
    int konumSayisi() const;
    // Every stamp, oldest first: {KULLANICI, SATIR}.
    Json konumlar() const;
    // The last kept position of each user, in user order (the rows as the client sent them).
    Json sonKonumlar() const;

    void logEkle(int kullanici, const Json &satir);
    // The user's log rows of one kind whose ISLEM_TARIHI day lies within the two days.
    Json loglar(int kullanici, int tur, const QString &gun1, const QString &gun2, const QString &aranan) const;
    int logSayisi() const;

    void demoTalebiEkle(const QString &eposta, const QString &firma, const QString &yetkili, const QString &telefon);
    Json demoTalepleri() const;

    // Pictures of items (1), customers (2) and categories (3).
    void resimYaz(int tur, qint64 kaynak, const QString &ad, const QByteArray &veri);
    QStringList resimAdlari(int tur, qint64 kaynak) const;
    std::optional<QByteArray> resim(int tur, qint64 kaynak, const QString &ad) const;
    bool resimSil(int tur, qint64 kaynak, const QString &ad);

    // Runs the statements of `is` in one transaction.
    template <typename F> void islem(F &&is)
    {
        calistir("BEGIN IMMEDIATE");
        is();
        calistir("COMMIT");
    }

private:
    using Satir = std::vector<Json>;
    std::vector<Satir> sorgu(const char *sql, const std::vector<Json> &degerler = {}) const;
    void calistir(const char *sql, const std::vector<Json> &degerler = {}) const;
    bool semaKur(QString *hata);
    bool ornekFirmayiYukle(QString *hata);
    static QString simdi();

    sqlite3 *m_db = nullptr;
};
