#pragma once
// The demo server's side of the approvals, laid over the ERP documents' routes: the
// order approval's list (sent without transaction codes) with each order's warehouse and
// approval request, an order's lines with their cost at the last purchase price, profit
// and defined sales price, and the warehouse transfers with their destination status
// (a transfer is a proposal until it is approved), with two sample proposals.
class DemoSunucu;

class DemoOnay
{
public:
    // Wraps the routes the ERP documents registered; call after them.
    static void kur(DemoSunucu &sunucu);
};
