#include "trigramindeksi.h"

#include "aramadizinleri.h"
#include "qevsqlite.h"
#include "stokaramatablosu.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <sqlite3.h>

namespace {

std::string tetik(const TrigramIndeksi::Tanim &t, const char *ne) { return std::string(t.ad) + "_" + ne; }

// The keys written since the index was last brought up to date.
std::string bekleyenTablo(const TrigramIndeksi::Tanim &t) { return std::string(t.ad) + "_BEKLEYEN"; }

std::string anahtarYaz(const TrigramIndeksi::Tanim &t, const char *kaynak)
{
    return "INSERT OR IGNORE INTO " + bekleyenTablo(t) + " (ANAHTAR) VALUES (" + kaynak + "." + t.anahtar + ");";
}

// The index's definition after its name: its columns and options.
std::string tanimMetni(const TrigramIndeksi::Tanim &t)
{
    std::string kolonlar;
    for (const auto &k : t.kolonlar)
        kolonlar += std::string(k.ad) + ", ";
    return "USING fts5(" + kolonlar + TrigramIndeksi::secenekler() + ")";
}

// The suffixes of the values that `secim` gives (a SELECT of the key as K and the lowered
// value as V, of the rows whose value has `sonekEnKisa` characters or more), as the
// statement's leading WITH: a table S(K, V) of each row's suffixes of that length or more.
std::string sonekleri(const std::string &secim)
{
    const std::string enKisa = std::to_string(TrigramIndeksi::sonekEnKisa);
    return "WITH RECURSIVE S(K, V) AS (" + secim + " UNION ALL SELECT K, substr(V, 2) FROM S WHERE length(V) > " +
           enKisa + ") ";
}

// The suffixes as the table holds them.
std::string sonekDegeri() { return "substr(V, 1, " + std::to_string(TrigramIndeksi::sonekEnUzun) + ")"; }

std::string sonekTanimi(const TrigramIndeksi::Tanim &t, bool varsa)
{
    return std::string("CREATE TABLE ") + (varsa ? "IF NOT EXISTS " : "") + "main." + TrigramIndeksi::sonekTablosu(t) +
           " (SONEK TEXT, ANAHTAR INTEGER, PRIMARY KEY (SONEK, ANAHTAR)) WITHOUT ROWID;";
}

// The source's rows (those whose key `kosul` names, every one when empty) with their
// suffixes: into the table in its order, each page written once.
std::string sonekleriYaz(const TrigramIndeksi::Tanim &t, const std::string &kosul)
{
    const std::string kolon = t.kolonlar.front().ad;
    return sonekleri("SELECT " + std::string(t.anahtar) + ", lower(" + kolon + ") FROM main." + t.kaynak +
                     " WHERE length(" + kolon + ") >= " + std::to_string(TrigramIndeksi::sonekEnKisa) +
                     (kosul.empty() ? "" : " AND " + kosul)) +
           "INSERT OR IGNORE INTO main." + TrigramIndeksi::sonekTablosu(t) + " (SONEK, ANAHTAR) SELECT " + sonekDegeri() +
           ", K FROM S ORDER BY 1, 2";
}

// The triggers only note the key of each row written: an FTS5 table written row by row
// inside the writer's statement flushes its pending terms into a segment of their own at
// every statement (several times the cost of the write itself); the index takes the
// noted rows in one statement instead (TrigramIndeksi::guncelle).
std::string betik(const TrigramIndeksi::Tanim &t)
{
    std::string izlenen = t.anahtar;
    for (const auto &k : t.kolonlar)
        izlenen += std::string(", ") + k.ad;
    const std::string kaynak = std::string("main.") + t.kaynak;
    return std::string("CREATE VIRTUAL TABLE IF NOT EXISTS main.") + t.ad + " " + tanimMetni(t) + ";" +
           TrigramIndeksi::sozlukBetigi(t.ad) +
           (t.sonekli ? sonekTanimi(t, true) : std::string()) +
           "CREATE TABLE IF NOT EXISTS main." + bekleyenTablo(t) + " (ANAHTAR INTEGER PRIMARY KEY);"
           "CREATE TEMP TRIGGER IF NOT EXISTS " + tetik(t, "EKLE") + " AFTER INSERT ON " + kaynak + " BEGIN " +
           anahtarYaz(t, "NEW") + " END;"
           "CREATE TEMP TRIGGER IF NOT EXISTS " + tetik(t, "GUNCELLE") + " AFTER UPDATE OF " + izlenen + " ON " +
           kaynak + " BEGIN " + anahtarYaz(t, "OLD") + anahtarYaz(t, "NEW") + " END;"
           "CREATE TEMP TRIGGER IF NOT EXISTS " + tetik(t, "SIL") + " AFTER DELETE ON " + kaynak + " BEGIN " +
           anahtarYaz(t, "OLD") + " END;";
}

// The index's columns and the source's values for them (folded where the index folds).
std::pair<std::string, std::string> kolonlarVeDegerler(const TrigramIndeksi::Tanim &t)
{
    std::string kolonlar, degerler;
    for (const auto &k : t.kolonlar) {
        kolonlar += std::string(", ") + k.ad;
        degerler += ", " + TrigramIndeksi::dizinDegeri(k.katli ? std::string(StokAramaTablosu::katlamaFonksiyonu) +
                                                                     "(" + k.ad + ")"
                                                               : std::string(k.ad));
    }
    return {kolonlar, degerler};
}

// The pieces of one run of characters between LIKE's wildcards: every third one from the
// start, and the last one (a row holding the run holds them all).
void parcalar(const std::u32string &run, std::vector<std::u32string> &out)
{
    if (run.size() < 3)
        return;
    for (size_t i = 0; i + 3 <= run.size(); i += 3)
        out.push_back(run.substr(i, 3));
    if ((run.size() - 3) % 3)
        out.push_back(run.substr(run.size() - 3));
}

// The handle and its schema cookies (every CREATE and DROP of any connection changes the
// file's; this connection's temporary triggers change the temporary one's).
struct SemaDamgasi
{
    sqlite3 *db = nullptr;
    qint64 ana = -1;
    qint64 gecici = -1;
    bool operator==(const SemaDamgasi &) const = default;
};

std::optional<qint64> semaSurumu(const char *sql)
{
    QevSqlite::Statement st(sql);
    if (!st.ok() || sqlite3_step(st.get()) != SQLITE_ROW)
        return std::nullopt;
    return sqlite3_column_int64(st.get(), 0);
}

std::map<std::string, std::pair<SemaDamgasi, bool>> &hatirlananlar()
{
    static std::map<std::string, std::pair<SemaDamgasi, bool>> m;
    return m;
}

// For each table of noted rows: the handle and its count of rows written when the table
// was last found empty outside a transaction.
std::map<std::string, std::pair<sqlite3 *, sqlite3_int64>> &bosBulunanlar()
{
    static std::map<std::string, std::pair<sqlite3 *, sqlite3_int64>> m;
    return m;
}

// The look at the schema that the living TekBakis took (taken at the first question).
struct Bakis
{
    int derinlik = 0;
    std::optional<SemaDamgasi> damga;
};
Bakis &bakis()
{
    static Bakis b;
    return b;
}

std::optional<SemaDamgasi> semaDamgasi()
{
    const auto ana = semaSurumu("PRAGMA main.schema_version");
    const auto gecici = semaSurumu("PRAGMA temp.schema_version");
    if (!ana || !gecici)
        return std::nullopt;
    return SemaDamgasi{QevSqlite::handle(), *ana, *gecici};
}

} // namespace

