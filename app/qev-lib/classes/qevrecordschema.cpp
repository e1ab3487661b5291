/*
 * Turns a record's column rows into the lookups and texts used to create its table and to read and
 * write it. Static builders make the rows, and a commonSet() row stays a single placeholder until
 * the schema constructor expands it. The constructor then checks the rows, numbers the record
 * fields, fixes the writer's order and builds the open table text, in that order, since the later
 * steps use the field numbers. Mistakes are collected as messages rather than thrown. Apart from
 * this, convert() checks one JSON value against a field kind and gives the form to hold.
 */
#include "qevrecordschema.h"

#include "qevascii.h"
#include "qevdatetime.h"

#include <algorithm>
#include <set>

Default Default::now()
{
    // The clock is read inside the function, so value() gives the time of each call and not the
    // time the schema was built.
    return make([] { return Json(QevDateTime::now().toIso()); });
}

// The fixed value stays null here. Default::value() prefers the function, so an empty one falls
// back to that null.
Default Default::make(std::function<Json()> fn)
{
    Default d;
    d.m_make = std::move(fn);
    return d;
}

// The kind is worked out from the member sqlType, since the parameter has already been moved from.
// This relies on sqlType being declared before kind in the struct, because members are initialised
// in declaration order.
RecordColumn::RecordColumn(std::string name_, std::string sqlType_, Default def_, Place place_)
    : name(std::move(name_)), sqlType(std::move(sqlType_)), kind(RecordSchema::kindOfSqlType(sqlType)),
      def(std::move(def_)), place(place_)
{
}

RecordColumn::RecordColumn(std::string name_, std::string sqlType_, FieldKind kind_, Default def_, Place place_)
    : name(std::move(name_)), sqlType(std::move(sqlType_)), kind(kind_), def(std::move(def_)), place(place_)
{
}

// The SQL type comes from commonColumns(), so "CREATED_USER" gets "integer" and with it the
// Integer kind. Place::Common lacks the InText bit, which keeps the column out of the record's own
// table text.
RecordColumn RecordColumn::common(const std::string &name, Default def)
{
    std::string type;
    for (const auto &[n, t] : RecordSchema::commonColumns())
        if (n == name)
            type = t;
    // An unknown name keeps an empty type; the schema reports it as a declaration error.
    return RecordColumn(name, type, RecordSchema::kindOfSqlType(type.empty() ? "text" : type), std::move(def),
                        Place::Common);
}

// Overrides the kind alone; the SQL type stays that of the common column.
RecordColumn RecordColumn::common(const std::string &name, Default def, FieldKind kind)
{
    RecordColumn c = common(name, std::move(def));
    c.kind = kind;
    return c;
}

// The empty SQL type is valid here: the schema demands a type just for rows with the InText or
// CommonColumn bit, and RecordOnly has neither.
RecordColumn RecordColumn::field(std::string name, FieldKind kind, Default def)
{
    return RecordColumn(std::move(name), std::string(), kind, std::move(def), Place::RecordOnly);
}

RecordColumn RecordColumn::commonSet(CommonSetOptions options)
{
    const auto bos = [&](const char *name) {
        return options.anyKinds ? common(name, {}, FieldKind::Any) : common(name);
    };
    // A carrier row with an empty name. It is recognised by its filled `set`, and expanded() drops
    // it before names are checked.
    RecordColumn c("", "", FieldKind::Any, {}, Place::RecordOnly);
    c.set = {common("IS_SYNC", 0),    common("CREATED_DATE", Default::now()), common("LAST_MODIFIED_DATE", Default::now()),
             bos("CREATED_USER"),     bos("MODIFIED_USER"),                   bos("SPEC_FIELD1"),
             bos("SPEC_FIELD2"),      bos("SPEC_FIELD3")};
    // This reaches SPEC_FIELD3 by position, so that row must stay last in the list above.
    c.set.back().def = std::move(options.specField3);
    return c;
}

namespace {

// The column table with every commonSet() row replaced by the rows it stands for.
std::vector<RecordColumn> expanded(std::vector<RecordColumn> columns)
{
    std::vector<RecordColumn> out;
    out.reserve(columns.size() + 8);
    for (RecordColumn &c : columns) {
        // An ordinary row passes through unchanged. Expansion goes one level deep: a row inside a
        // set is copied out without looking at its own set.
        if (c.set.empty()) {
            out.push_back(std::move(c));
            continue;
        }
        for (RecordColumn &s : c.set)
            out.push_back(std::move(s));
    }
    return out;
}

} // namespace

