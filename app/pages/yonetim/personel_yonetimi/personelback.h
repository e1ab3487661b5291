#pragma once
// The server-side companion of the personnel screens: the calls that read and store a
// user's server record. Each screen that needs it makes its own; it keeps nothing
// between calls.
#include "business/blldepo.h"
#include "business/bllkullanici.h"
#include "classes/qevjson.h"
#include "models/islemsonucu.h"

#include <memory>
#include <qcorotask.h>

class PersonelBack
{
public:
    PersonelBack();
    ~PersonelBack();
    PersonelBack(const PersonelBack &) = delete;
    PersonelBack &operator=(const PersonelBack &) = delete;

    // The user's server record and its save: BllKullanici's calls of the same names.
    QCoro::Task<Json> personelGetirByID(qint64 kullaniciId);
    QCoro::Task<IslemSonucu> personelEkleGuncelle(Json kayit);

    BllKullanici &kullanici() { return m_kullanici; }

private:
    BllDepo m_depo;
    BllKullanici m_kullanici;
};
