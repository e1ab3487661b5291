#pragma once
// The warehouses of `M_WAREHOUSE` and the transfers between them.
#include "bllsiparisdetay.h"
#include "classes/baserepository.h"
#include "classes/ortak.h"
#include "classes/qevlocalstorage.h"

#include <memory>
#include <qcorotask.h>

class QevHttp;

class BllDepo : public BaseRepository
{
public:
    BllDepo();
    ~BllDepo() override;

    // GET /tanimlamalar/depolar: on any code but 99 the reply's list replaces
    // `M_WAREHOUSE`. An error when the data is no list or cannot be stored.
    QCoro::Task<DbStatus> syncDepolar(bool showLoading = false);

private:
    std::unique_ptr<QevHttp> m_http;
    Ortak m_ortak;
    BllSiparisDetay m_siparisDetay;
    QevLocalStorage m_localStorage;
};
