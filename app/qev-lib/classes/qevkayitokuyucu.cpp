#include "qevkayitokuyucu.h"

#include "qevrecord.h"

#include <sqlite3.h>
#include <vector>

DbStatus QevKayitOkuyucu::oku(const std::string &sql, const DbParams &params, const RecordSchema &schema,
                              const std::function<Record &()> &yeni)
{
    QevSqlite::Statement st(sql);
    if (!st.ok())
        return DbStatus::failure(QStringLiteral("%1 (%2)").arg(st.error(), QString::fromStdString(sql)));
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
    // Each column's field, found once for the statement; the fields kept on read.
    const auto &alanlar = schema.fields();
    const int n = sqlite3_column_count(st.get());
    std::vector<int> kolonAlani(size_t(n), -1);
    for (int c = 0; c < n; ++c) {
        const char *ad = sqlite3_column_name(st.get(), c);
        kolonAlani[size_t(c)] = schema.fieldIndex(ad ? ad : "");
    }
    std::vector<size_t> korunanlar;
    for (size_t i = 0; i < alanlar.size(); ++i)
        if (alanlar[i]->keepDefaultOnRead())
            korunanlar.push_back(i);
    sqlite3_mutex *kilit = sqlite3_db_mutex(QevSqlite::handle());

    for (;;) {
        const int rc = sqlite3_step(st.get());
        if (rc == SQLITE_DONE)
            return DbStatus();
        if (rc != SQLITE_ROW)
            return DbStatus::failure(QStringLiteral("%1 (%2)").arg(QevSqlite::lastError(), QString::fromStdString(sql)));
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
                sqlite3_mutex_leave(kilit);
                return DbStatus::failure(QStringLiteral("%1: %2: %3")
                                             .arg(QString::fromStdString(schema.tableName()),
                                                  QString::fromStdString(alan->name), why));
            }
        }
        sqlite3_mutex_leave(kilit);
    }
}
