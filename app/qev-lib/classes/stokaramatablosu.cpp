#include "stokaramatablosu.h"

#include "qevsqlite.h"

#include <algorithm>
#include <sqlite3.h>
#include <vector>

namespace {

// The triggers live in the connection's temporary schema: they call the folding
// function, which only this program's connection has.
const char *const kEkleTetik = "M_ITEMS_ARAMA_EKLE";
const char *const kGuncelleTetik = "M_ITEMS_ARAMA_GUNCELLE";
const char *const kSilTetik = "M_ITEMS_ARAMA_SIL";

std::string k(const std::string &kolon) { return std::string(StokAramaTablosu::katlamaFonksiyonu) + "(" + kolon + ")"; }

std::string satirYaz(const char *kaynak)
{
    const std::string s = kaynak;
    return std::string("INSERT OR REPLACE INTO ") + StokAramaTablosu::tablo +
           " (SK_PK_ID, CODE_K, NAME_K, NAME2_K) VALUES (" + s + ".PK_ID, " + k(s + ".CODE") + ", " +
           k(s + ".NAME") + ", " + k(s + ".NAME2") + ");";
}

std::string betik()
{
    const std::string t = StokAramaTablosu::tablo;
    return "CREATE TABLE IF NOT EXISTS " + t +
           " (SK_PK_ID INTEGER PRIMARY KEY, CODE_K text, NAME_K text, NAME2_K text);"
           "CREATE TEMP TRIGGER IF NOT EXISTS " + kEkleTetik + " AFTER INSERT ON main.M_ITEMS BEGIN " +
           satirYaz("NEW") + " END;"
           "CREATE TEMP TRIGGER IF NOT EXISTS " + kGuncelleTetik +
           " AFTER UPDATE OF PK_ID, CODE, NAME, NAME2 ON main.M_ITEMS BEGIN "
           "DELETE FROM " + t + " WHERE SK_PK_ID = OLD.PK_ID AND OLD.PK_ID IS NOT NEW.PK_ID; " +
           satirYaz("NEW") + " END;"
           "CREATE TEMP TRIGGER IF NOT EXISTS " + kSilTetik + " AFTER DELETE ON main.M_ITEMS BEGIN "
           "DELETE FROM " + t + " WHERE SK_PK_ID = OLD.PK_ID; END;";
}

// The search walks the items in code order and reaches each item's units and default
// picture; a scanned barcode is looked for in the barcode index alone. An index whose
// columns an older file lacks is left out.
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
        {"IX_M_ITEM_UNIT_UNIT_BARCODE", "M_ITEM_UNIT", {"UNIT_BARCODE", "ITEMREF"}},
        {"IX_M_IMAGE_SOURCE_REF", "M_IMAGE", {"SOURCE_REF", "IMAGE_TYPE", "DEFAULT_IMAGE"}},
    };
    return l;
}

DbStatus indeksleriYap()
{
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

void katlaFonksiyon(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int n = sqlite3_value_bytes(argv[0]);
    const std::string out = StokAramaTablosu::katla(std::string_view(p ? p : "", size_t(n)));
    sqlite3_result_text(ctx, out.data(), int(out.size()), SQLITE_TRANSIENT);
}

DbResult<qint64> sayi(const std::string &sql)
{
    auto rows = QevSqlite::query(sql);
    if (!rows)
        return DbResult<qint64>::failure(rows.error());
    if (rows->empty() || !rows->front().begin()->is_number_integer())
        return qint64(0);
    return rows->front().begin()->get<qint64>();
}

} // namespace

