#pragma once
// The ERP constant lists decoded for the screens: each list is the decoded JSON_OBJECT of
// the first M_SABIT row of its TYPE. A list whose TYPE has no row is absent; the screens
// treat an absent list as an empty one. No table, no JSON form.
#include "classes/qevjson.h"

#include <QString>
#include <optional>
#include <vector>

class M_SABIT_MODEL
{
public:
    std::optional<Json> odemePlanlari;      // TYPE 1, payment plans, by DEFINITION_
    std::optional<Json> tasiyicilar;        // TYPE 2, carriers (and drivers), by TITLE
    std::optional<Json> ticariIslemGruplari; // TYPE 3, trade groups, by GDEF
    std::optional<Json> teslimSekilleri;    // TYPE 4, delivery methods, by SDEF
    std::optional<Json> ozelKodlar;         // TYPE 7, special codes, by DEFINITION_
    std::optional<Json> bildirimTurleri;    // TYPE 5, notification channels, as stored
    std::optional<Json> moduller;           // TYPE 6, modules, as stored
    std::optional<Json> projeler;           // TYPE 8, project codes, as stored

    // From the rows of M_SABIT (maps with TYPE, CODE, JSON_OBJECT), the first row of each
    // TYPE counting. A null JSON_OBJECT gives an empty list, except for the project codes,
    // which are then absent. Sorting compares the key's texts by their character codes,
    // case-sensitive, ascending; an entry without the key (or with null) sorts as "null",
    // a value of another kind under the key is an error. The lists are filled in the
    // order 1, 2, 3, 4, 7, 5, 6, 8; the first that is not a JSON list or cannot be sorted
    // stops the filling: the lists filled so far come back, and the reason in `error`
    // (empty when all went well).
    static M_SABIT_MODEL doldur(const std::vector<Json> &rows, QString *error = nullptr);
    // The same, all or nothing: nullopt and the reason when a list cannot be read.
    static std::optional<M_SABIT_MODEL> fromRows(const std::vector<Json> &rows, QString *error = nullptr);
};
