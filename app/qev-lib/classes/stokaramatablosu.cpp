#include "stokaramatablosu.h"

#include "aramadizinleri.h"
#include "qevsqlite.h"
#include "trigramindeksi.h"

#include <QDebug>

#include <algorithm>
#include <limits>
#include <sqlite3.h>
#include <vector>

namespace {

// The triggers live in the connection's temporary schema: they call the folding
// function, which only this program's connection has.
const char *const kEkleTetik = "M_ITEMS_ARAMA_EKLE";
const char *const kGuncelleTetik = "M_ITEMS_ARAMA_GUNCELLE";
const char *const kSilTetik = "M_ITEMS_ARAMA_SIL";

std::string k(const std::string &kolon) { return std::string(StokAramaTablosu::katlamaFonksiyonu) + "(" + kolon + ")"; }

std::string kopyaYaz(const char *kaynak)
{
    const std::string s = kaynak;
    return std::string("INSERT OR REPLACE INTO ") + StokAramaTablosu::tablo +
           " (SK_PK_ID, CODE_K, NAME_K, NAME2_K) VALUES (" + s + ".PK_ID, " + k(s + ".CODE") + ", " +
           k(s + ".NAME") + ", " + k(s + ".NAME2") + ");";
}

// The noted rows of the index: for each item written since the index was last brought up
// to date, whether the index holds it and with which texts (the copy's, before the first
// write changed them). The index takes them in one statement (StokAramaTablosu::
// dizinGuncelle): written row by row inside the writer's statement, an FTS5 table flushes
// its terms into a segment of their own at every statement.
const char *const kBekleyen = "M_ITEMS_ARAMA_DIZIN_BEKLEYEN";

std::string dizineNotEt(const std::string &anahtar)
{
    return std::string("INSERT OR IGNORE INTO ") + kBekleyen +
           " (SK_PK_ID, VARDI, CODE_K, NAME_K, NAME2_K) SELECT K.A, A.SK_PK_ID IS NOT NULL, A.CODE_K, A.NAME_K, "
           "A.NAME2_K FROM (SELECT " + anahtar + " AS A) K LEFT JOIN " + StokAramaTablosu::tablo +
           " A ON A.SK_PK_ID = K.A;";
}

// The index reads the copy's texts through a view that gives them as the index holds
// them (lowered, two spaces after; plain SQL, so another program can read it too).
const char *const kDizinKaynagi = "M_ITEMS_ARAMA_DIZIN_KAYNAK";

std::string dizinDegerleri()
{
    std::string l;
    for (const char *k : {"CODE_K", "NAME_K", "NAME2_K"})
        l += ", " + TrigramIndeksi::dizinDegeri(k);
    return l;
}

std::string dizinTanimi()
{
    return std::string("USING fts5(CODE_K, NAME_K, NAME2_K, content='") + kDizinKaynagi +
           "', content_rowid='SK_PK_ID', " + TrigramIndeksi::secenekler() + ")";
}

std::string kaynakGorunumu()
{
    return std::string("CREATE VIEW IF NOT EXISTS main.") + kDizinKaynagi + " AS SELECT SK_PK_ID, " +
           TrigramIndeksi::dizinDegeri("CODE_K") + " AS CODE_K, " + TrigramIndeksi::dizinDegeri("NAME_K") +
           " AS NAME_K, " + TrigramIndeksi::dizinDegeri("NAME2_K") + " AS NAME2_K FROM " + StokAramaTablosu::tablo;
}

std::string betik(bool dizinli)
{
    const std::string t = StokAramaTablosu::tablo;
    const auto d = [dizinli](std::string sql) { return dizinli ? sql : std::string(); };
    return d(std::string("CREATE TABLE IF NOT EXISTS main.") + kBekleyen +
             " (SK_PK_ID INTEGER PRIMARY KEY, VARDI INTEGER, CODE_K text, NAME_K text, NAME2_K text);") +
           "CREATE TEMP TRIGGER IF NOT EXISTS " + std::string(kEkleTetik) + " AFTER INSERT ON main.M_ITEMS BEGIN " +
           d(dizineNotEt("NEW.PK_ID")) + kopyaYaz("NEW") + " END;"
           "CREATE TEMP TRIGGER IF NOT EXISTS " + kGuncelleTetik +
           " AFTER UPDATE OF PK_ID, CODE, NAME, NAME2 ON main.M_ITEMS BEGIN " + d(dizineNotEt("OLD.PK_ID")) +
           d(dizineNotEt("NEW.PK_ID")) + "DELETE FROM " + t +
           " WHERE SK_PK_ID = OLD.PK_ID AND OLD.PK_ID IS NOT NEW.PK_ID; " + kopyaYaz("NEW") + " END;"
           "CREATE TEMP TRIGGER IF NOT EXISTS " + kSilTetik + " AFTER DELETE ON main.M_ITEMS BEGIN " +
           d(dizineNotEt("OLD.PK_ID")) + "DELETE FROM " + t + " WHERE SK_PK_ID = OLD.PK_ID; END;";
}

// The search walks the items in code order and reaches each item's units and default
// picture. The barcode has no index of its own: the search looks for the typed text
// anywhere in a barcode (so an index could only serve an exact match, which would leave
// out rows the search must give), and the index would slow every unit the downloads
// write; a scanned code is looked up in the barcodes' suffixes, which their trigram index
// keeps up to date with itself (TrigramIndeksi::sonekTablosu). An index whose columns an
// older file lacks is left out.
struct Indeks
{
    const char *ad;
    const char *tablo;
    std::vector<const char *> kolonlar;
};
const std::vector<Indeks> &indeksler()
{
    static const std::vector<Indeks> l = {
        {"IX_M_ITEMS_CODE", "M_ITEMS", {"CODE"}},
        {"IX_M_ITEM_UNIT_ITEMREF", "M_ITEM_UNIT", {"ITEMREF"}},
        {"IX_M_IMAGE_SOURCE_REF", "M_IMAGE", {"SOURCE_REF", "IMAGE_TYPE", "DEFAULT_IMAGE"}},
    };
    return l;
}

DbStatus indeksleriYap()
{
    // A file made by a build that indexed the barcode: that index only slowed the writes.
    if (DbStatus s = QevSqlite::exec("DROP INDEX IF EXISTS IX_M_ITEM_UNIT_UNIT_BARCODE"); !s)
        return s;
    for (const Indeks &i : indeksler()) {
        auto kolonlar = QevSqlite::tableColumns(i.tablo);
        if (!kolonlar)
            return DbStatus::failure(kolonlar.error());
        std::string liste;
        bool tam = true;
        for (const char *k : i.kolonlar) {
            tam = tam && std::find(kolonlar->begin(), kolonlar->end(), k) != kolonlar->end();
            liste += (liste.empty() ? "" : ", ") + std::string(k);
        }
        if (!tam)
            continue;
        if (DbStatus s = QevSqlite::exec(std::string("CREATE INDEX IF NOT EXISTS ") + i.ad + " ON " + i.tablo + " (" +
                                         liste + ")");
            !s)
            return s;
    }
    return {};
}

// Writes the folding of `s` into `out`, which holds at least twice its bytes (each
// capital I becomes the two bytes of ı); answers the bytes written.
size_t katlaYaz(std::string_view s, char *out)
{
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == 'I') { // ı
            out[n++] = char(0xC4);
            out[n++] = char(0xB1);
            continue;
        }
        if (c >= 0xC3 && c <= 0xC5 && i + 1 < s.size()) {
            const auto d = static_cast<unsigned char>(s[i + 1]);
            if (c == 0xC4 && d == 0xB0) { // İ i
                out[n++] = 'i';
                ++i;
                continue;
            }
            // Ö ö, Ç ç, Ü ü (C3 ..), Ğ ğ (C4 9E), Ş ş (C5 9E): the same lead byte.
            unsigned char kucuk = 0;
            if (c == 0xC3 && (d == 0x96 || d == 0x87 || d == 0x9C))
                kucuk = static_cast<unsigned char>(d + 0x20);
            else if ((c == 0xC4 || c == 0xC5) && d == 0x9E)
                kucuk = 0x9F;
            if (kucuk) {
                out[n++] = char(c);
                out[n++] = char(kucuk);
                ++i;
                continue;
            }
        }
        out[n++] = char(c);
    }
    return n;
}

