#pragma once
// The demo server's customer movements: the items a customer bought lately with their
// past lines ("/Musteri/MusteriBazliSonIslemler": kind 5 movements, 6 the monthly summary,
// 7 orders) and the detailed statement with each movement's item lines
// ("/Musteri/CariExtreDetayli"). The figures are made from the sample items and the
// customer's reference, dated back from today, so every customer has something to show.
class DemoSunucu;

class DemoHareket
{
public:
    static void kur(DemoSunucu &sunucu);
};
