#pragma once
// The demo server's agenda calls: the notes of a user (a dozen of the demo user's over
// two months at first, one with a sample customer and one a year back on today's day),
// one note, and a save that numbers a new note and names its customer.
class DemoSunucu;

class DemoAjanda
{
public:
    // Registers the routes on the server.
    static void kur(DemoSunucu &sunucu);
};