// The SQL form of the folding: one buffer, handed to SQLite without a further copy
// (the items' triggers call it three times for every item written).
void katlaFonksiyon(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int bayt = sqlite3_value_bytes(argv[0]);
    char *out = static_cast<char *>(sqlite3_malloc64(sqlite3_uint64(bayt) * 2 + 1));
    if (!out) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    const size_t n = katlaYaz(std::string_view(p ? p : "", size_t(bayt)), out);
    sqlite3_result_text64(ctx, out, n, sqlite3_free, SQLITE_UTF8);
}

} // namespace

std::string StokAramaTablosu::katla(std::string_view s)
{
    std::string out(s.size() * 2, '\0');
    out.resize(katlaYaz(s, out.data()));
    return out;
}

DbStatus StokAramaTablosu::katlamaFonksiyonunuKur() { return katlamaFonksiyonunuKur(QevSqlite::handle()); }

DbStatus StokAramaTablosu::katlamaFonksiyonunuKur(sqlite3 *db)
{
    if (!db)
        return DbStatus::failure(QStringLiteral("database is not open"));
    // Once per handle: SQLite refuses to replace a function while a statement runs.
    sqlite3_stmt *dene = nullptr;
    const std::string sinama = std::string("SELECT ") + katlamaFonksiyonu + "('')";
    const bool var = sqlite3_prepare_v2(db, sinama.c_str(), -1, &dene, nullptr) == SQLITE_OK;
    sqlite3_finalize(dene);
    if (var)
        return {};
    if (sqlite3_create_function_v2(db, katlamaFonksiyonu, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   katlaFonksiyon, nullptr, nullptr, nullptr) != SQLITE_OK)
        return DbStatus::failure(QString::fromUtf8(sqlite3_errmsg(db)));
    return {};
}

