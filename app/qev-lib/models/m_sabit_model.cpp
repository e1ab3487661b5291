#include "m_sabit_model.h"

#include <algorithm>

namespace {

const Json *firstRowOfType(const std::vector<Json> &rows, qint64 type)
{
    for (const Json &row : rows) {
        if (!row.is_object())
            continue;
        auto it = row.find("TYPE");
        if (it != row.end() && it->is_number_integer() && it->get<qint64>() == type)
            return &row;
    }
    return nullptr;
}

QString sortText(const Json &entry, const char *key)
{
    if (!entry.is_object())
        return QString();
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// Decodes the list of one TYPE into `out`; false and the reason when it is no JSON list.
bool decodeList(const std::vector<Json> &rows, qint64 type, const char *sortKey, bool nullIsAbsent,
                std::optional<Json> *out, QString *error)
{
    const Json *row = firstRowOfType(rows, type);
    if (!row)
        return true;
    auto it = row->find("JSON_OBJECT");
    if (it == row->end() || it->is_null()) {
        if (!nullIsAbsent)
            *out = Json::array();
        return true;
    }
    Json list = it->is_string() ? Json::parse(it->get<std::string>(), nullptr, false) : Json(Json::value_t::discarded);
    if (!list.is_array()) {
        if (error)
            *error = QStringLiteral("M_SABIT: the JSON_OBJECT of TYPE %1 is not a JSON list").arg(type);
        return false;
    }
    if (sortKey) {
        auto &items = list.get_ref<Json::array_t &>();
        std::stable_sort(items.begin(), items.end(), [sortKey](const Json &a, const Json &b) {
            return QString::compare(sortText(a, sortKey), sortText(b, sortKey), Qt::CaseSensitive) < 0;
        });
    }
    *out = std::move(list);
    return true;
}

} // namespace

std::optional<M_SABIT_MODEL> M_SABIT_MODEL::fromRows(const std::vector<Json> &rows, QString *error)
{
    M_SABIT_MODEL m;
    const bool ok = decodeList(rows, 1, "DEFINITION_", false, &m.odemePlanlari, error)
        && decodeList(rows, 2, "TITLE", false, &m.tasiyicilar, error)
        && decodeList(rows, 3, "GDEF", false, &m.ticariIslemGruplari, error)
        && decodeList(rows, 4, "SDEF", false, &m.teslimSekilleri, error)
        && decodeList(rows, 7, "DEFINITION_", false, &m.ozelKodlar, error)
        && decodeList(rows, 5, nullptr, false, &m.bildirimTurleri, error)
        && decodeList(rows, 6, nullptr, false, &m.moduller, error)
        && decodeList(rows, 8, nullptr, true, &m.projeler, error);
    if (!ok)
        return std::nullopt;
    return m;
}