const std::vector<std::pair<std::string, std::string>> &RecordSchema::commonColumns()
{
    // Built on the first call, so a schema constructed during static initialisation still finds
    // the list ready.
    static const std::vector<std::pair<std::string, std::string>> c = {
        {"IS_SYNC", "smallint"},      {"CREATED_DATE", "datetime"}, {"LAST_MODIFIED_DATE", "datetime"},
        {"CREATED_USER", "integer"},  {"MODIFIED_USER", "integer"}, {"SPEC_FIELD1", "text"},
        {"SPEC_FIELD2", "text"},      {"SPEC_FIELD3", "text"},
    };
    return c;
}

// Looks at the first word alone, up to a blank or "(": "DECIMAL(18,2)" becomes "decimal" and gives
// Real, while "varchar(50)" falls through to Text, as does an empty type.
FieldKind RecordSchema::kindOfSqlType(std::string_view sqlType)
{
    // Folded without the process's locale: under tr_TR "INTEGER" would keep its capital I
    // and the column be taken for text.
    const std::string first = Ascii::lowered(sqlType.substr(0, sqlType.find_first_of(" (")));
    if (first == "smallint" || first == "int" || first == "integer" || first == "bigint" || first == "tinyint")
        return FieldKind::Integer;
    if (first == "double" || first == "real" || first == "float" || first == "numeric" || first == "decimal")
        return FieldKind::Real;
    if (first == "datetime" || first == "date")
        return FieldKind::DateTime;
    return FieldKind::Text;
}

RecordSchema::RecordSchema(std::string tableName, std::vector<RecordColumn> columns, Options options)
    : m_table(std::move(tableName)), m_columns(expanded(std::move(columns))), m_options(std::move(options))
{
    std::set<std::string> seen;
    for (const auto &c : m_columns) {
        // A repeated name is reported but the row is kept, so construction goes on and further
        // mistakes are found in the same pass.
        if (!seen.insert(c.name).second)
            m_errors << QStringLiteral("%1: column %2 is declared twice").arg(toQString(m_table), toQString(c.name));
        // An empty type on a common row means that RecordColumn::common() did not find the name.
        if (has(c.place, Place::CommonColumn) && c.sqlType.empty())
            m_errors << QStringLiteral("%1: %2 is no common column").arg(toQString(m_table), toQString(c.name));
        if (c.inText() && c.sqlType.empty())
            m_errors << QStringLiteral("%1: column %2 has no SQL type").arg(toQString(m_table), toQString(c.name));
        // QevSqlite appends the common columns itself, so one in the own text would appear twice
        // in the table.
        if (c.inText() && has(c.place, Place::CommonColumn))
            m_errors << QStringLiteral("%1: common column %2 cannot be in the own text").arg(toQString(m_table), toQString(c.name));
    }
    for (const auto &c : m_columns) {
        if (!c.inRecord())
            continue;
        // The index is the field's place among record fields, not among columns: with A a field, B
        // table-only and C record-only, A gets 0 and C gets 1. For a repeated name emplace keeps
        // the first index.
        m_index.emplace(c.name, int(m_fields.size()));
        // These pointers lead into m_columns, which must therefore not grow or be reordered from
        // here on.
        m_fields.push_back(&c);
    }
    if (m_options.writerOrder.empty()) {
        for (int i = 0; i < int(m_fields.size()); ++i)
            m_writer.push_back(i);
    } else {
        // Holds the distinct valid indexes, so comparing its size with the field count shows
        // omissions. With fields A, B, C and the order C, A, A the writer gets 2, 0; the second A
        // is reported, and so is the missing B.
        std::set<int> used;
        for (const auto &n : m_options.writerOrder) {
            const int i = fieldIndex(n);
            if (i < 0 || !used.insert(i).second)
                m_errors << QStringLiteral("%1: writer order names %2 wrongly").arg(toQString(m_table), toQString(n));
            else
                m_writer.push_back(i);
        }
        if (used.size() != m_fields.size())
            m_errors << QStringLiteral("%1: writer order leaves fields out").arg(toQString(m_table));
    }
    if (m_options.hasTable) {
        // For M_X with ID integer and NAME text the default options give "CREATE TABLE IF NOT
        // EXISTS M_X (ID integer,NAME text,". Without a table the text stays empty.
        m_tableText = "CREATE TABLE IF NOT EXISTS " + m_table + (m_options.blankBeforeParen ? " (" : "(")
            + m_options.afterParen;
        for (const auto &c : m_columns)
            if (c.inText())
                m_tableText += c.name + " " + c.sqlType + ",";
    }
}

int RecordSchema::fieldIndex(std::string_view name) const
{
    auto it = m_index.find(name);
    return it == m_index.end() ? -1 : it->second;
}

std::vector<std::string> RecordSchema::textColumnNames() const
{
    std::vector<std::string> out;
    for (const auto &c : m_columns)
        if (c.inText())
            out.push_back(c.name);
    return out;
}

