#pragma once
// The users of `M_USER`.
#include "classes/baserepository.h"
#include "classes/qevlocalstorage.h"
#include "classes/ortaknative.h"
#include "classes/ortak.h"

#include <qcorotask.h>

class BllKullanici : public BaseRepository
{
public:
    BllKullanici();

    // Replaces `Static::sifresiCozulmusKullaniciListesi` with every user row (all of
    // them, not only the row limit) whose enciphered fields — `DEFINITION_`, `CLIENT_NAME`,
    // `SLSMAN_USERNAME`, `SLSMAN_PASSWORD` — are deciphered with the device cipher.
    QCoro::Task<bool> kullanicilarinSifresiniCoz();

private:
    QevLocalStorage m_localStorage;
    OrtakNative m_ortakNative;
    Ortak m_ortak;
};
