#pragma once
// The demo server's web-store calls: the store's settings map (one stored map with a key
// the client does not know, a value of the wrong kind and a partial topic), the update of
// its page list, and the page-list file that the store serves outside "/api" without
// sign-in (five pages).
#include "restdouble.h"

class DemoSunucu;

class DemoVantel
{
public:
    // Registers the routes on the server.
    static void kur(DemoSunucu &sunucu);
    // The page-list file "/assets/static/menu.listesi.json".
    static RestReply menuDosyasi(DemoSunucu &sunucu);
};
