#pragma once
// The demo server's distribution module: the ERP's vehicle cards, the distribution
// routes with the neighbourhoods each serves, and the country's neighbourhoods (a few
// sample ones). Every list answers the search text (any text or number of a row holding
// it, without regard to case); adds, changes and deletes are kept in the demo file, so an
// added vehicle shows in the list and a deleted one is gone, also after a restart.
class DemoSunucu;

class DemoDagitim
{
public:
    // Registers the routes on the server.
    static void kur(DemoSunucu &sunucu);
};
