#pragma once
// The gas analysis values of one filling, as typed (no number parsing), exchanged as JSON
// text in the analysis row's TEST_SONUC_JSON. No table.
#include "classes/qevrecord.h"

#include <optional>
#include <string>

class NivroGazAnaliz : public QevRecord<NivroGazAnaliz>
{
public:
    static constexpr bool hasReader = true;
    static const RecordSchema &schema();

    struct Degerler
    {
        std::optional<std::string> guid{};
        std::optional<std::string> saflik{};
        std::optional<std::string> dolumBasinci{};
        std::optional<std::string> sicaklik{};
    };
    NivroGazAnaliz() = default;
    // NivroGazAnaliz({.saflik = "99.5", .sicaklik = "21"}): the values not given stay empty.
    explicit NivroGazAnaliz(const Degerler &d);
};
