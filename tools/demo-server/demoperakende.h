#pragma once
// The demo server's point of sale: the last purchase prices of the item units (one of
// them above its sale price) and the salesman's end-of-day summary; the day's item movements
// are answered by the reports' routes (demoraporlar.cpp).
#include "restdouble.h"

#include <QString>

class DemoSunucu;

class DemoPerakende
{
public:
    // Registers the routes on the server.
    static void kur(DemoSunucu &sunucu);
    // The day's operations of the salesman's end-of-day screen ("/Raporlar/GunSonu" without
    // modules): sales, returns and collections of the sample customers, in two currencies.
    static RestReply gunSonuIslemleri(DemoSunucu &sunucu, const QString &aranan);
};
