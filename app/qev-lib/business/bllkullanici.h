#pragma once
// The users of `M_USER`.
#include "classes/baserepository.h"

#include <qcorotask.h>

class BllKullanici : public BaseRepository
{
public:
    BllKullanici();

    // Replaces `Static::sifresiCozulmusKullaniciListesi` with every user row (all of
    // them, not only the row limit) whose enciphered fields — `DEFINITION_`, `CLIENT_NAME`,
    // `SLSMAN_USERNAME`, `SLSMAN_PASSWORD` — are deciphered with the device cipher.
    QCoro::Task<bool> kullanicilarinSifresiniCoz();
};
