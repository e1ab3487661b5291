#pragma once
// The demo server's view of the ERP's own documents: the order list and the stock-slip
// list (invoices and dispatch notes; warehouse transfers stay with the main server) with
// a few sample documents of the sample customers and the documents clients uploaded, one
// slip by its reference, the lines of an order or a slip, the approval of a warehouse
// transfer, the status decision on an order and the send of an order for a superior's
// approval. The order list gives each order's town, warehouse and approval request (the
// approval's list asks without transaction codes), an order's lines their cost at the last
// purchase price, profit and defined sales price, and the transfers' list two sample
// proposals and each transfer's destination status. The samples and the decisions are
// kept in the demo file, so they survive a restart.
#include "classes/qevjson.h"

class DemoSunucu;

class DemoErp
{
public:
    // Registers the routes on the server.
    static void kur(DemoSunucu &sunucu);
    // The orders as the order list gives them, each with its lines under SATIRLAR.
    static Json siparisler(DemoSunucu &sunucu);
};