DbStatus StokAramaTablosu::hazirla()
{
    // A handle opened anew: nothing known of its schema holds.
    TrigramIndeksi::unut();
    sqlite3 *db = QevSqlite::handle();
    if (!db)
        return DbStatus::failure(QStringLiteral("database is not open"));
    auto items = QevSqlite::tableColumns("M_ITEMS");
    if (!items)
        return DbStatus::failure(items.error());
    for (const char *kolon : {"PK_ID", "CODE", "NAME", "NAME2"})
        if (std::find(items->begin(), items->end(), kolon) == items->end())
            return DbStatus::failure(QStringLiteral("M_ITEMS has no %1 column").arg(QLatin1String(kolon)));

    if (DbStatus s = katlamaFonksiyonunuKur(); !s)
        return s;

    QevSqlite::Transaction tx;
    if (!tx.ok())
        return DbStatus::failure(tx.error());
    auto vardi = QevSqlite::tableExists(tablo);
    if (!vardi)
        return DbStatus::failure(vardi.error());
    auto dizinVardi = QevSqlite::tableExists(dizin);
    if (!dizinVardi)
        return DbStatus::failure(dizinVardi.error());
    if (DbStatus s = QevSqlite::exec(std::string("CREATE TABLE IF NOT EXISTS ") + tablo +
                                     " (SK_PK_ID INTEGER PRIMARY KEY, CODE_K text, NAME_K text, NAME2_K text)");
        !s)
        return s;
    // Without its index (a library without FTS5) the copy still serves the search.
    bool dizinli = true;
    // An index of an older form is made anew whole.
    const DbResult<bool> dizinEski = TrigramIndeksi::tanimiEski(dizin, dizinTanimi());
    if (!dizinEski)
        return DbStatus::failure(dizinEski.error());
    {
        QevSqlite::Transaction dizinTx;
        DbStatus s = dizinTx.ok() ? QevSqlite::exec(kaynakGorunumu()) : DbStatus::failure(dizinTx.error());
        if (s)
            s = QevSqlite::exec(std::string("CREATE VIRTUAL TABLE IF NOT EXISTS main.") + dizin + " " + dizinTanimi());
        if (s)
            s = QevSqlite::execScript(TrigramIndeksi::sozlukBetigi(dizin));
        if (s)
            dizinTx.commit();
        else {
            qWarning().noquote() << "Ürün arama dizini kurulamadı:" << s.error();
            dizinli = false;
        }
    }
    if (DbStatus s = QevSqlite::execScript(betik(dizinli)); !s)
        return s;
    if (DbStatus s = indeksleriYap(); !s)
        return s;
    const auto kopya = TrigramIndeksi::satirSayisi(tablo);
    const auto asil = TrigramIndeksi::satirSayisi("M_ITEMS");
    if (!kopya)
        return DbStatus::failure(kopya.error());
    if (!asil)
        return DbStatus::failure(asil.error());
    if (!*vardi || *kopya != *asil) {
        if (AramaDizinleri::ertelemeAcik())
            AramaDizinleri::ertelendi(tablo);
        else if (DbStatus s = yenidenKur(); !s)
            return s;
    } else if (dizinli && (!*dizinVardi || *dizinEski)) {
        if (AramaDizinleri::ertelemeAcik())
            AramaDizinleri::ertelendi(dizin);
        else if (DbStatus s = dizinYenidenKur(); !s)
            return s;
    } else if (dizinli) {
        if (auto g = dizinGuncelle(); !g)
            return DbStatus::failure(g.error());
    }
    return tx.commit();
}

