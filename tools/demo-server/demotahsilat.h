#pragma once
// The demo server's collection screens: the day-end movements of the ERP ("/Raporlar/
// GunSonu", from the collections that clients uploaded and a few sample movements of
// the sample customers) and the temporary collections that wait for a manager's
// approval, kept in the demo file as one list that starts with a few samples.
class DemoSunucu;

class DemoTahsilat
{
public:
    // Registers the routes on the server.
    static void kur(DemoSunucu &sunucu);
};
