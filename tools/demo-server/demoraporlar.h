#pragma once
// The demo server's reports of the trade figures and money accounts: cheques and notes
// with their partial payments, the banks' balances and movements, the cash boxes and their
// movements of today, profitability per line and month, the period totals of this year
// and the sales analysis lines, all made from the sample customers, items and salesmen.
class DemoSunucu;

class DemoRaporlar
{
public:
    // Registers the routes on the server.
    static void kur(DemoSunucu &sunucu);
};
