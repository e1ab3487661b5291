#pragma once
// The demo server's production: the recipes over the sample items (by product, text and
// row limit), saving and deleting a recipe, production slips kept as production-entry
// slips (TRCODE 13), the production report of a day over those slips, and the day's sold
// products of the sales invoices and dispatches received, with their recipes.
// Also: the recipes of a list of products, the unit costs of the sample items, and the
// costing of the production-entry slips (their list is asked through the ERP's stock-slip
// list, which hands it over here).
#include "demosunucu.h"

class DemoUretim
{
public:
    // Registers the routes on the server.
    static void kur(DemoSunucu &sunucu);
    // The production-entry slips (TRCODE 13) of the days, each with its amount once costed:
    // the stock-slip list asked with `maliyetlendirmeFisleri` 1.
    static RestReply maliyetlendirmeFisleri(DemoSunucu &sunucu, const DemoSunucu::Istek &istek);
};
