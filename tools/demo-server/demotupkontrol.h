#pragma once
// The demo server's cylinder master-data checks and rent: the gas usage of a cylinder
// stock (read, saved whole, one row deleted), the ADR data of a gas, the three control
// lists (cylinder stocks without a gas usage, gases without a price, customers without a
// rent price), the cards with their last two movements, the rent rows of the cylinders at
// customers and the bulk rent apply. What is saved is kept in the demo file.
class DemoSunucu;

class DemoTupKontrol
{
public:
    // Registers the routes on the server.
    static void kur(DemoSunucu &sunucu);
};
