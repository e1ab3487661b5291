#pragma once
// A source of rows for the bulk writes of the table repository: it yields one row at a
// time, field by field, so a whole download never has to be a list of maps in memory.
// A list of maps (JsonRowSource) is one source; a reply streamed with simdjson is another.
//
//   class MySource : public RowSource {
//       bool next(RowSink &sink) override {
//           if (done) return false;
//           sink.field("LOGICALREF", DbValue::integer(5));
//           sink.field("NAME", DbValue::text(nameView));   // the view must stay valid
//           return true;                                    // until the next call to next()
//       }
//   };
#include "qevjson.h"

#include <QString>
#include <cstdint>
#include <string_view>
#include <vector>

// One value of a row as the database takes it.
struct DbValue
{
    enum class Type { Null, Integer, Real, Text, Blob, Unstorable };
    Type type = Type::Null;
    std::int64_t i = 0;
    double d = 0;
    std::string_view s; // text or blob bytes; valid until the source's next row

    static DbValue null() { return {}; }
    static DbValue integer(std::int64_t v) { DbValue x; x.type = Type::Integer; x.i = v; return x; }
    static DbValue real(double v) { DbValue x; x.type = Type::Real; x.d = v; return x; }
    static DbValue text(std::string_view v) { DbValue x; x.type = Type::Text; x.s = v; return x; }
    static DbValue blob(std::string_view v) { DbValue x; x.type = Type::Blob; x.s = v; return x; }
    // A list or a map: no column can hold it, and the write fails.
    static DbValue unstorable() { DbValue x; x.type = Type::Unstorable; return x; }
    // A JSON value as a DbValue (texts and blobs point into `v`); a boolean is 1 or 0.
    static DbValue of(const Json &v)
    {
        switch (v.type()) {
        case Json::value_t::number_integer:
            return integer(*v.get_ptr<const Json::number_integer_t *>());
        case Json::value_t::number_float:
            return real(*v.get_ptr<const Json::number_float_t *>());
        case Json::value_t::string:
            return text(*v.get_ptr<const Json::string_t *>());
        case Json::value_t::number_unsigned: {
            const auto u = *v.get_ptr<const Json::number_unsigned_t *>();
            return u > std::uint64_t(INT64_MAX) ? real(double(u)) : integer(std::int64_t(u));
        }
        case Json::value_t::boolean:
            return integer(*v.get_ptr<const Json::boolean_t *>() ? 1 : 0);
        case Json::value_t::binary: {
            const auto &b = *v.get_ptr<const Json::binary_t *>();
            return blob(std::string_view(reinterpret_cast<const char *>(b.data()), b.size()));
        }
        case Json::value_t::array:
        case Json::value_t::object:
            return unstorable();
        default:
            return null();
        }
    }
};

class RowSink
{
public:
    virtual ~RowSink() = default;
    virtual void field(std::string_view name, const DbValue &value) = 0;
};

class RowSource
{
public:
    virtual ~RowSource() = default;
    // Gives the next row's fields to `sink`; false when no row is left (or on error).
    virtual bool next(RowSink &sink) = 0;
    // Set when the source stopped because its input was broken: the write is undone.
    virtual QString error() const { return {}; }
};

// The rows of a list of maps (a JSON array or a vector of objects), in list order.
class JsonRowSource : public RowSource
{
public:
    explicit JsonRowSource(const std::vector<Json> &rows);
    explicit JsonRowSource(const Json &array);
    bool next(RowSink &sink) override;
    QString error() const override { return m_error; }

private:
    const Json *m_array = nullptr;
    const std::vector<Json> *m_rows = nullptr;
    size_t m_pos = 0;
    QString m_error;
};
