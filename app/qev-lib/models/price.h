#pragma once
// The amounts of one document line, as the line amount calculation returns them.
// No table and no JSON form: callers copy the values into the line and the totals.

class Price
{
public:
    double toplam = 0;        // gross: unit price without VAT times quantity
    double araToplam = 0;     // net: gross less the discount
    double genelToplam = 0;   // line total: net plus VAT plus extra tax
    double toplamKdv = 0;     // VAT amount
    double toplamIskonto = 0; // discount, grossed up by VAT on retail sales (code 7)
    double kdvOrani = 0;      // the VAT rate in percent, as given
    double toplamEkVergi = 0; // extra tax
};