std::vector<std::string> StokAramaTablosu::yenidenKurBetigi(bool dizinli)
{
    const std::string t = tablo;
    std::vector<std::string> l = {"DELETE FROM " + t,
                                  "INSERT INTO " + t + " (SK_PK_ID, CODE_K, NAME_K, NAME2_K) SELECT PK_ID, " + k("CODE") +
                                      ", " + k("NAME") + ", " + k("NAME2") + " FROM M_ITEMS"};
    if (dizinli)
        for (std::string &d : dizinYenidenKurBetigi())
            l.push_back(std::move(d));
    return l;
}

std::vector<std::string> StokAramaTablosu::dizinYenidenKurBetigi()
{
    // Dropped and made again with today's definition, then filled from the copy.
    return {std::string("DROP TABLE IF EXISTS main.") + dizin,
            kaynakGorunumu(),
            std::string("CREATE VIRTUAL TABLE main.") + dizin + " " + dizinTanimi(),
            std::string("INSERT INTO ") + dizin + " (" + dizin + ") VALUES ('rebuild')",
            std::string("DELETE FROM main.") + kBekleyen};
}

DbStatus StokAramaTablosu::yenidenKur()
{
    QevSqlite::Transaction tx;
    if (!tx.ok())
        return DbStatus::failure(tx.error());
    for (const std::string &sql : yenidenKurBetigi(dizinHazir()))
        if (DbStatus s = QevSqlite::exec(sql); !s)
            return s;
    return tx.commit();
}

DbStatus StokAramaTablosu::dizinYenidenKur()
{
    QevSqlite::Transaction tx;
    if (!tx.ok())
        return DbStatus::failure(tx.error());
    for (const std::string &sql : dizinYenidenKurBetigi())
        if (DbStatus s = QevSqlite::exec(sql); !s)
            return s;
    return tx.commit();
}