TrigramIndeksi::TekBakis::TekBakis() { ++bakis().derinlik; }

TrigramIndeksi::TekBakis::~TekBakis()
{
    if (--bakis().derinlik == 0)
        bakis().damga.reset();
}

bool TrigramIndeksi::hatirla(const std::string &ne, const std::function<bool()> &sor)
{
    if (!QevSqlite::isOpen())
        return false;
    // Inside a transaction the schema may yet be rolled back to a cookie it had before:
    // only what is committed is kept.
    if (!sqlite3_get_autocommit(QevSqlite::handle()))
        return sor();
    Bakis &b = bakis();
    std::optional<SemaDamgasi> damga = b.derinlik > 0 && b.damga ? b.damga : semaDamgasi();
    if (!damga)
        return sor();
    if (b.derinlik > 0)
        b.damga = damga;
    const SemaDamgasi &d = *damga;
    auto &m = hatirlananlar();
    if (auto it = m.find(ne); it != m.end() && it->second.first == d)
        return it->second.second;
    const bool cevap = sor();
    m[ne] = {d, cevap};
    return cevap;
}

void TrigramIndeksi::unut()
{
    hatirlananlar().clear();
    bosBulunanlar().clear();
}

bool TrigramIndeksi::bekleyenOlabilir(const std::string &tablo)
{
    sqlite3 *db = QevSqlite::handle();
    if (!db || !sqlite3_get_autocommit(db))
        return true;
    const auto it = bosBulunanlar().find(tablo);
    return it == bosBulunanlar().end() || it->second != std::make_pair(db, sqlite3_total_changes64(db));
}

