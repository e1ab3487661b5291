#pragma once
// One line of a weight request: the item, its unit line and the quantity of a document
// line. The document editor builds one per working line; -1 stands for a value the line
// does not have. No table.
#include "classes/qevjson.h"

class StokAgirlik
{
public:
    int stokId = -1;      // item reference (LOGICALREF)
    int stokBirimId = -1; // unit line reference (UNITLINEREF)
    double miktar = -1;   // quantity

    StokAgirlik() = default;
    StokAgirlik(int stokId, int stokBirimId, double miktar) : stokId(stokId), stokBirimId(stokBirimId), miktar(miktar) {}

    // From a map with the same keys; a key that is missing, null or no number keeps -1.
    static StokAgirlik fromJson(const Json &map);
    Json toJson() const;
};
