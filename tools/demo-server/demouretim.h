#pragma once
// The demo server's production: the recipes over the sample items (by product, text and
// row limit), saving and deleting a recipe, production slips kept as production-entry
// slips (TRCODE 13), the production report of a day over those slips, and the day's sold
// products of the sales invoices and dispatches received, with their recipes.
class DemoSunucu;

class DemoUretim
{
public:
    // Registers the routes on the server.
    static void kur(DemoSunucu &sunucu);
};