void TrigramIndeksi::bekleyenYok(const std::string &tablo)
{
    // Inside a transaction the rows taken in may come back with a rollback.
    sqlite3 *db = QevSqlite::handle();
    if (db && sqlite3_get_autocommit(db))
        bosBulunanlar()[tablo] = {db, sqlite3_total_changes64(db)};
}

const TrigramIndeksi::Tanim &TrigramIndeksi::birimBarkodlari()
{
    static const Tanim t{"M_ITEM_UNIT_ARAMA", "M_ITEM_UNIT", {{"UNIT_BARCODE", false}}, "PK_ID", true};
    return t;
}

const TrigramIndeksi::Tanim &TrigramIndeksi::hizliSatis()
{
    static const Tanim t{"M_VW_ITEMS_HS_TEMP_ARAMA",
                         "M_VW_ITEMS_HS_TEMP",
                         {{"NAME", true}, {"UNIT_BARCODE", false}, {"CODE", false}},
                         "PK_ID_TEMP"};
    return t;
}

const TrigramIndeksi::Tanim &TrigramIndeksi::cariler()
{
    static const Tanim t{"M_CLCARD_ARAMA",
                         "M_CLCARD",
                         {{"DEFINITION_", true}, {"CODE", false}, {"DEFINITION2", false}, {"SPECODE2", false}}};
    return t;
}

DbResult<qint64> TrigramIndeksi::satirSayisi(const std::string &tablo)
{
    auto rows = QevSqlite::query("SELECT count(*) AS N FROM " + QevSqlite::quoteName(tablo));
    if (!rows)
        return DbResult<qint64>::failure(rows.error());
    if (rows->empty() || !rows->front().begin()->is_number_integer())
        return qint64(0);
    return rows->front().begin()->get<qint64>();
}

std::string TrigramIndeksi::secenekler()
{
    // Case kept: the texts come in lowered as LIKE folds them (`dizinDegeri`), so the
    // pieces are the bytes that the short texts' ranges compare.
    return "tokenize='trigram case_sensitive 1', detail=none, columnsize=0";
}

DbStatus TrigramIndeksi::hazirla(const Tanim &t)
{
    unut();
    if (!QevSqlite::isOpen())
        return DbStatus::failure(QStringLiteral("database is not open"));
    if (DbStatus s = StokAramaTablosu::katlamaFonksiyonunuKur(); !s)
        return s;
    auto kolonlar = QevSqlite::tableColumns(t.kaynak);
    if (!kolonlar)
        return DbStatus::failure(kolonlar.error());
    if (std::find(kolonlar->begin(), kolonlar->end(), t.anahtar) == kolonlar->end())
        return DbStatus::failure(
            QStringLiteral("%1 has no %2 column").arg(QLatin1String(t.kaynak), QLatin1String(t.anahtar)));
    for (const auto &k : t.kolonlar)
        if (std::find(kolonlar->begin(), kolonlar->end(), k.ad) == kolonlar->end())
            return DbStatus::failure(
                QStringLiteral("%1 has no %2 column").arg(QLatin1String(t.kaynak), QLatin1String(k.ad)));

    QevSqlite::Transaction tx;
    if (!tx.ok())
        return DbStatus::failure(tx.error());
    // An index of an older form (another definition) is made anew whole, as one out of step.
    const DbResult<bool> eski = tanimiEski(t.ad, tanimMetni(t));
    if (!eski)
        return DbStatus::failure(eski.error());
    // A file of a build that kept no suffixes: they are made with the index.
    const DbResult<bool> sonekVar = t.sonekli ? QevSqlite::tableExists(sonekTablosu(t)) : DbResult<bool>(true);
    if (!sonekVar)
        return DbStatus::failure(sonekVar.error());
    if (DbStatus s = QevSqlite::execScript(betik(t)); !s)
        return s;
    if (*eski || !*sonekVar) {
        if (AramaDizinleri::ertelemeAcik())
            AramaDizinleri::ertelendi(t.ad);
        else if (DbStatus s = yenidenKur(t); !s)
            return s;
        return tx.commit();
    }
    if (auto g = guncelle(t); !g)
        return DbStatus::failure(g.error());
    const auto kopya = satirSayisi(std::string(t.ad) + "_content");
    const auto asil = satirSayisi(t.kaynak);
    if (!kopya)
        return DbStatus::failure(kopya.error());
    if (!asil)
        return DbStatus::failure(asil.error());
    if (*kopya != *asil) {
        if (AramaDizinleri::ertelemeAcik())
            AramaDizinleri::ertelendi(t.ad);
        else if (DbStatus s = yenidenKur(t); !s)
            return s;
    }
    return tx.commit();
}

