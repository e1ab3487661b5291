/*
 * Walks a JSON array or a vector of objects, one row per call; it keeps only a pointer to the
 * list, which must outlive it.
 */
#include "rowsource.h"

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
    // Advanced before the check, so the error counts rows from 1.
    ++m_pos;
    if (!row.is_object()) {
        m_error = QStringLiteral("row %1 is not a map").arg(m_pos);
        return false;
    }
    for (const auto &kv : row.get_ref<const Json::object_t &>())
        sink.field(kv.first, DbValue::of(kv.second));
    return true;
}
