#pragma once
// The permission model. Process-wide: the page list the server grants the user (filled
// from `M_PAGE` when the database is prepared); the menus and rights read it.
#include "qevjson.h"

class Yetki
{
public:
    // The page list: a list of page maps (`PAGE_COMPONENT`, `CULTURE`, `C_ACCESS`, ...).
    static Json &sayfalar();

    // Forgets the process-wide state (tests).
    static void unut();
};