std::vector<std::string> TrigramIndeksi::yenidenKurBetigi(const Tanim &t)
{
    const auto [kolonlar, degerler] = kolonlarVeDegerler(t);
    // Dropped and made again: quicker than deleting every row (each one's pieces taken out
    // one by one), and an index of an older form takes today's definition.
    std::vector<std::string> l = {std::string("DROP TABLE IF EXISTS main.") + t.ad,
                                  std::string("CREATE VIRTUAL TABLE main.") + t.ad + " " + tanimMetni(t),
                                  std::string("INSERT INTO main.") + t.ad + " (rowid" + kolonlar + ") SELECT " +
                                      t.anahtar + degerler + " FROM main." + t.kaynak};
    if (t.sonekli) {
        l.push_back("DROP TABLE IF EXISTS main." + sonekTablosu(t));
        l.push_back(sonekTanimi(t, false));
        l.push_back(sonekleriYaz(t, {}));
    }
    l.push_back("DELETE FROM main." + bekleyenTablo(t));
    return l;
}

DbStatus TrigramIndeksi::yenidenKur(const Tanim &t)
{
    QevSqlite::Transaction tx;
    if (!tx.ok())
        return DbStatus::failure(tx.error());
    for (const std::string &sql : yenidenKurBetigi(t))
        if (DbStatus s = QevSqlite::exec(sql); !s)
            return s;
    return tx.commit();
}

const TrigramIndeksi::Tanim *TrigramIndeksi::tanim(const std::string &ad)
{
    for (const Tanim *t : {&birimBarkodlari(), &cariler(), &hizliSatis()})
        if (ad == t->ad)
            return t;
    return nullptr;
}

DbResult<qint64> TrigramIndeksi::bekleyenSinir(const std::string &tablo, const char *anahtar, int sinir)
{
    // All of them, or the keys up to the `sinir`-th smallest.
    if (sinir <= 0)
        return std::numeric_limits<qint64>::max();
    auto rows = QevSqlite::query("SELECT " + std::string(anahtar) + " AS K FROM main." + tablo + " ORDER BY 1 LIMIT 1 OFFSET ?",
                                 {Json(sinir - 1)});
    if (!rows)
        return DbResult<qint64>::failure(rows.error());
    if (rows->empty() || !rows->front().at("K").is_number_integer())
        return std::numeric_limits<qint64>::max();
    return rows->front().at("K").get<qint64>();
}

