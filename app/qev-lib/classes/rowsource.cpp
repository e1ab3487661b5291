#include "rowsource.h"

DbValue DbValue::of(const Json &v)
{
    switch (v.type()) {
    case Json::value_t::boolean:
        return integer(v.get<bool>() ? 1 : 0);
    case Json::value_t::number_integer:
        return integer(v.get<std::int64_t>());
    case Json::value_t::number_unsigned: {
        const auto u = v.get<std::uint64_t>();
        return u > std::uint64_t(INT64_MAX) ? real(double(u)) : integer(std::int64_t(u));
    }
    case Json::value_t::number_float:
        return real(v.get<double>());
    case Json::value_t::string:
        return text(v.get_ref<const std::string &>());
    case Json::value_t::binary: {
        const auto &b = v.get_binary();
        return blob(std::string_view(reinterpret_cast<const char *>(b.data()), b.size()));
    }
    case Json::value_t::array:
    case Json::value_t::object:
        return unstorable();
    default:
        return null();
    }
}

JsonRowSource::JsonRowSource(const std::vector<Json> &rows) : m_rows(&rows) {}
JsonRowSource::JsonRowSource(const Json &array) : m_array(&array)
{
    if (!array.is_array())
        m_error = QStringLiteral("the rows are not a list");
}

bool JsonRowSource::next(RowSink &sink)
{
    if (!m_error.isEmpty())
        return false;
    const size_t n = m_rows ? m_rows->size() : m_array->size();
    if (m_pos >= n)
        return false;
    const Json &row = m_rows ? (*m_rows)[m_pos] : (*m_array)[m_pos];
    ++m_pos;
    if (!row.is_object()) {
        m_error = QStringLiteral("row %1 is not a map").arg(m_pos);
        return false;
    }
    for (const auto &kv : row.get_ref<const Json::object_t &>())
        sink.field(kv.first, DbValue::of(kv.second));
    return true;
}
