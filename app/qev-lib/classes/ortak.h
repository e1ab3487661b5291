#pragma once
// Common operations shared by screens, business classes and core services.
//
// Each owner makes its own `Ortak`; the operations that need no state are static so
// that code without an instance (the settings load, the permission model) can call
// them too.
#include "qevjson.h"

class Ortak
{
public:
    Ortak() = default;

    // Lays a stored map over a defaults map, in place, and returns the defaults map.
    // For each stored key, in the stored order:
    //  - a stored null, or a key the defaults do not have (or hold as null), is skipped;
    //  - a value of the same kind replaces the default (integers and reals count as one
    //    kind: the stored number wins with its own kind);
    //  - a stored list replaces the default list whole;
    //  - two maps merge entry by entry, by these same rules;
    //  - anything else (text for a number, a map for a scalar, ...) is skipped.
    // The integer-only maps (`integerOnlyMap`) never take a real number.
    static Json &propertyAta(Json &defaults, const Json &stored);

    // Names of the maps, in any of the merged trees, that hold integers only.
    static bool integerOnlyMap(const std::string &name);
};
