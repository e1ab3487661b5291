/*
 * Runs one SELECT and puts its rows into records the caller supplies, matching columns to fields
 * by name. The parameters are counted and bound first, then each step of the statement fills one
 * record through `setAt`. The match of columns to fields is attached to the prepared statement, so
 * a later read with the same statement and schema skips the lookup by name.
 */
#include "qevkayitokuyucu.h"

#include "qevdeyimeki.h"
#include "qevrecord.h"

#include <sqlite3.h>
#include <memory>
#include <vector>

namespace {

struct Eslesme
{
    const RecordSchema *schema = nullptr;
    std::vector<int> kolonAlani;
    // Indexes of the fields whose default must stand when the SELECT has no such column or gives
    // null.
    std::vector<size_t> korunanlar;
};

std::shared_ptr<const Eslesme> eslesmeBul(sqlite3_stmt *st, const RecordSchema &schema)
{
    auto kayitli = std::static_pointer_cast<const Eslesme>(QevDeyimEki::oku(st));
    // The indexes hold for one schema alone, so the kept match is taken up again when the schema
    // is the same object, compared by address. The cast above is unchecked: what is attached to a
    // statement read here must be an `Eslesme`.
    if (kayitli && kayitli->schema == &schema)
        return kayitli;
    auto e = std::make_shared<Eslesme>();
    e->schema = &schema;
    const int n = sqlite3_column_count(st);
    // One entry per column, below zero where the column is no field. Two columns of one name get
    // the same index, which is how the later one wins.
    e->kolonAlani.assign(size_t(n), -1);
    for (int c = 0; c < n; ++c) {
        const char *ad = sqlite3_column_name(st, c);
        e->kolonAlani[size_t(c)] = schema.fieldIndex(ad ? ad : "");
    }
    const auto &alanlar = schema.fields();
    for (size_t i = 0; i < alanlar.size(); ++i)
        if (alanlar[i]->keepDefaultOnRead())
            e->korunanlar.push_back(i);
    QevDeyimEki::koy(st, e);
    return e;
}

} // namespace

DbStatus QevKayitOkuyucu::oku(const std::string &sql, const DbParams &params, const RecordSchema &schema,
                              const std::function<Record &()> &yeni)
{
    QevSqlite::Statement st(sql);
    if (!st.ok())
        return DbStatus::failure(QStringLiteral("%1 (%2)").arg(st.error(), QString::fromStdString(sql)));
    // SQLite reads an unbound parameter as NULL, so without this check a short list would give
    // wrong rows and no error.
    if (sqlite3_bind_parameter_count(st.get()) != int(params.size()))
        return DbStatus::failure(QStringLiteral("%1 parameters given, %2 expected (%3)")
                                     .arg(params.size())
                                     .arg(sqlite3_bind_parameter_count(st.get()))
                                     .arg(QString::fromStdString(sql)));
    for (size_t i = 0; i < params.size(); ++i) {
        QString why;
        if (!QevSqlite::bindJson(st.get(), int(i) + 1, params[i], &why))
            return DbStatus::failure(why.isEmpty() ? QStringLiteral("database error") : why);
    }
    const auto &alanlar = schema.fields();
    std::shared_ptr<const Eslesme> eslesme;
    sqlite3_mutex *kilit = sqlite3_db_mutex(QevSqlite::handle());

    for (;;) {
        const int rc = sqlite3_step(st.get());
        // A SELECT with no rows ends here as a success, before `yeni` was called or a match looked
        // up.
        if (rc == SQLITE_DONE)
            return DbStatus();
        if (rc != SQLITE_ROW)
            return DbStatus::failure(QStringLiteral("%1 (%2)").arg(QevSqlite::lastError(), QString::fromStdString(sql)));
        // Each column's field and the fields kept on read, found at the first row (the
        // statement's columns as SQLite prepared it, again after a change of the schema)
        // and kept with the statement: a wide table's row names hundreds of columns.
        if (!eslesme)
            eslesme = eslesmeBul(st.get(), schema);
        const std::vector<int> &kolonAlani = eslesme->kolonAlani;
        const std::vector<size_t> &korunanlar = eslesme->korunanlar;
        const int n = int(kolonAlani.size());
        // The reference is used for this row alone, so the caller may keep its records in a vector
        // that grows between rows. After a failure the half-filled record stays with the caller.
        Record &kayit = yeni();
        for (const size_t i : korunanlar)
            kayit.setAt(i, alanlar[i]->def.value());
        // The connection's lock is taken once for the row: a column's value is read through
        // one call under it instead of two or three, each of which would take it again.
        sqlite3_mutex_enter(kilit);
        for (int c = 0; c < n; ++c) {
            const int i = kolonAlani[size_t(c)];
            if (i < 0)
                continue;
            const RecordColumn *alan = alanlar[size_t(i)];
            sqlite3_value *v = sqlite3_column_value(st.get(), c);
            const int tur = sqlite3_value_type(v);
            // A null column leaves an empty field as it is (most columns of a wide row).
            if (tur == SQLITE_NULL && !alan->keepDefaultOnRead() && kayit.at(size_t(i)).is_null())
                continue;
            Json deger;
            switch (tur) {
            case SQLITE_INTEGER:
                deger = std::int64_t(sqlite3_value_int64(v));
                break;
            case SQLITE_FLOAT:
                deger = sqlite3_value_double(v);
                break;
            case SQLITE_TEXT:
                deger = std::string(reinterpret_cast<const char *>(sqlite3_value_text(v)), size_t(sqlite3_value_bytes(v)));
                break;
            case SQLITE_BLOB: {
                // SQLite gives a null pointer for a blob of no bytes; with a length of 0 the range
                // is then empty.
                const auto *p = static_cast<const std::uint8_t *>(sqlite3_value_blob(v));
                deger = Json::binary(std::vector<std::uint8_t>(p, p + sqlite3_value_bytes(v)));
                break;
            }
            default:
                if (alan->keepDefaultOnRead())
                    deger = alan->def.value();
                break;
            }
            QString why;
            if (!kayit.setAt(size_t(i), std::move(deger), &why)) {
                // This return leaves from inside the locked part, so the lock must be given back
                // here too.
                sqlite3_mutex_leave(kilit);
                return DbStatus::failure(QStringLiteral("%1: %2: %3")
                                             .arg(QString::fromStdString(schema.tableName()),
                                                  QString::fromStdString(alan->name), why));
            }
        }
        sqlite3_mutex_leave(kilit);
    }
}
