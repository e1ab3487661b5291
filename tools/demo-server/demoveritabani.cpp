/*
 * Keeps the demo server's data in one SQLite file; ac must succeed before anything can be read or
 * written. It creates the tables and loads the sample company while there are no records. All
 * access after that runs through sorgu, which binds JSON values and returns rows as JSON values.
 * Master records are JSON text with a version that rises on each rewrite. The download compares it
 * with the version a user confirmed: degisenler notes what it hands out, and onayla turns that
 * note into the confirmation. Uploads are stored as whole JSON next to the few columns used to
 * find them.
 */
#include "demoveritabani.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <sqlite3.h>

namespace {

// Entities whose rows come from the sample company, with their key column.
const std::vector<std::pair<std::string, std::string>> &satirliVarliklar()
{
    // The second name is the field of a row that becomes its key, and kayitYaz refuses an entity
    // not listed here. The key must be unique within the entity: "stok_depo" and "varyant" are
    // keyed by ITEMREF, so a second row of the same item replaces the first.
    static const std::vector<std::pair<std::string, std::string>> v = {
        {"kullanici", "ID"},          {"sayfa", "PAGE_ID"},          {"doviz", "ID"},
        {"birim", "LOGICALREF"},      {"banka", "LOGICALREF"},       {"banka_hesap", "LOGICALREF"},
        {"depo", "LOGICALREF"},       {"satis_eleman", "LOGICALREF"}, {"sabit", "TYPE"},
        {"dinamik_sayfa", "ID"},      {"sevk_adresi", "LOGICALREF"}, {"bildirim", "ID"},
        {"kategori", "ID"},           {"rota_cari", "ID"},           {"cari", "LOGICALREF"},
        {"malzeme", "LOGICALREF"},    {"fiyat", "LOGICALREF"},       {"malzeme_birim", "LOGICALREF"},
        {"stok_depo", "ITEMREF"},     {"kampanya", "LOGICALREF"},    {"varyant", "ITEMREF"},
        {"seri_lot", "SLREF"},        {"stok_karti", "LOGICALREF"}, {"sayim", "ID"},
        {"tup_kimlik_karti", "ID"},   {"tup_gaz_kullanim", "ID"},   {"tup_hareket", "ID"},
        {"firma_eslestirme", "ID"},   {"seri_lot_sayim", "ID"},     {"seri_lot_tanim", "LOGICALREF"},
        {"dinamik_sayfa_kullanici", "ID"}, {"dinamik_sayfa_sorgu", "ID"},
        {"torba_cari", "ID"},
        {"recete", "LOGICALREF"},
        {"dolum_rampa", "ID"},        {"dolum", "ID"},              {"dolum_analiz", "ID"},
    };
    return v;
}

// Entities that hold one value under key 1.
const std::vector<std::string> &tekDegerliVarliklar()
{
    static const std::vector<std::string> v = {"firma", "sistem_ayar", "yazici_tasarim"};
    return v;
}

// A JSON text column of the server's rows that the sample writes as JSON itself.
void metneCevir(Json &satir, const char *kolon)
{
    // An object {"a":1} becomes the text "{"a":1}". A column that is missing or already text is
    // left as it is.
    auto it = satir.find(kolon);
    if (it != satir.end() && (it->is_object() || it->is_array()))
        *it = it->dump();
}

} // namespace

DemoVeritabani::DemoVeritabani() = default;

DemoVeritabani::~DemoVeritabani()
{
    if (m_db)
        sqlite3_close(m_db);
}

std::vector<std::string> DemoVeritabani::satirliVarlikAdlari()
{
    std::vector<std::string> adlar;
    for (const auto &[ad, anahtar] : satirliVarliklar())
        adlar.push_back(ad);
    return adlar;
}

// An unknown entity gives an empty name, which kayitYaz takes as a refusal.
std::string DemoVeritabani::varlikAnahtari(const std::string &varlik)
{
    for (const auto &[ad, anahtar] : satirliVarliklar())
        if (ad == varlik)
            return anahtar;
    return {};
}

