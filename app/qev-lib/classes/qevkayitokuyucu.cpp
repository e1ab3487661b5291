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
    std::vector<const RecordColumn *> kolonAlani(size_t(n), nullptr);
    for (int c = 0; c < n; ++c) {
        const char *ad = sqlite3_column_name(st.get(), c);
        const int i = schema.fieldIndex(ad ? ad : "");
        if (i >= 0)
            kolonAlani[size_t(c)] = alanlar[size_t(i)];
    }
    std::vector<const RecordColumn *> korunanlar;
    for (const RecordColumn *a : alanlar)
        if (a->keepDefaultOnRead())
            korunanlar.push_back(a);

    Json deger;
    for (;;) {
        const int rc = sqlite3_step(st.get());
        if (rc == SQLITE_DONE)
            return DbStatus();
        if (rc != SQLITE_ROW)
            return DbStatus::failure(QStringLiteral("%1 (%2)").arg(QevSqlite::lastError(), QString::fromStdString(sql)));
        Record &kayit = yeni();
        for (const RecordColumn *a : korunanlar)
            kayit.set(a->name, a->def.value());
        for (int c = 0; c < n; ++c) {
            const RecordColumn *alan = kolonAlani[size_t(c)];
            if (!alan)
                continue;
            switch (sqlite3_column_type(st.get(), c)) {
            case SQLITE_INTEGER:
                deger = std::int64_t(sqlite3_column_int64(st.get(), c));
                break;
            case SQLITE_FLOAT:
                deger = sqlite3_column_double(st.get(), c);
                break;
            case SQLITE_TEXT:
                deger = std::string(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), c)),
                                    size_t(sqlite3_column_bytes(st.get(), c)));
                break;
            case SQLITE_BLOB: {
                const auto *p = static_cast<const std::uint8_t *>(sqlite3_column_blob(st.get(), c));
                deger = Json::binary(std::vector<std::uint8_t>(p, p + sqlite3_column_bytes(st.get(), c)));
                break;
            }
            default:
                deger = alan->keepDefaultOnRead() ? alan->def.value() : Json();
                break;
            }
            QString why;
            if (!kayit.set(alan->name, deger, &why))
                return DbStatus::failure(QStringLiteral("%1: %2: %3")
                                             .arg(QString::fromStdString(schema.tableName()),
                                                  QString::fromStdString(alan->name), why));
        }
    }
}
