#pragma once
// The record engine: a record of a local table or a server message is its column table.
//
// A record is declared as data. Its class names the table and gives the column table
// (qevrecordschema.h); the engine writes `TableQuery()`, the constructor defaults,
// `toJson()` and `fromJson()` once for every record. Texts in a row:
//   name, exact SQL type text, default, place (own table text / record field / common).
// The kind of a field follows its SQL type (smallint, int, integer: integer; double: real;
// datetime: date-time; text: text) unless the row names a kind.
//
// Declaring a new record (say M_WAREHOUSE_X with a writer and a reader):
//
//   // m_warehouse_x.h
//   #include "classes/qevrecord.h"
//   class M_WAREHOUSE_X : public QevRecord<M_WAREHOUSE_X>
//   {
//   public:
//       static constexpr bool hasReader = true;   // fromJson() exists (default: false)
//       static constexpr bool hasWriter = true;   // toJson() exists (default: true)
//       static const RecordSchema &schema();
//   };
//
//   // m_warehouse_x.cpp
//   #include "m_warehouse_x.h"
//   #include "classes/qevrecordcatalog.h"
//   const RecordSchema &M_WAREHOUSE_X::schema()
//   {
//       static const RecordSchema s("M_WAREHOUSE_X", {
//           // name           SQL type (exact)           default   place
//           {"PK_ID",         "INTEGER PRIMARY KEY ASC"},
//           {"LOGICALREF",    "INTEGER"},
//           {"NAME",          "text",                    ""},
//           {"IS_ACTIVE",     "text",                    {},       Place::TableOnly},   // column, no field
//           {"ID",            "INTEGER",                 -1,       Place::Field | Place::KeepDefaultOnRead},
//           RecordColumn::field("SECILI", FieldKind::Boolean, false),                   // field, no column
//           RecordColumn::commonSet(),                // the eight common columns, in their writer
//                                                     // position ({.anyKinds = true} for any values)
//       }, {.writerOrder = {}});   // or list every field when the writer's order differs
// A record that carries only some of the common columns names each:
//   RecordColumn::common("IS_SYNC", 1), RecordColumn::common("CREATED_DATE", Default::now()).
//       return s;
//   }
//   QEV_REGISTER_RECORD(M_WAREHOUSE_X)   // QevSqlite finds the table text by table name
//
// The table text is "CREATE TABLE IF NOT EXISTS M_WAREHOUSE_X (" + "NAME type," per
// own column, open after the last comma; QevSqlite appends QevSqlite::ortakAlanlarGetir().
// Options: `.blankBeforeParen = false` (M_USER), `.afterParen = " "` (M_REST_LOG),
// `.hasTable = false` (a server message with no table). A new table is created where the
// creation list of QevSqlite (qevsqlite.cpp) places its name.
//
// JSON form (the same for every record):
//   - toJson(): every field under its name in the writer's order, an empty field as null;
//     date-times as ISO-8601 text of local time ("2024-03-05T14:07:09.120", three more
//     digits only when the microseconds are not zero).
//   - fromJson(map): starts from a new record and sets every field from its key; a
//     missing or null key gives null (no constructor default survives, except a field
//     marked KeepDefaultOnRead); an integer field takes only an integer (8.0 is refused),
//     a real field any number (held as real), a text field text, a date-time field
//     ISO-8601 text; a value of another kind refuses the whole map with the reason.
//     Keys that are no fields are ignored.
//
// Access: get("NAME") gives the held JSON value; getInt/getReal/getText/getDateTime/
// getBool give typed copies (nullopt when empty); set("NAME", value) checks the kind as
// the reader does (an integer given to a real field becomes a real). A reader or writer
// that walks the schema's fields uses at(i) / setAt(i, value) with the field's index in
// `schema().fields()` and looks no name up.
#include "qevdatetime.h"
#include "qevjson.h"
#include "qevrecordschema.h"

#include <optional>
#include <vector>

// A record read from a map, or the reason it was refused.
template <class R>
class RecordRead
{
public:
    RecordRead(R record) : m_record(std::move(record)) {}
    static RecordRead failure(QString error)
    {
        RecordRead r;
        r.m_error = std::move(error);
        return r;
    }
    bool ok() const { return m_record.has_value(); }
    explicit operator bool() const { return ok(); }
    const QString &error() const { return m_error; }
    const R &value() const { return *m_record; }
    R &value() { return *m_record; }
    const R &operator*() const { return *m_record; }
    R &operator*() { return *m_record; }
    const R *operator->() const { return &*m_record; }
    R *operator->() { return &*m_record; }

private:
    RecordRead() = default;
    std::optional<R> m_record;
    QString m_error;
};

// The values of one record, held by field index of its schema.
class Record
{
public:
    explicit Record(const RecordSchema &schema); // constructor defaults applied

    // While one of these lives, the next record constructed on this thread starts with
    // every field empty instead of computing its defaults (the current time, a new GUID):
    // a reader assigns every field anyway, and a wide table read row by row would spend
    // most of its time on defaults it throws away. Only that one record is affected.
    class SkipDefaultsForRead
    {
    public:
        SkipDefaultsForRead();
        ~SkipDefaultsForRead();
    };

    const RecordSchema &schema() const { return *m_schema; }
    const Json &get(std::string_view name) const;
    std::optional<qint64> getInt(std::string_view name) const;
    std::optional<double> getReal(std::string_view name) const;
    std::optional<std::string> getText(std::string_view name) const;
    QString getQString(std::string_view name) const; // null QString when empty
    std::optional<QevDateTime> getDateTime(std::string_view name) const;
    std::optional<bool> getBool(std::string_view name) const;
    bool isNull(std::string_view name) const { return get(name).is_null(); }

    // Sets a field, checking the kind as the reader does; false (and the reason) when the
    // value is of another kind or the record has no such field.
    bool set(std::string_view name, const Json &value, QString *error = nullptr);
    // The field at `index` of the schema's fields: its held value, and `set` of it (a value
    // handed over is held without a copy). setAt refuses an index past the fields.
    const Json &at(size_t index) const { return m_values[index]; }
    bool setAt(size_t index, Json value, QString *error = nullptr);
    void setDateTime(std::string_view name, const QevDateTime &value);
    void setNull(std::string_view name);

    Json writeJson() const;
    // Sets every field from `map` by the reader's rules; false and the reason on refusal.
    bool readJson(const Json &map, QString *error);

    bool operator==(const Record &o) const { return m_schema == o.m_schema && m_values == o.m_values; }

private:
    const RecordSchema *m_schema;
    std::vector<Json> m_values;
};

template <class Derived>
class QevRecord : public Record
{
public:
    static constexpr bool hasReader = false;
    static constexpr bool hasWriter = true;

    QevRecord() : Record(Derived::schema()) {}

    static std::string TableQuery() { return Derived::schema().tableText(); }
    static const std::string &tableName() { return Derived::schema().tableName(); }

    Json toJson() const
        requires Derived::hasWriter
    {
        return writeJson();
    }

    static RecordRead<Derived> fromJson(const Json &map)
        requires Derived::hasReader
    {
        Derived r = [] {
            Record::SkipDefaultsForRead skip;
            return Derived();
        }();
        QString error;
        if (!r.readJson(map, &error))
            return RecordRead<Derived>::failure(
                QStringLiteral("%1: %2").arg(QString::fromStdString(Derived::schema().tableName()), error));
        return RecordRead<Derived>(std::move(r));
    }
};
