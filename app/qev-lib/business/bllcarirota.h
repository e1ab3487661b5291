#pragma once
// The customer routes of `M_CLCARD_ROUTE`.
#include "classes/baserepository.h"

#include <memory>
#include <qcorotask.h>

class QevHttp;

class BllCariRota : public BaseRepository
{
public:
    BllCariRota();
    ~BllCariRota() override;
    BllCariRota(BllCariRota &&) noexcept;
    BllCariRota &operator=(BllCariRota &&) noexcept;

    // GET /Kullanici/KullaniciRotaCariListesi with the client's waiting indicator:
    // whenever the reply's data is a list (whatever its code) it replaces
    // `M_CLCARD_ROUTE`. An error only when the rows cannot be stored.
    QCoro::Task<DbStatus> rotaSync();

private:
    std::unique_ptr<QevHttp> m_http;
};
