#pragma once
// The server-side companion of the personnel screens: the calls that read and store a
// user's server record. Each screen that needs it (and the device-id save of the
// sign-in) makes its own; it keeps nothing between calls.
#include "business/blldepo.h"
#include "business/bllkullanici.h"
#include "classes/qevjson.h"
#include "models/islemsonucu.h"

#include <memory>
#include <qcorotask.h>

class QevHttp;

class PersonelBack
{
public:
    PersonelBack();
    ~PersonelBack();
    PersonelBack(const PersonelBack &) = delete;
    PersonelBack &operator=(const PersonelBack &) = delete;

    // The user's server record (POST /Kullanici/PersonelGetirByID, `kullanici_id`): the
    // reply's data as it came; null when the call failed (code 99).
    QCoro::Task<Json> personelGetirByID(qint64 kullaniciId);
    // Stores the whole record on the server (POST /Kullanici/PersonelEkleGuncelle,
    // `kullanici` = its JSON text) with the loading overlay, starts the refresh of the
    // local user table whatever the answer, and answers the save's reply at once
    // (1 stored, 2 the login name is used by another user).
    QCoro::Task<IslemSonucu> personelEkleGuncelle(Json kayit);

    BllKullanici &kullanici() { return m_kullanici; }

private:
    std::unique_ptr<QevHttp> m_http;
    BllDepo m_depo;
    BllKullanici m_kullanici;
};