DbResult<bool> TrigramIndeksi::guncelle(const Tanim &t, int sinir)
{
    using R = DbResult<bool>;
    const std::string bekleyen = "main." + bekleyenTablo(t);
    if (!bekleyenOlabilir(bekleyen))
        return false;
    auto var = QevSqlite::query("SELECT EXISTS (SELECT 1 FROM " + bekleyen + ") AS V");
    if (!var)
        return R::failure(var.error());
    if (var->empty() || var->front().value("V", 0) == 0) {
        bekleyenYok(bekleyen);
        return false;
    }
    const auto ust = bekleyenSinir(bekleyenTablo(t), "ANAHTAR", sinir);
    if (!ust)
        return R::failure(ust.error());
    QevSqlite::Transaction tx;
    if (!tx.ok())
        return R::failure(tx.error());
    const auto [kolonlar, degerler] = kolonlarVeDegerler(t);
    const std::string anahtarlar = "(SELECT ANAHTAR FROM " + bekleyen + " WHERE ANAHTAR <= ?)";
    const DbParams p{Json(*ust)};
    // A row leaves the index with what it went in with (the index keeps its texts), and
    // comes back with its texts of now, unless it was deleted. Its suffixes go first, made
    // from the text the index holds (lowered, two spaces after it).
    if (t.sonekli) {
        const std::string kolon = std::string("F.") + t.kolonlar.front().ad;
        const std::string eski =
            sonekleri("SELECT B.ANAHTAR, substr(" + kolon + ", 1, length(" + kolon + ") - 2) FROM " + bekleyen +
                      " B JOIN main." + t.ad + " F ON F.rowid = B.ANAHTAR WHERE B.ANAHTAR <= ? AND length(" + kolon +
                      ") >= " + std::to_string(sonekEnKisa + 2)) +
            "DELETE FROM main." + sonekTablosu(t) + " WHERE (SONEK, ANAHTAR) IN (SELECT " + sonekDegeri() + ", K FROM S)";
        if (DbStatus s = QevSqlite::exec(eski, p); !s)
            return R::failure(s.error());
    }
    if (DbStatus s = QevSqlite::exec(std::string("DELETE FROM main.") + t.ad + " WHERE rowid IN " + anahtarlar, p); !s)
        return R::failure(s.error());
    if (DbStatus s = QevSqlite::exec(std::string("INSERT INTO main.") + t.ad + " (rowid" + kolonlar + ") SELECT " +
                                         t.anahtar + degerler + " FROM main." + t.kaynak + " WHERE " + t.anahtar +
                                         " IN " + anahtarlar + " ORDER BY " + t.anahtar,
                                     p);
        !s)
        return R::failure(s.error());
    if (t.sonekli)
        if (DbStatus s = QevSqlite::exec(sonekleriYaz(t, std::string(t.anahtar) + " IN " + anahtarlar), p); !s)
            return R::failure(s.error());
    if (DbStatus s = QevSqlite::exec("DELETE FROM " + bekleyen + " WHERE ANAHTAR <= ?", p); !s)
        return R::failure(s.error());
    if (DbStatus s = tx.commit(); !s)
        return R::failure(s.error());
    if (*ust != std::numeric_limits<qint64>::max())
        return true;
    bekleyenYok(bekleyen);
    return false;
}

DbResult<bool> TrigramIndeksi::hepsiniGuncelle(int sinir)
{
    bool kalan = false;
    if (StokAramaTablosu::dizinHazir()) {
        const DbResult<bool> g = StokAramaTablosu::dizinGuncelle(sinir);
        if (!g)
            return g;
        kalan = *g;
    }
    for (const Tanim *t : {&birimBarkodlari(), &cariler(), &hizliSatis()})
        if (hazir(*t)) {
            const DbResult<bool> g = guncelle(*t, sinir);
            if (!g)
                return g;
            kalan = kalan || *g;
        }
    return kalan;
}

bool TrigramIndeksi::hazir(const Tanim &t)
{
    // An index out of step that is being made anew gives no candidates.
    if (AramaDizinleri::bekliyor(t.ad))
        return false;
    return hatirla(t.ad, [&t] {
        const auto n = QevSqlite::query(
            "SELECT (SELECT count(*) FROM temp.sqlite_master WHERE type = 'trigger' AND name IN (?, ?, ?)) + "
            "(SELECT count(*) FROM main.sqlite_master WHERE type = 'table' AND name IN (?, ?, ?)) AS N",
            {tetik(t, "EKLE"), tetik(t, "GUNCELLE"), tetik(t, "SIL"), t.ad, bekleyenTablo(t),
             t.sonekli ? sonekTablosu(t) : bekleyenTablo(t)});
        return n && !n->empty() && n->front().value("N", 0) == (t.sonekli ? 6 : 5);
    });
}

DbStatus TrigramIndeksi::sil(const Tanim &t)
{
    unut();
    // The triggers go with their table when the reset drops it; they go here otherwise,
    // so that no trigger writes into the dropped index.
    for (const char *ne : {"EKLE", "GUNCELLE", "SIL"})
        if (DbStatus s = QevSqlite::exec("DROP TRIGGER IF EXISTS temp." + tetik(t, ne)); !s)
            return s;
    if (DbStatus s = QevSqlite::exec("DROP TABLE IF EXISTS main." + bekleyenTablo(t)); !s)
        return s;
    if (t.sonekli)
        if (DbStatus s = QevSqlite::exec("DROP TABLE IF EXISTS main." + sonekTablosu(t)); !s)
            return s;
    if (DbStatus s = QevSqlite::exec("DROP TABLE IF EXISTS " + sozluk(t.ad)); !s)
        return s;
    return QevSqlite::exec(std::string("DROP TABLE IF EXISTS main.") + t.ad);
}

