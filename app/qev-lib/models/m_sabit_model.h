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

    // From the rows of M_SABIT (maps with TYPE, CODE, JSON_OBJECT). A null JSON_OBJECT
    // gives an empty list, except for the project codes, which are then absent. Sorting
    // compares the key's texts ordinally, case-sensitive, ascending (an entry without a
    // text under the key counts as ""). A JSON_OBJECT that is not a JSON list refuses the
    // rows: nullopt and the reason.
    static std::optional<M_SABIT_MODEL> fromRows(const std::vector<Json> &rows, QString *error = nullptr);
};
