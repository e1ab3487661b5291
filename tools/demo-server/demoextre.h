#pragma once
// The demo server's customer reports: a customer's account statement (in the local
// currency, and for the first sample customer also in US dollars), the monthly debit and
// credit made from it, and what lies behind a movement: an invoice's lines and a cheque
// roll's cheques (an order's and a stock slip's lines are the ERP documents' own, of
// demoerp.cpp, which the statement's order and dispatch note name). Dates count back
// from today, so the statement looks alive. The customer movement report lists today's
// and the last days' movements of three sample customers with the same details.
class DemoSunucu;

class DemoExtre
{
public:
    // Registers the routes on the server.
    static void kur(DemoSunucu &sunucu);
};
