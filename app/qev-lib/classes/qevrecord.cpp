/*
 * Keeps a record's values as one Json per schema field, the value at an index belonging to the
 * field at that index. Names are turned into an index through the schema, and the typed getters
 * answer empty when the held value is of another kind. Values given to set, setAt and readJson go
 * through RecordSchema::convert, which checks them against the column's kind. A thread-local flag
 * lets a reader skip the defaults of the next record it constructs.
 */
#include "qevrecord.h"

#include <QtGlobal>

namespace {
const Json &nullJson()
{
    static const Json n;
    return n;
}
} // namespace

namespace {
thread_local bool t_skipDefaults = false;
}

Record::SkipDefaultsForRead::SkipDefaultsForRead() { t_skipDefaults = true; }
Record::SkipDefaultsForRead::~SkipDefaultsForRead() { t_skipDefaults = false; }

Record::Record(const RecordSchema &schema) : m_schema(&schema)
{
    const bool skip = t_skipDefaults;
    t_skipDefaults = false; // records built by this one's members get their defaults
    if (skip) {
        // Default Json values are null; the vector still needs its full size, because readJson
        // assigns by index instead of appending.
        m_values.resize(schema.fields().size());
        return;
    }
    m_values.reserve(schema.fields().size());
    for (const RecordColumn *c : schema.fields())
        m_values.push_back(c->def.value());
}

const Json &Record::get(std::string_view name) const
{
    const int i = m_schema->fieldIndex(name);
    Q_ASSERT_X(i >= 0, "Record::get", "no such field");
    // Where assertions are compiled out, an unknown name reads as null, so a misspelt field looks
    // the same as an empty one.
    return i < 0 ? nullJson() : m_values[size_t(i)];
}

std::optional<qint64> Record::getInt(std::string_view name) const
{
    const Json &v = get(name);
    // A held 8.0 is a floating-point number and gives nothing here, while getReal also accepts a
    // held integer 8.
    if (v.is_number_integer())
        return v.get<qint64>();
    return std::nullopt;
}

std::optional<double> Record::getReal(std::string_view name) const
{
    const Json &v = get(name);
    if (v.is_number())
        return v.get<double>();
    return std::nullopt;
}

std::optional<std::string> Record::getText(std::string_view name) const
{
    const Json &v = get(name);
    if (v.is_string())
        return v.get<std::string>();
    return std::nullopt;
}

QString Record::getQString(std::string_view name) const
{
    const Json &v = get(name);
    return v.is_string() ? QString::fromStdString(v.get_ref<const std::string &>()) : QString();
}

std::optional<QevDateTime> Record::getDateTime(std::string_view name) const
{
    const Json &v = get(name);
    if (v.is_string())
        return QevDateTime::fromIso(v.get_ref<const std::string &>());
    return std::nullopt;
}

std::optional<bool> Record::getBool(std::string_view name) const
{
    const Json &v = get(name);
    if (v.is_boolean())
        return v.get<bool>();
    return std::nullopt;
}

bool Record::set(std::string_view name, const Json &value, QString *error)
{
    const int i = m_schema->fieldIndex(name);
    if (i < 0) {
        if (error)
            *error = QStringLiteral("no field %1").arg(QString::fromUtf8(name.data(), int(name.size())));
        return false;
    }
    return setAt(size_t(i), value, error);
}

bool Record::setAt(size_t index, Json value, QString *error)
{
    if (index >= m_values.size()) {
        if (error)
            *error = QStringLiteral("no field at %1").arg(index);
        return false;
    }
    // The held value changes only when the new one is taken.
    return RecordSchema::convert(m_schema->fields()[index]->kind, std::move(value), &m_values[index], error);
}

void Record::setDateTime(std::string_view name, const QevDateTime &value)
{
    set(name, value.isValid() ? Json(value.toIso()) : Json());
}

void Record::setNull(std::string_view name) { set(name, Json()); }

Json Record::writeJson() const
{
    Json out = Json::object();
    // Appending to the object's own container avoids a key search per field; the names in the
    // writer's order must therefore not repeat.
    auto &obj = out.get_ref<Json::object_t &>();
    obj.reserve(m_values.size());
    const auto &fields = m_schema->fields();
    for (int i : m_schema->writerOrder())
        obj.emplace_back(fields[size_t(i)]->name, m_values[size_t(i)]);
    return out;
}

bool Record::readJson(const Json &map, QString *error)
{
    if (!map.is_object()) {
        if (error)
            *error = QStringLiteral("expected a map, got %1").arg(QString::fromUtf8(map.type_name()));
        return false;
    }
    // One pass over the map with the schema's index: looking each field up in the map
    // (a linear search in an ordered map) costs fields x keys comparisons per row.
    const auto &fields = m_schema->fields();
    // Points into `map` rather than copying; slots left null stand for missing keys and for keys
    // given as null.
    std::vector<const Json *> given(fields.size(), nullptr);
    for (const auto &[key, value] : map.get_ref<const Json::object_t &>()) {
        const int i = m_schema->fieldIndex(key);
        if (i >= 0 && !value.is_null())
            given[size_t(i)] = &value;
    }
    for (size_t i = 0; i < fields.size(); ++i) {
        const RecordColumn &c = *fields[i];
        if (!given[i]) {
            // With a default of -1 and the key missing, a KeepDefaultOnRead field reads as -1 and
            // another field as null; the default is computed here because the constructor may have
            // skipped it.
            m_values[i] = c.keepDefaultOnRead() ? c.def.value() : Json();
            continue;
        }
        QString why;
        if (!RecordSchema::convert(c.kind, *given[i], &m_values[i], &why)) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(QString::fromStdString(c.name), why);
            // Fields before this one already hold their new values; fromJson discards the whole
            // record on refusal.
            return false;
        }
    }
    return true;
}