DbResult<bool> StokAramaTablosu::dizinGuncelle(int sinir)
{
    using R = DbResult<bool>;
    const std::string bekleyen = std::string("main.") + kBekleyen;
    if (!TrigramIndeksi::bekleyenOlabilir(bekleyen))
        return false;
    auto var = QevSqlite::query("SELECT EXISTS (SELECT 1 FROM " + bekleyen + ") AS V");
    if (!var)
        return R::failure(var.error());
    if (var->empty() || var->front().value("V", 0) == 0) {
        TrigramIndeksi::bekleyenYok(bekleyen);
        return false;
    }
    const auto ust = TrigramIndeksi::bekleyenSinir(kBekleyen, "SK_PK_ID", sinir);
    if (!ust)
        return R::failure(ust.error());
    QevSqlite::Transaction tx;
    if (!tx.ok())
        return R::failure(tx.error());
    const DbParams p{Json(*ust)};
    const std::string d = dizin;
    // The rows leave the index with the texts they went in with, then the copy's rows of
    // now come in (a deleted item has none).
    if (DbStatus s = QevSqlite::exec("INSERT INTO " + d + " (" + d + ", rowid, CODE_K, NAME_K, NAME2_K) SELECT "
                                     "'delete', SK_PK_ID" + dizinDegerleri() + " FROM " + bekleyen +
                                     " WHERE VARDI AND SK_PK_ID <= ? ORDER BY SK_PK_ID",
                                     p);
        !s)
        return R::failure(s.error());
    if (DbStatus s = QevSqlite::exec("INSERT INTO " + d + " (rowid, CODE_K, NAME_K, NAME2_K) SELECT SK_PK_ID" +
                                     dizinDegerleri() + " FROM " + tablo + " WHERE SK_PK_ID IN (SELECT SK_PK_ID FROM " +
                                     bekleyen + " WHERE SK_PK_ID <= ?) ORDER BY SK_PK_ID",
                                     p);
        !s)
        return R::failure(s.error());
    if (DbStatus s = QevSqlite::exec("DELETE FROM " + bekleyen + " WHERE SK_PK_ID <= ?", p); !s)
        return R::failure(s.error());
    if (DbStatus s = tx.commit(); !s)
        return R::failure(s.error());
    if (*ust != std::numeric_limits<qint64>::max())
        return true;
    TrigramIndeksi::bekleyenYok(bekleyen);
    return false;
}

bool StokAramaTablosu::dizinHazir()
{
    if (!hazir() || AramaDizinleri::bekliyor(dizin))
        return false;
    return TrigramIndeksi::hatirla(dizin, [] {
        // The triggers note the index's rows only when it was there as they were made.
        const auto n = QevSqlite::query(
            "SELECT (SELECT count(*) FROM temp.sqlite_master WHERE type = 'trigger' AND name = ? AND instr(sql, ?) > 0) + "
            "(SELECT count(*) FROM main.sqlite_master WHERE type = 'table' AND name IN (?, ?)) AS N",
            {kSilTetik, kBekleyen, dizin, kBekleyen});
        return n && !n->empty() && n->front().value("N", 0) == 3;
    });
}

bool StokAramaTablosu::hazir()
{
    // A copy out of step that is being made anew is no copy to search.
    if (AramaDizinleri::bekliyor(tablo))
        return false;
    return TrigramIndeksi::hatirla(tablo, [] {
        // The triggers are made on this connection together with the function and the
        // table; they go when the items are dropped.
        const auto n = QevSqlite::query(
            "SELECT (SELECT count(*) FROM temp.sqlite_master WHERE type = 'trigger' AND name IN (?, ?, ?)) + "
            "(SELECT count(*) FROM main.sqlite_master WHERE type = 'table' AND name = ?) AS N",
            {kEkleTetik, kGuncelleTetik, kSilTetik, tablo});
        return n && !n->empty() && n->front().value("N", 0) == 4;
    });
}

DbStatus StokAramaTablosu::sil()
{
    TrigramIndeksi::unut();
    if (DbStatus s = QevSqlite::exec(std::string("DROP TABLE IF EXISTS ") + dizin); !s)
        return s;
    if (DbStatus s = QevSqlite::exec("DROP TABLE IF EXISTS " + TrigramIndeksi::sozluk(dizin)); !s)
        return s;
    if (DbStatus s = QevSqlite::exec(std::string("DROP VIEW IF EXISTS ") + kDizinKaynagi); !s)
        return s;
    if (DbStatus s = QevSqlite::exec(std::string("DROP TABLE IF EXISTS ") + kBekleyen); !s)
        return s;
    return QevSqlite::exec(std::string("DROP TABLE IF EXISTS ") + tablo);
}
