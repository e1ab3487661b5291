#pragma once
// The column table of one record: the data the record engine works from (see qevrecord.h
// for how a record is declared with it).
#include "qevjson.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The kind of value a field holds. The reader refuses any other kind (null is always taken).
enum class FieldKind {
    Integer,  // an integer only: 8.0 is refused
    Real,     // any number, held as a real
    Text,
    DateTime, // ISO-8601 text, held normalised as QevDateTime::toIso() writes it
    Boolean,
    List,
    Map,
    Any,      // any JSON value as it came
};

// Where a column lives. Combine with | (for example `Field | KeepDefaultOnRead`).
enum class Place : unsigned {
    InText = 1,            // part of the record's own table text
    InRecord = 2,          // a field of the record (read and written in its JSON form)
    CommonColumn = 4,      // backed by one of the eight common columns QevSqlite appends
    KeepDefaultOnRead = 8, // a missing or null key keeps the constructor default
    Field = InText | InRecord,
    TableOnly = InText,
    RecordOnly = InRecord,
    Common = CommonColumn | InRecord,
};
constexpr Place operator|(Place a, Place b) { return Place(unsigned(a) | unsigned(b)); }
constexpr bool has(Place set, Place bit) { return (unsigned(set) & unsigned(bit)) == unsigned(bit); }

// The default a constructor gives a field: nothing (null), a fixed value, the current
// local time, or a value made by a function at each construction.
class Default
{
public:
    Default() = default;
    Default(std::nullptr_t) {}
    Default(int v) : m_value(v) {}
    Default(long long v) : m_value(v) {}
    Default(double v) : m_value(v) {}
    Default(bool v) : m_value(v) {}
    Default(const char *v) : m_value(v) {}
    Default(Json v) : m_value(std::move(v)) {}
    static Default now();
    static Default make(std::function<Json()> fn);
    Json value() const { return m_make ? m_make() : m_value; }

private:
    Json m_value;
    std::function<Json()> m_make;
};

struct RecordColumn;

// How a record carries the eight common columns (RecordColumn::commonSet).
struct CommonSetOptions
{
    // CREATED_USER, MODIFIED_USER and SPEC_FIELD1-3 hold any value as it comes instead of
    // their column kinds (the settings, page and remembered-login records).
    bool anyKinds = false;
    // SPEC_FIELD3's constructor default; none unless given.
    Default specField3{};
};

// One row of a column table.
struct RecordColumn
{
    // A column with an SQL type; its kind follows the type (smallint, int, integer ->
    // integer; double, real, float -> real; datetime -> date-time; anything else text).
    RecordColumn(std::string name, std::string sqlType, Default def = {}, Place place = Place::Field);
    // The same with a kind of its own (for example a boolean in a record-only field).
    RecordColumn(std::string name, std::string sqlType, FieldKind kind, Default def = {}, Place place = Place::Field);

    // A field backed by a common column (IS_SYNC, CREATED_DATE, ..., SPEC_FIELD3).
    static RecordColumn common(const std::string &name, Default def = {});
    static RecordColumn common(const std::string &name, Default def, FieldKind kind);
    // A field of the record only (no column of its table), of the given kind.
    static RecordColumn field(std::string name, FieldKind kind, Default def = {});
    // The eight common columns, in their order, at this place of the column table (the
    // schema puts them in place of this one row): IS_SYNC 0, CREATED_DATE and
    // LAST_MODIFIED_DATE the current time, CREATED_USER, MODIFIED_USER, SPEC_FIELD1,
    // SPEC_FIELD2 and SPEC_FIELD3 empty.
    static RecordColumn commonSet(CommonSetOptions options = {});

    std::string name;
    std::string sqlType; // exact text as the table text writes it; empty for record-only fields
    FieldKind kind;
    Default def;
    Place place;
    // The rows a commonSet() row stands for; empty for any other row.
    std::vector<RecordColumn> set;

    bool inText() const { return has(place, Place::InText); }
    bool inRecord() const { return has(place, Place::InRecord); }
    bool keepDefaultOnRead() const { return has(place, Place::KeepDefaultOnRead); }
};

struct TransparentHash
{
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// How a record's table text is written, and its writer's order.
struct RecordOptions
{
    bool blankBeforeParen = true;  // "M_X (" or, for M_USER, "M_USER("
    std::string afterParen{};        // text between "(" and the first column (M_REST_LOG: " ")
    // The writer's order when it differs from the declaration order: every field, once.
    std::vector<std::string> writerOrder{};
    bool hasTable = true;          // false for a message record without a table
};

// A record's column table and the texts built from it.
class RecordSchema
{
public:
    using Options = RecordOptions;

    RecordSchema(std::string tableName, std::vector<RecordColumn> columns, Options options = {});

    const std::string &tableName() const { return m_table; }
    bool hasTable() const { return m_options.hasTable; }
    // "CREATE TABLE IF NOT EXISTS <name> (" + "<col> <type>," per own column: open at the end.
    const std::string &tableText() const { return m_tableText; }

    const std::vector<RecordColumn> &columns() const { return m_columns; }
    // The record fields in declaration order (the storage order of a record's values).
    const std::vector<const RecordColumn *> &fields() const { return m_fields; }
    // Field indexes in the writer's order.
    const std::vector<int> &writerOrder() const { return m_writer; }
    // Index of a field, -1 when the record has no such field.
    int fieldIndex(std::string_view name) const;
    // Names of the columns of the record's own table text, in order.
    std::vector<std::string> textColumnNames() const;

    // Mistakes in the declaration (duplicate names, a writer order that misses a field,
    // a common field that is no common column); empty when the declaration is sound.
    const QStringList &declarationErrors() const { return m_errors; }

    // Checks `in` against a kind and gives the value to hold; false and a reason otherwise.
    static bool convert(FieldKind kind, const Json &in, Json *out, QString *error);
    // The same for a value the caller gives up: a value of the kind moves, uncopied.
    static bool convert(FieldKind kind, Json &&in, Json *out, QString *error);
    static FieldKind kindOfSqlType(std::string_view sqlType);
    // The eight common columns that QevSqlite::ortakAlanlarGetir appends, with their types.
    static const std::vector<std::pair<std::string, std::string>> &commonColumns();

private:
    std::string m_table;
    std::vector<RecordColumn> m_columns;
    Options m_options;
    std::string m_tableText;
    std::vector<const RecordColumn *> m_fields;
    std::vector<int> m_writer;
    std::unordered_map<std::string, int, TransparentHash, std::equal_to<>> m_index;
    QStringList m_errors;
};
