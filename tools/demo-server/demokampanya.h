#pragma once
// The demo server's campaign calls: the campaign headers (kept as one list, four samples
// at first, whose numbers are those of the sample campaign lines) and each campaign's
// lines (the sample company's campaign lines, which the document editor's campaign look-up
// reads too), listed, written and deleted.
class DemoSunucu;

class DemoKampanya
{
public:
    // Registers the routes on the server.
    static void kur(DemoSunucu &sunucu);
};
