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

// The text an entry is sorted by: its text under the key, "null" when the key is missing
// or null; nullopt for a value of another kind (a number, a list, ...).
std::optional<QString> sortText(const Json &entry, const char *key)
{
    if (!entry.is_object())
        return std::nullopt;
    auto it = entry.find(key);
    if (it == entry.end() || it->is_null())
        return QStringLiteral("null");
    if (!it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// Decodes the list of one TYPE into `out`; false and the reason when it cannot be.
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
    Json list;
    if (it->is_string()) {
        try {
            list = Json::parse(it->get<std::string>());
        } catch (const Json::exception &e) {
            *error = QStringLiteral("Sabit listesi okunamadı (TYPE %1): %2").arg(type).arg(QString::fromUtf8(e.what()));
            return false;
        }
    }
    if (!list.is_array()) {
        *error = QStringLiteral("Sabit listesi okunamadı (TYPE %1): JSON_OBJECT bir liste değil").arg(type);
        return false;
    }
    if (sortKey && list.size() > 1) {
        // The texts are compared by their character codes (no locale, case-sensitive).
        std::vector<std::pair<QString, Json>> keyed;
        keyed.reserve(list.size());
        for (Json &entry : list) {
            auto text = sortText(entry, sortKey);
            if (!text) {
                *error = QStringLiteral("Sabit listesi sıralanamadı (TYPE %1): %2 bir metin değil")
                             .arg(type)
                             .arg(QLatin1String(sortKey));
                return false;
            }
            keyed.emplace_back(std::move(*text), std::move(entry));
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
            return QString::compare(a.first, b.first, Qt::CaseSensitive) < 0;
        });
        list = Json::array();
        for (auto &k : keyed)
            list.push_back(std::move(k.second));
    }
    *out = std::move(list);
    return true;
}

} // namespace

M_SABIT_MODEL M_SABIT_MODEL::doldur(const std::vector<Json> &rows, QString *error)
{
    M_SABIT_MODEL m;
    QString e;
    // Filled in this order; the first list that cannot be read stops the filling.
    const bool ok = decodeList(rows, 1, "DEFINITION_", false, &m.odemePlanlari, &e)
        && decodeList(rows, 2, "TITLE", false, &m.tasiyicilar, &e)
        && decodeList(rows, 3, "GDEF", false, &m.ticariIslemGruplari, &e)
        && decodeList(rows, 4, "SDEF", false, &m.teslimSekilleri, &e)
        && decodeList(rows, 7, "DEFINITION_", false, &m.ozelKodlar, &e)
        && decodeList(rows, 5, nullptr, false, &m.bildirimTurleri, &e)
        && decodeList(rows, 6, nullptr, false, &m.moduller, &e)
        && decodeList(rows, 8, nullptr, true, &m.projeler, &e);
    if (error)
        *error = ok ? QString() : e;
    return m;
}

std::optional<M_SABIT_MODEL> M_SABIT_MODEL::fromRows(const std::vector<Json> &rows, QString *error)
{
    QString e;
    M_SABIT_MODEL m = doldur(rows, &e);
    if (error)
        *error = e;
    if (!e.isEmpty())
        return std::nullopt;
    return m;
}
