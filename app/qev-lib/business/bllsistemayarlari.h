#pragma once
// The stored system settings: the one row of `M_SETTINGS_SISTEM`, whose `JSON_VALUE` is
// the company's settings as the server last sent them.
#include "classes/baserepository.h"
#include "classes/qevhttp.h"
#include "models/islemsonucu.h"

#include <qcorotask.h>

class BllSistemAyarlari : public BaseRepository
{
public:
    BllSistemAyarlari();

    // Sends the system settings as they stand in the process to the server (POST
    // "/Sistem/SistemAyarKaydet", field `ayar_json`) and answers its reply unchanged. The
    // stored row is not touched: the caller downloads the settings again to keep what
    // the server now holds.
    QCoro::Task<IslemSonucu> sistemAyarlariKaydet();

    // GET /Sistem/SistemAyarGetir: on any code but 99 the reply's `SonucJSON` (the JSON
    // text of a settings map) becomes the one row, as its text. 1 when stored, 99
    // otherwise; a text that is no map keeps the stored row.
    QCoro::Task<int> syncSistemAyarlari();

private:
    QevHttp m_http;
};