std::string StokAramaTablosu::katla(std::string_view s)
{
    std::string out;
    out.reserve(s.size() + 8);
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == 'I') {
            out += "\xC4\xB1"; // ı
            continue;
        }
        if (c >= 0xC3 && c <= 0xC5 && i + 1 < s.size()) {
            const auto d = static_cast<unsigned char>(s[i + 1]);
            const char *yerine = nullptr;
            if (c == 0xC4 && d == 0xB0)
                yerine = "i"; // İ
            else if (c == 0xC3 && d == 0x96)
                yerine = "\xC3\xB6"; // Ö ö
            else if (c == 0xC3 && d == 0x87)
                yerine = "\xC3\xA7"; // Ç ç
            else if (c == 0xC4 && d == 0x9E)
                yerine = "\xC4\x9F"; // Ğ ğ
            else if (c == 0xC3 && d == 0x9C)
                yerine = "\xC3\xBC"; // Ü ü
            else if (c == 0xC5 && d == 0x9E)
                yerine = "\xC5\x9F"; // Ş ş
            if (yerine) {
                out += yerine;
                ++i;
                continue;
            }
        }
        out += char(c);
    }
    return out;
}

DbStatus StokAramaTablosu::hazirla()
{
    sqlite3 *db = QevSqlite::handle();
    if (!db)
        return DbStatus::failure(QStringLiteral("database is not open"));
    auto items = QevSqlite::tableColumns("M_ITEMS");
    if (!items)
        return DbStatus::failure(items.error());
    for (const char *kolon : {"PK_ID", "CODE", "NAME", "NAME2"})
        if (std::find(items->begin(), items->end(), kolon) == items->end())
            return DbStatus::failure(QStringLiteral("M_ITEMS has no %1 column").arg(QLatin1String(kolon)));

    if (sqlite3_create_function_v2(db, katlamaFonksiyonu, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   katlaFonksiyon, nullptr, nullptr, nullptr) != SQLITE_OK)
        return DbStatus::failure(QevSqlite::lastError());

    QevSqlite::Transaction tx;
    if (!tx.ok())
        return DbStatus::failure(tx.error());
    auto vardi = QevSqlite::tableExists(tablo);
    if (!vardi)
        return DbStatus::failure(vardi.error());
    if (DbStatus s = QevSqlite::execScript(betik()); !s)
        return s;
    if (DbStatus s = indeksleriYap(); !s)
        return s;
    const auto kopya = sayi(std::string("SELECT count(*) FROM ") + tablo);
    const auto asil = sayi("SELECT count(*) FROM M_ITEMS");
    if (!kopya)
        return DbStatus::failure(kopya.error());
    if (!asil)
        return DbStatus::failure(asil.error());
    if (!*vardi || *kopya != *asil) {
        if (DbStatus s = yenidenKur(); !s)
            return s;
    }
    return tx.commit();
}

DbStatus StokAramaTablosu::yenidenKur()
{
    QevSqlite::Transaction tx;
    if (!tx.ok())
        return DbStatus::failure(tx.error());
    const std::string t = tablo;
    if (DbStatus s = QevSqlite::exec("DELETE FROM " + t); !s)
        return s;
    if (DbStatus s = QevSqlite::exec("INSERT INTO " + t + " (SK_PK_ID, CODE_K, NAME_K, NAME2_K) SELECT PK_ID, " +
                                     k("CODE") + ", " + k("NAME") + ", " + k("NAME2") + " FROM M_ITEMS");
        !s)
        return s;
    return tx.commit();
}

bool StokAramaTablosu::hazir()
{
    if (!QevSqlite::isOpen())
        return false;
    // The triggers are made on this connection together with the function and the
    // table; they go when the items are dropped.
    const auto n = QevSqlite::query(
        "SELECT (SELECT count(*) FROM temp.sqlite_master WHERE type = 'trigger' AND name IN (?, ?, ?)) + "
        "(SELECT count(*) FROM main.sqlite_master WHERE type = 'table' AND name = ?) AS N",
        {kEkleTetik, kGuncelleTetik, kSilTetik, tablo});
    return n && !n->empty() && n->front().value("N", 0) == 4;
}

DbStatus StokAramaTablosu::sil()
{
    return QevSqlite::exec(std::string("DROP TABLE IF EXISTS ") + tablo);
}