// Local time as text with milliseconds; the uploads get it as their time of receipt.
QString DemoVeritabani::simdi() { return QDateTime::currentDateTime().toString(Qt::ISODateWithMs); }

bool DemoVeritabani::ac(const QString &dosya, QString *hata)
{
    // Opening again first closes the file opened before, so one object holds one connection at a
    // time.
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
    // SQLite creates a missing file but not a missing folder.
    QDir().mkpath(QFileInfo(dosya).absolutePath());
    if (sqlite3_open_v2(dosya.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        // The message belongs to the connection, so it is read before closing. SQLite gives a
        // handle even when opening fails, unless memory ran out, and that handle has to be closed
        // as well.
        if (hata)
            *hata = QStringLiteral("Demo veritabanı açılamadı: %1 (%2)")
                        .arg(dosya, QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : "bellek yetersiz"));
        if (m_db)
            sqlite3_close(m_db);
        // A null handle makes later queries return no rows instead of using a closed connection.
        m_db = nullptr;
        return false;
    }
    // A statement that meets another connection's lock waits up to five seconds before it fails.
    sqlite3_busy_timeout(m_db, 5000);
    if (!semaKur(hata)) {
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    return true;
}

bool DemoVeritabani::semaKur(QString *hata)
{
    // Runs at each opening, so every table is created only if it is missing. The keys and UNIQUE
    // rules do work for the code below: they drive the replacing of records and images, stop a
    // second document with the same GUID, and drop repeated positions.
    static const char *kSema = R"(
        CREATE TABLE IF NOT EXISTS kayit (varlik TEXT NOT NULL, anahtar INTEGER NOT NULL,
            surum INTEGER NOT NULL, veri TEXT NOT NULL, PRIMARY KEY (varlik, anahtar));
        CREATE TABLE IF NOT EXISTS teslim (kullanici_id INTEGER NOT NULL, varlik TEXT NOT NULL,
            anahtar INTEGER NOT NULL, surum INTEGER NOT NULL, PRIMARY KEY (kullanici_id, varlik, anahtar));
        CREATE TABLE IF NOT EXISTS entegrasyon (kullanici_id INTEGER NOT NULL, varlik TEXT NOT NULL,
            anahtar INTEGER NOT NULL, surum INTEGER NOT NULL, PRIMARY KEY (kullanici_id, varlik, anahtar));
        CREATE TABLE IF NOT EXISTS belge (erp_ref INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT NOT NULL UNIQUE,
            kullanici_id INTEGER, m_type INTEGER, trcode INTEGER, ficheno TEXT, clientref INTEGER,
            baslik TEXT NOT NULL, satirlar TEXT NOT NULL, alinma TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS tahsilat (erp_ref INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT NOT NULL UNIQUE,
            kullanici_id INTEGER, fiche_no TEXT, clcard_id INTEGER, toplam REAL, satir TEXT NOT NULL,
            alinma TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS konum (id INTEGER PRIMARY KEY AUTOINCREMENT, kullanici_id INTEGER,
            yerel_id INTEGER, islem_tarihi TEXT, satir TEXT NOT NULL, alinma TEXT NOT NULL,
            UNIQUE (kullanici_id, yerel_id, islem_tarihi));
        CREATE TABLE IF NOT EXISTS islem_log (id INTEGER PRIMARY KEY AUTOINCREMENT, kullanici_id INTEGER,
            log_turu INTEGER, islem_tarihi TEXT, satir TEXT NOT NULL, alinma TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS demo_talebi (id INTEGER PRIMARY KEY AUTOINCREMENT, alici_eposta TEXT,
            firma_unvan TEXT, yetkili TEXT, iletisim_tel TEXT, alinma TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS resim (tur INTEGER NOT NULL, kaynak_ref INTEGER NOT NULL, ad TEXT NOT NULL,
            veri TEXT NOT NULL, PRIMARY KEY (tur, kaynak_ref, ad));
    )";
    char *err = nullptr;
    if (sqlite3_exec(m_db, kSema, nullptr, nullptr, &err) != SQLITE_OK) {
        if (hata)
            *hata = QStringLiteral("Demo veritabanı şeması kurulamadı: %1").arg(QString::fromUtf8(err ? err : ""));
        // SQLite allocates this message, and it must be freed with its own function after the text
        // has been copied.
        sqlite3_free(err);
        return false;
    }
    // The sample company is loaded only while there is no record at all, so later openings keep
    // what was changed or deleted.
    const auto sayi = sorgu("SELECT COUNT(*) FROM kayit");
    if (!sayi.empty() && sayi[0][0].get<qint64>() > 0)
        return true;
    return ornekFirmayiYukle(hata);
}

bool DemoVeritabani::ornekFirmayiYukle(QString *hata)
{
    // A path that starts with ":/" is read from the resources built into the program, so no
    // separate file is needed at run time.
    QFile f(QStringLiteral(":/demo-server/ornek-firma.json"));
    if (!f.open(QIODevice::ReadOnly)) {
        if (hata)
            *hata = QStringLiteral("Örnek firma verisi bulunamadı.");
        return false;
    }
    const QByteArray metin = f.readAll();
    const Json ornek = Json::parse(metin.constBegin(), metin.constEnd(), nullptr, false);
    if (!ornek.is_object()) {
        if (hata)
            *hata = QStringLiteral("Örnek firma verisi okunamadı.");
        return false;
    }
    islem([&] {
        for (const auto &[varlik, anahtar] : satirliVarliklar()) {
            auto it = ornek.find(varlik);
            if (it == ornek.end() || !it->is_array())
                continue;
            // Each row is copied because three of its columns may have to be turned into text, and
            // the parsed sample is const.
            for (Json satir : *it) {
                metneCevir(satir, "OZELLIK_JSON");
                metneCevir(satir, "JSON_OBJECT");
                metneCevir(satir, "SONRAKI_ASAMA_JSON");
                // The result is not used: a sample row without a whole number in its key column is
                // simply left out.
                kayitYaz(varlik, satir);
            }
        }
        // Single values have no key column, so they are written straight under key 1, with version
        // 1.
        for (const std::string &varlik : tekDegerliVarliklar())
            if (auto it = ornek.find(varlik); it != ornek.end())
                calistir("INSERT OR REPLACE INTO kayit (varlik, anahtar, surum, veri) VALUES (?, 1, 1, ?)",
                         {varlik, it->dump()});
        // The object's keys are user IDs as text, and "7" becomes key 7. They must be numeric,
        // because std::stoll throws on other text.
        if (auto it = ornek.find("kullanici_sayfa"); it != ornek.end() && it->is_object())
            for (const auto &kv : it->items())
                calistir("INSERT OR REPLACE INTO kayit (varlik, anahtar, surum, veri) VALUES ('kullanici_sayfa', ?, 1, ?)",
                         {Json(std::stoll(kv.key())), kv.value().dump()});
        // The demo user's ID is kept as a small object under "sunucu", key 1, so it can be read
        // without the sample file.
        if (auto it = ornek.find("demo_kullanici_id"); it != ornek.end() && it->is_number_integer())
            calistir("INSERT OR REPLACE INTO kayit (varlik, anahtar, surum, veri) VALUES ('sunucu', 1, 1, ?)",
                     {Json{{"demo_kullanici_id", *it}}.dump()});
    });
    return true;
}

// ---------------------------------------------------------------------------------------
// Statements

namespace {
// The order of the tests matters: is_number is also true for whole numbers, so these must be
// caught before it or they would be stored as floating point.
void bagla(sqlite3_stmt *st, int i, const Json &v)
{
    if (v.is_null())
        sqlite3_bind_null(st, i);
    else if (v.is_boolean())
        sqlite3_bind_int(st, i, v.get<bool>() ? 1 : 0);
    else if (v.is_number_integer())
        sqlite3_bind_int64(st, i, v.get<qint64>());
    else if (v.is_number())
        sqlite3_bind_double(st, i, v.get<double>());
    else if (v.is_string()) {
        const std::string &s = v.get_ref<const std::string &>();
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so the bound value need not outlive
        // this call.
        sqlite3_bind_text(st, i, s.data(), int(s.size()), SQLITE_TRANSIENT);
    } else {
        // Objects and arrays are stored as their JSON text. The string ends with this block, so
        // here the copy is required.
        const std::string s = v.dump();
        sqlite3_bind_text(st, i, s.data(), int(s.size()), SQLITE_TRANSIENT);
    }
}
} // namespace

// Runs a statement of any kind and collects its rows. An error is only logged, so to the caller a
// failed statement looks like one without rows.
std::vector<DemoVeritabani::Satir> DemoVeritabani::sorgu(const char *sql, const std::vector<Json> &degerler) const
{
    std::vector<Satir> sonuc;
    if (!m_db)
        return sonuc;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK) {
        qWarning("demo veritabanı: %s", sqlite3_errmsg(m_db));
        return sonuc;
    }
    // SQLite numbers its parameters from 1 while the vector starts at 0.
    for (size_t i = 0; i < degerler.size(); ++i)
        bagla(st, int(i + 1), degerler[i]);
    int rc;
    // Stepping is also what carries out an INSERT, UPDATE or DELETE; one that returns no columns
    // ends at once with SQLITE_DONE.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Satir s;
        const int n = sqlite3_column_count(st);
        for (int c = 0; c < n; ++c) {
            // The type is that of the stored value, not of the declared column, so a caller that
            // expects a number must reckon with null.
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: s.emplace_back(qint64(sqlite3_column_int64(st, c))); break;
            case SQLITE_FLOAT: s.emplace_back(sqlite3_column_double(st, c)); break;
            case SQLITE_NULL: s.emplace_back(nullptr); break;
            default:
                // Copied with its byte count, because SQLite's memory for the column is valid only
                // until the next step.
                s.emplace_back(std::string(reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                                           size_t(sqlite3_column_bytes(st, c))));
            }
        }
        sonuc.push_back(std::move(s));
    }
    // Rows read before an error are still returned.
    if (rc != SQLITE_DONE)
        qWarning("demo veritabanı: %s", sqlite3_errmsg(m_db));
    // Reached after an error in stepping too, since an unfinalised statement would keep the
    // connection from closing.
    sqlite3_finalize(st);
    return sonuc;
}

void DemoVeritabani::calistir(const char *sql, const std::vector<Json> &degerler) const { sorgu(sql, degerler); }

namespace {
Json coz(const Json &metin)
{
    // Null stands for a column that is not text. Text that is not valid JSON gives a discarded
    // value instead of an exception, so callers that need an object test is_object.
    if (!metin.is_string())
        return nullptr;
    const std::string &s = metin.get_ref<const std::string &>();
    return Json::parse(s, nullptr, false);
}
} // namespace

// ---------------------------------------------------------------------------------------
// Master data

Json DemoVeritabani::kayitlar(const std::string &varlik) const
{
    Json liste = Json::array();
    // The key order makes answers repeatable, and callers that let the last fitting row win depend
    // on it.
    for (const Satir &s : sorgu("SELECT veri FROM kayit WHERE varlik = ? ORDER BY anahtar", {varlik}))
        liste.push_back(coz(s[0]));
    return liste;
}

std::optional<Json> DemoVeritabani::kayit(const std::string &varlik, qint64 anahtar) const
{
    // An empty result means that no such record exists; a stored JSON null would come back as a
    // value.
    const auto r = sorgu("SELECT veri FROM kayit WHERE varlik = ? AND anahtar = ?", {varlik, anahtar});
    if (r.empty())
        return std::nullopt;
    return coz(r[0][0]);
}

bool DemoVeritabani::kayitYaz(const std::string &varlik, const Json &satir)
{
    const std::string anahtar = varlikAnahtari(varlik);
    if (anahtar.empty() || !satir.is_object())
        return false;
    // The key is read from the row itself and must be a whole number; a number sent as text is
    // refused.
    auto it = satir.find(anahtar);
    if (it == satir.end() || !it->is_number_integer())
        return false;
    // A new record starts at version 1, an existing one goes up by one, say from 3 to 4. That rise
    // is what makes degisenler hand the record to users who confirmed 3, so a changed record must
    // not be written without it.
    calistir("INSERT INTO kayit (varlik, anahtar, surum, veri) VALUES (?, ?, 1, ?) "
             "ON CONFLICT (varlik, anahtar) DO UPDATE SET surum = surum + 1, veri = excluded.veri",
             {varlik, *it, satir.dump()});
    return true;
}

void DemoVeritabani::tekDegerYaz(const std::string &varlik, const Json &deger)
{
    degerYaz(varlik, 1, deger);
}

void DemoVeritabani::degerYaz(const std::string &varlik, qint64 anahtar, const Json &deger)
{
    // Like kayitYaz, but the key comes from the caller and neither the entity nor the value is
    // checked. This serves entities without a key column and values that are not objects.
    calistir("INSERT INTO kayit (varlik, anahtar, surum, veri) VALUES (?, ?, 1, ?) "
             "ON CONFLICT (varlik, anahtar) DO UPDATE SET surum = surum + 1, veri = excluded.veri",
             {varlik, Json(anahtar), deger.dump()});
}

bool DemoVeritabani::kayitGuncelle(const std::string &varlik, qint64 anahtar, const Json &degisiklik)
{
    auto mevcut = kayit(varlik, anahtar);
    if (!mevcut || !mevcut->is_object() || !degisiklik.is_object())
        return false;
    // Merges one level deep: fields not named in the change stay, a nested object is replaced
    // whole. The key is set again afterwards, so a change that carries another key cannot move the
    // record.
    for (const auto &kv : degisiklik.items())
        (*mevcut)[kv.key()] = kv.value();
    (*mevcut)[varlikAnahtari(varlik)] = anahtar;
    return kayitYaz(varlik, *mevcut);
}

bool DemoVeritabani::kayitSil(const std::string &varlik, qint64 anahtar)
{
    // Looked up first because the DELETE does not tell whether there was a row; the caller needs
    // that for its "not found" answer.
    if (!kayit(varlik, anahtar))
        return false;
    calistir("DELETE FROM kayit WHERE varlik = ? AND anahtar = ?", {varlik, anahtar});
    return true;
}

// ---------------------------------------------------------------------------------------
// Incremental download

DemoVeritabani::Degisenler DemoVeritabani::degisenler(int kullanici, const std::string &varlik)
{
    Degisenler d;
    // The outer join keeps records the user never confirmed, with a null version. At version 3, a
    // record confirmed at 2 is returned as changed, and one confirmed at 3 is left out.
    const auto satirlar = sorgu(
        "SELECT k.anahtar, k.surum, k.veri, e.surum FROM kayit k LEFT JOIN entegrasyon e "
        "ON e.kullanici_id = ? AND e.varlik = k.varlik AND e.anahtar = k.anahtar "
        "WHERE k.varlik = ? AND (e.surum IS NULL OR e.surum < k.surum) ORDER BY k.anahtar",
        {kullanici, varlik});
    islem([&] {
        for (const Satir &s : satirlar) {
            (s[3].is_null() ? d.entegreOlmayan : d.guncellenen).push_back(coz(s[2]));
            // Notes the version handed out, not yet confirmed: until onayla is called, the same
            // records come again with the next download.
            calistir("INSERT OR REPLACE INTO teslim (kullanici_id, varlik, anahtar, surum) VALUES (?, ?, ?, ?)",
                     {kullanici, varlik, s[0], s[1]});
        }
    });
    return d;
}

void DemoVeritabani::onayla(int kullanici, const std::string &varlik, const std::vector<qint64> &anahtarlar)
{
    // Confirms the noted version and not the current one. If version 3 was handed out and the
    // record has since become 4, then 3 is confirmed and the next download brings 4. The numbered
    // parameters let three values serve all places, and a key without a record adds nothing.
    islem([&] {
        for (qint64 a : anahtarlar)
            // The version handed out; a record that was never handed out is taken as now.
            calistir("INSERT OR REPLACE INTO entegrasyon (kullanici_id, varlik, anahtar, surum) "
                     "SELECT ?1, ?2, ?3, COALESCE((SELECT surum FROM teslim WHERE kullanici_id = ?1 AND varlik = ?2 "
                     "AND anahtar = ?3), k.surum) FROM kayit k WHERE k.varlik = ?2 AND k.anahtar = ?3",
                     {kullanici, varlik, a});
    });
}

void DemoVeritabani::entegrasyonuSifirla(int kullanici, const std::vector<std::string> &varliklar)
{
    islem([&] {
        // An empty list means all entities of the user. Once the confirmations are gone, the next
        // download returns the records as new.
        if (varliklar.empty()) {
            calistir("DELETE FROM entegrasyon WHERE kullanici_id = ?", {kullanici});
            calistir("DELETE FROM teslim WHERE kullanici_id = ?", {kullanici});
            // Leaves only the lambda; the loop below would have nothing to do for an empty list.
            return;
        }
        for (const std::string &v : varliklar) {
            calistir("DELETE FROM entegrasyon WHERE kullanici_id = ? AND varlik = ?", {kullanici, v});
            calistir("DELETE FROM teslim WHERE kullanici_id = ? AND varlik = ?", {kullanici, v});
        }
    });
}

// ---------------------------------------------------------------------------------------
// Uploads

namespace {
Json alan(const Json &satir, const char *ad)
{
    // A field the client did not send becomes null and is stored as SQL NULL, so incomplete rows
    // can still be kept.
    auto it = satir.find(ad);
    return it == satir.end() ? Json() : *it;
}
} // namespace

bool DemoVeritabani::belgeVar(const QString &guid) const
{
    return !sorgu("SELECT 1 FROM belge WHERE guid = ?", {toStd(guid)}).empty();
}

qint64 DemoVeritabani::belgeEkle(int kullanici, const Json &baslik, const Json &satirlar)
{
    // RETURNING gives the new reference from the insert itself. A missing or repeated GUID breaks
    // the table's rules and stores nothing, which gives -1; callers that accept repeats ask
    // belgeVar first.
    const auto r = sorgu("INSERT INTO belge (guid, kullanici_id, m_type, trcode, ficheno, clientref, baslik, satirlar, alinma) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING erp_ref",
                         {alan(baslik, "GUID"), kullanici, alan(baslik, "M_TYPE"), alan(baslik, "TRCODE"),
                          alan(baslik, "FICHENO"), alan(baslik, "CLIENTREF"), baslik.dump(), satirlar.dump(),
                          toStd(simdi())});
    return r.empty() ? -1 : r[0][0].get<qint64>();
}

// Needs an open database: the count is always one row, but without a connection sorgu returns none
// to index. The other counts below rely on the same.
int DemoVeritabani::belgeSayisi() const { return int(sorgu("SELECT COUNT(*) FROM belge")[0][0].get<qint64>()); }

std::optional<Json> DemoVeritabani::belge(const QString &guid) const
{
    const auto r = sorgu("SELECT baslik, satirlar, erp_ref FROM belge WHERE guid = ?", {toStd(guid)});
    if (r.empty())
        return std::nullopt;
    // The header and lines come back as they were received, with the reference beside them and not
    // inside the header.
    return Json{{"ORDER_FICHE", coz(r[0][0])}, {"ORDER_DETAILS", coz(r[0][1])}, {"LOGICALREF", r[0][2]}};
}

Json DemoVeritabani::belgeBasliklari(qint64 trCode) const
{
    Json liste = Json::array();
    for (const auto &r : sorgu("SELECT baslik, erp_ref FROM belge WHERE trcode = ? ORDER BY erp_ref DESC", {trCode})) {
        Json b = coz(r[0]);
        // Only an object can take the reference set below, so a header of another kind is left
        // out.
        if (!b.is_object())
            continue;
        // Replaces a LOGICALREF the client may have sent, so the number is always the one given by
        // this store.
        b["LOGICALREF"] = r[1];
        liste.push_back(std::move(b));
    }
    return liste;
}

Json DemoVeritabani::belgelerModul(qint64 mType) const
{
    Json liste = Json::array();
    // Selects by M_TYPE across all TRCODE values, newest first, and brings the lines along, unlike
    // belgeBasliklari.
    for (const auto &r : sorgu("SELECT baslik, satirlar, erp_ref FROM belge WHERE m_type = ? ORDER BY erp_ref DESC", {mType}))
        liste.push_back(Json{{"ORDER_FICHE", coz(r[0])}, {"ORDER_DETAILS", coz(r[1])}, {"LOGICALREF", r[2]}});
    return liste;
}

bool DemoVeritabani::tahsilatVar(const QString &guid) const
{
    return !sorgu("SELECT 1 FROM tahsilat WHERE guid = ?", {toStd(guid)}).empty();
}

qint64 DemoVeritabani::tahsilatEkle(int kullanici, const Json &satir)
{
    // SPEC_FIELD3 of the row serves as its GUID here, so tahsilatVar and tahsilat must be asked
    // with that value. As with documents, a missing or repeated one gives -1.
    const auto r = sorgu("INSERT INTO tahsilat (guid, kullanici_id, fiche_no, clcard_id, toplam, satir, alinma) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING erp_ref",
                         {alan(satir, "SPEC_FIELD3"), kullanici, alan(satir, "FICHE_NO"), alan(satir, "CLCARD_ID"),
                          alan(satir, "TOTAL"), satir.dump(), toStd(simdi())});
    return r.empty() ? -1 : r[0][0].get<qint64>();
}

int DemoVeritabani::tahsilatSayisi() const { return int(sorgu("SELECT COUNT(*) FROM tahsilat")[0][0].get<qint64>()); }

std::optional<Json> DemoVeritabani::tahsilat(const QString &guid) const
{
    const auto r = sorgu("SELECT satir, erp_ref FROM tahsilat WHERE guid = ?", {toStd(guid)});
    if (r.empty())
        return std::nullopt;
    Json s = coz(r[0][0]);
    return Json{{"SATIR", s}, {"LOGICALREF", r[0][1]}};
}

void DemoVeritabani::konumEkle(int kullanici, const Json &satir)
{
    // The same user, PK_ID and ISLEM_TARIHI sent again is dropped in silence, so a client may
    // repeat an upload. SQLite treats nulls as different from each other, so rows lacking one of
    // these fields are all kept.
    calistir("INSERT OR IGNORE INTO konum (kullanici_id, yerel_id, islem_tarihi, satir, alinma) VALUES (?, ?, ?, ?, ?)",
             {kullanici, alan(satir, "PK_ID"), alan(satir, "ISLEM_TARIHI"), satir.dump(), toStd(simdi())});
}

Json DemoVeritabani::konumlar() const
{
    Json liste = Json::array();
    for (const Satir &s : sorgu("SELECT kullanici_id, satir FROM konum ORDER BY id"))
        liste.push_back(Json{{"KULLANICI", s[0]}, {"SATIR", coz(s[1])}});
    return liste;
}

int DemoVeritabani::konumSayisi() const { return int(sorgu("SELECT COUNT(*) FROM konum")[0][0].get<qint64>()); }

Json DemoVeritabani::sonKonumlar() const
{
    Json liste = Json::array();
    // The last position is the one received last, by the highest id, not the one with the latest
    // ISLEM_TARIHI: of a user's rows 4 and 9, row 9 is taken.
    const auto r = sorgu("SELECT kullanici_id, satir FROM konum WHERE id IN (SELECT MAX(id) FROM konum GROUP BY kullanici_id) "
                         "ORDER BY kullanici_id");
    for (const auto &s : r) {
        Json satir = Json::parse(s[1].get<std::string>(), nullptr, false);
        if (satir.is_object()) {
            // The user comes from the column filled at upload and replaces a value of that name in
            // the row.
            satir["KULLANICI_ID"] = s[0];
            liste.push_back(std::move(satir));
        }
    }
    return liste;
}

void DemoVeritabani::logEkle(int kullanici, const Json &satir)
{
    calistir("INSERT INTO islem_log (kullanici_id, log_turu, islem_tarihi, satir, alinma) VALUES (?, ?, ?, ?, ?)",
             {kullanici, alan(satir, "LOG_TURU"), alan(satir, "ISLEM_TARIHI"), satir.dump(), toStd(simdi())});
}

// Both days are included and compared by their first ten characters. The search runs over the
// row's JSON text and minds case, so it can match field names as well as values; an empty text
// turns it off. Each plain question mark takes its own value, which is why the user and the text
// are passed twice.
Json DemoVeritabani::loglar(int kullanici, int tur, const QString &gun1, const QString &gun2, const QString &aranan) const
{
    Json liste = Json::array();
    // User 0: every user's.
    const auto r = sorgu("SELECT satir FROM islem_log WHERE (? = 0 OR kullanici_id = ?) AND log_turu = ? "
                         "AND substr(islem_tarihi, 1, 10) BETWEEN ? AND ? AND (? = '' OR instr(satir, ?) > 0) ORDER BY id",
                         {kullanici, kullanici, tur, toStd(gun1.left(10)), toStd(gun2.left(10)), toStd(aranan), toStd(aranan)});
    for (const Satir &s : r)
        liste.push_back(coz(s[0]));
    return liste;
}

int DemoVeritabani::logSayisi() const { return int(sorgu("SELECT COUNT(*) FROM islem_log")[0][0].get<qint64>()); }

void DemoVeritabani::demoTalebiEkle(const QString &eposta, const QString &firma, const QString &yetkili,
                                    const QString &telefon)
{
    calistir("INSERT INTO demo_talebi (alici_eposta, firma_unvan, yetkili, iletisim_tel, alinma) VALUES (?, ?, ?, ?, ?)",
             {toStd(eposta), toStd(firma), toStd(yetkili), toStd(telefon), toStd(simdi())});
}

Json DemoVeritabani::demoTalepleri() const
{
    Json liste = Json::array();
    for (const Satir &s : sorgu("SELECT alici_eposta, firma_unvan, yetkili, iletisim_tel FROM demo_talebi ORDER BY id"))
        liste.push_back({{"alici_eposta", s[0]}, {"firma_unvan", s[1]}, {"yetkili", s[2]}, {"iletisim_tel", s[3]}});
    return liste;
}

void DemoVeritabani::resimYaz(int tur, qint64 kaynak, const QString &ad, const QByteArray &veri)
{
    // The image is kept as Base64 because bagla binds strings as text and the column is text.
    // Saving under the same kind, source and name replaces the earlier image.
    calistir("INSERT OR REPLACE INTO resim (tur, kaynak_ref, ad, veri) VALUES (?, ?, ?, ?)",
             {tur, kaynak, toStd(ad), veri.toBase64().toStdString()});
}

QStringList DemoVeritabani::resimAdlari(int tur, qint64 kaynak) const
{
    QStringList adlar;
    for (const Satir &s : sorgu("SELECT ad FROM resim WHERE tur = ? AND kaynak_ref = ? ORDER BY ad", {tur, kaynak}))
        adlar << toQString(s[0].get<std::string>());
    return adlar;
}

std::optional<QByteArray> DemoVeritabani::resim(int tur, qint64 kaynak, const QString &ad) const
{
    const auto r = sorgu("SELECT veri FROM resim WHERE tur = ? AND kaynak_ref = ? AND ad = ?", {tur, kaynak, toStd(ad)});
    if (r.empty())
        return std::nullopt;
    // Undoes the Base64 of resimYaz, so the caller gets the original bytes.
    return QByteArray::fromBase64(QByteArray::fromStdString(r[0][0].get<std::string>()));
}

bool DemoVeritabani::resimSil(int tur, qint64 kaynak, const QString &ad)
{
    // Asked first so that the result tells whether there was an image to delete.
    if (!resim(tur, kaynak, ad))
        return false;
    calistir("DELETE FROM resim WHERE tur = ? AND kaynak_ref = ? AND ad = ?", {tur, kaynak, toStd(ad)});
    return true;
}