std::string TrigramIndeksi::kucukHarfli(const QString &metin)
{
    std::string s = metin.toStdString();
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

std::string TrigramIndeksi::dizinDegeri(const std::string &ifade)
{
    // SQLite's lower() lowers the ASCII capitals only, as LIKE folds them.
    return "lower(" + ifade + ") || '  '";
}

std::string TrigramIndeksi::sozluk(const std::string &dizin) { return "temp." + dizin + "_SOZLUK"; }

std::string TrigramIndeksi::sozlukBetigi(const std::string &dizin)
{
    return "CREATE VIRTUAL TABLE IF NOT EXISTS " + sozluk(dizin) + " USING fts5vocab(main, " + dizin + ", instance);";
}

bool TrigramIndeksi::sozlukHazir(const std::string &dizin)
{
    return hatirla(sozluk(dizin), [&dizin] {
        const auto n = QevSqlite::query("SELECT count(*) AS N FROM temp.sqlite_master WHERE type = 'table' AND name = ?",
                                        {dizin + "_SOZLUK"});
        return n && !n->empty() && n->front().value("N", 0) == 1;
    });
}

DbResult<bool> TrigramIndeksi::tanimiEski(const std::string &dizin, const std::string &tanim)
{
    auto rows = QevSqlite::query("SELECT sql AS S FROM main.sqlite_master WHERE type = 'table' AND name = ?", {dizin});
    if (!rows)
        return DbResult<bool>::failure(rows.error());
    if (rows->empty() || !rows->front().at("S").is_string())
        return false;
    const std::string &sql = rows->front().at("S").get_ref<const std::string &>();
    const size_t yer = sql.find("USING ");
    return yer == std::string::npos || sql.compare(yer, std::string::npos, tanim) != 0;
}

std::optional<TrigramIndeksi::Aralik> TrigramIndeksi::kisaAralik(const QString &metin)
{
    const std::u32string harfler = metin.toStdU32String();
    if (harfler.empty() || harfler.size() > 2)
        return std::nullopt;
    for (const char32_t c : harfler)
        if (c == U'%' || c == U'_' || c == 0)
            return std::nullopt;
    // The index's pieces are three characters long: those that begin with the text lie
    // between it and the text followed by the greatest character(s).
    Aralik a;
    a.alt = kucukHarfli(metin);
    a.ust = a.alt;
    for (size_t i = harfler.size(); i < 3; ++i)
        a.ust += "\xF4\x8F\xBF\xBF";
    return a;
}

std::string TrigramIndeksi::sonekTablosu(const Tanim &t) { return std::string(t.ad) + "_SONEK"; }

std::optional<TrigramIndeksi::Aralik> TrigramIndeksi::sonekAraligi(const QString &metin)
{
    std::u32string harfler = QString::fromStdString(kucukHarfli(metin)).toStdU32String();
    if (harfler.size() < size_t(sonekEnKisa))
        return std::nullopt;
    for (const char32_t c : harfler)
        if (c == U'%' || c == U'_' || c == 0)
            return std::nullopt;
    // The table holds its suffixes cut to that many characters.
    harfler.resize(std::min(harfler.size(), size_t(sonekEnUzun)));
    Aralik a;
    a.alt = QString::fromStdU32String(harfler).toStdString();
    // Every text that begins with `alt` lies below `alt` with its last character one
    // higher (UTF-8 keeps the characters' order byte by byte); the greatest character
    // has none higher, the one before it is raised then.
    while (!harfler.empty() && harfler.back() >= 0x10FFFF)
        harfler.pop_back();
    if (!harfler.empty()) {
        char32_t &son = harfler.back();
        son = son == 0xD7FF ? 0xE000 : son + 1;
        a.ust = QString::fromStdU32String(harfler).toStdString();
    }
    return a;
}

std::optional<DbResult<Rows>> TrigramIndeksi::adimSinirli(int adim, const std::function<DbResult<Rows>()> &oku)
{
    sqlite3 *db = QevSqlite::handle();
    // Looked at every thousand steps (every step for a limit below that).
    const int aralik = std::clamp(adim, 1, 1000);
    int kalan = std::max(1, adim / aralik);
    sqlite3_progress_handler(
        db, aralik, [](void *p) { return --*static_cast<int *>(p) <= 0 ? 1 : 0; }, &kalan);
    DbResult<Rows> rows = oku();
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    if (rows || kalan > 0)
        return rows;
    return std::nullopt;
}

namespace {

// The pieces of a LIKE pattern's text (lowered as the index's values are), each once and
// quoted for FTS5: of each run between LIKE's wildcards every third one and the last
// (`parcalar`), or with `hepsi` every one of them.
std::vector<std::string> tirnakliParcalar(const QString &metin, bool hepsi)
{
    std::vector<std::u32string> bulunan;
    auto ekle = [&bulunan, hepsi](const std::u32string &run) {
        if (!hepsi)
            parcalar(run, bulunan);
        else
            for (size_t i = 0; i + 3 <= run.size(); ++i)
                bulunan.push_back(run.substr(i, 3));
    };
    std::u32string run;
    // The index holds its texts with the ASCII capitals lowered (LIKE's own folding).
    for (const char32_t c : QString::fromStdString(TrigramIndeksi::kucukHarfli(metin)).toStdU32String()) {
        if (c == U'%' || c == U'_') {
            ekle(run);
            run.clear();
            continue;
        }
        run += c;
    }
    ekle(run);
    std::vector<std::string> sonuc;
    std::vector<std::u32string> alinan;
    for (const std::u32string &p : bulunan) {
        if (std::find(alinan.begin(), alinan.end(), p) != alinan.end())
            continue;
        alinan.push_back(p);
        std::string tirnakli = "\"";
        for (const char c : QString::fromStdU32String(p).toStdString()) {
            if (c == '"')
                tirnakli += '"';
            tirnakli += c;
        }
        sonuc.push_back(tirnakli + "\"");
    }
    return sonuc;
}

std::string hepsiGerekli(const std::vector<std::string> &parcalar)
{
    std::string sorgu;
    for (const std::string &p : parcalar)
        sorgu += (sorgu.empty() ? "" : " AND ") + p;
    return sorgu;
}

// The query text of `eslesme` for one text, narrowed to its pieces that name fewer than
// `sinir` rows of the index (see `seyrekEslesmeIkili`).
std::string seyrekEslesme(const TrigramIndeksi::Tanim &t, const QString &metin, int sinir)
{
    const std::vector<std::string> hepsi = tirnakliParcalar(metin, true);
    if (hepsi.size() < 2)
        return hepsiGerekli(hepsi);
    QevSqlite::Statement say("SELECT count(*) FROM (SELECT 1 FROM " + std::string(t.ad) + " WHERE " + t.ad +
                             " MATCH ? LIMIT " + std::to_string(sinir) + ")");
    std::vector<std::string> seyrek;
    for (const std::string &p : hepsi) {
        if (!say.ok())
            break;
        sqlite3_reset(say.get());
        sqlite3_bind_text(say.get(), 1, p.c_str(), int(p.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(say.get()) == SQLITE_ROW && sqlite3_column_int64(say.get(), 0) < sinir)
            seyrek.push_back(p);
    }
    return seyrek.empty() ? TrigramIndeksi::eslesme(metin) : hepsiGerekli(seyrek);
}

} // namespace

std::string TrigramIndeksi::eslesme(const QString &metin) { return hepsiGerekli(tirnakliParcalar(metin, false)); }

std::string TrigramIndeksi::seyrekEslesmeIkili(const Tanim &t, const QString &katli, const QString &duz, int sinir)
{
    // The folding keeps the number of characters: both have pieces, or neither.
    if (eslesme(katli).empty() || eslesme(duz).empty())
        return {};
    const std::string a = seyrekEslesme(t, katli, sinir);
    const std::string b = katli == duz ? a : seyrekEslesme(t, duz, sinir);
    if (a == b)
        return a;
    return "(" + a + ") OR (" + b + ")";
}

std::string TrigramIndeksi::eslesmeIkili(const QString &katli, const QString &duz)
{
    const std::string a = eslesme(katli);
    const std::string b = eslesme(duz);
    // The folding keeps the number of characters: both have pieces, or neither.
    if (a.empty() || b.empty())
        return {};
    if (a == b)
        return a;
    return "(" + a + ") OR (" + b + ")";
}