namespace {

// Whether a date-time text stands exactly as `QevDateTime::toIso` writes it, so that
// reading and writing it again would give the same text: "yyyy-MM-ddTHH:mm:ss.zzz",
// three more digits when they are not all zero, and "Z" for UTC; a valid day and time.
// The times a record reads from its table are of this form.
bool yazildigiGibi(std::string_view t)
{
    const bool utc = !t.empty() && t.back() == 'Z';
    const size_t n = t.size() - (utc ? 1 : 0);
    // The length test must come first: it guarantees that the fixed positions read below exist.
    if (n != 23 && n != 26)
        return false;
    const auto rakamlar = [t](size_t bas, size_t adet, int *deger) {
        int v = 0;
        for (size_t i = bas; i < bas + adet; ++i) {
            if (t[i] < '0' || t[i] > '9')
                return false;
            v = v * 10 + (t[i] - '0');
        }
        *deger = v;
        return true;
    };
    // `us` starts at 1 so that the 23-character form passes the final test. In the 26-character
    // form it is overwritten, and "000" is refused because toIso() would leave those digits out.
    int y, mo, d, h, mi, sn, ms, us = 1;
    if (t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':' || t[19] != '.')
        return false;
    if (!rakamlar(0, 4, &y) || !rakamlar(5, 2, &mo) || !rakamlar(8, 2, &d) || !rakamlar(11, 2, &h)
        || !rakamlar(14, 2, &mi) || !rakamlar(17, 2, &sn) || !rakamlar(20, 3, &ms) || (n == 26 && !rakamlar(23, 3, &us)))
        return false;
    return us != 0 && h <= 23 && mi <= 59 && sn <= 59 && QDate::isValid(y, mo, d);
}

// `given` is a const Json & or a Json && that may be moved from.
template <class J>
bool convertTo(FieldKind kind, J &&given, Json *out, QString *error)
{
    // Checks go through this const view; `given` is forwarded on acceptance alone, so a refused
    // value is still whole for the caller.
    const Json &in = given;
    if (in.is_null()) {
        *out = nullptr;
        return true;
    }
    auto refuse = [&](const char *what) {
        if (error)
            *error = QStringLiteral("expected %1, got %2").arg(QLatin1String(what), QString::fromUtf8(in.type_name()));
        return false;
    };
    switch (kind) {
    case FieldKind::Integer:
        if (in.is_number_integer()) {
            // JSON integers may be stored unsigned. 9223372036854775808 is one past the signed
            // range and is refused instead of wrapping to a negative number.
            if (in.is_number_unsigned() && in.get<std::uint64_t>() > std::uint64_t(INT64_MAX))
                return refuse("an integer within 64 bits");
            *out = in.get<std::int64_t>();
            return true;
        }
        return refuse("an integer");
    case FieldKind::Real:
        if (in.is_number()) {
            *out = in.get<double>();
            return true;
        }
        return refuse("a number");
    case FieldKind::Text:
        if (in.is_string()) {
            *out = std::forward<J>(given);
            return true;
        }
        return refuse("a text");
    case FieldKind::DateTime:
        if (in.is_string()) {
            // Text already in the written form is held as it is: no reading and writing.
            if (yazildigiGibi(in.get_ref<const std::string &>())) {
                *out = std::forward<J>(given);
                return true;
            }
            // Other ISO forms are parsed and rewritten, so equal field texts do not depend on how
            // the sender wrote the fraction.
            const auto dt = QevDateTime::fromIso(in.get_ref<const std::string &>());
            if (!dt) {
                if (error)
                    *error = QStringLiteral("not an ISO-8601 date-time: %1").arg(toQString(in.get<std::string>()));
                return false;
            }
            *out = dt->toIso();
            return true;
        }
        return refuse("an ISO-8601 text");
    case FieldKind::Boolean:
        if (in.is_boolean()) {
            *out = std::forward<J>(given);
            return true;
        }
        return refuse("a boolean");
    case FieldKind::List:
        if (in.is_array()) {
            *out = std::forward<J>(given);
            return true;
        }
        return refuse("a list");
    case FieldKind::Map:
        if (in.is_object()) {
            *out = std::forward<J>(given);
            return true;
        }
        return refuse("a map");
    case FieldKind::Any:
        *out = std::forward<J>(given);
        return true;
    }
    // Reached just when `kind` holds a number outside the enumerators.
    return refuse("a known kind");
}

} // namespace

bool RecordSchema::convert(FieldKind kind, const Json &in, Json *out, QString *error)
{
    return convertTo(kind, in, out, error);
}

bool RecordSchema::convert(FieldKind kind, Json &&in, Json *out, QString *error)
{
    return convertTo(kind, std::move(in), out, error);
}
