#pragma once
// The categories of `M_KATEGORI`.
#include "classes/baserepository.h"
#include "classes/ortak.h"

#include <memory>
#include <qcorotask.h>

class QevHttp;

class BllKategori : public BaseRepository
{
public:
    BllKategori();
    ~BllKategori() override;
    BllKategori(BllKategori &&) noexcept;
    BllKategori &operator=(BllKategori &&) noexcept;

    // POST /Malzeme/KategoriListesi with `aranan`, `cariOzelKodu` and `cariYetkiKodu`
    // empty: on any code but 99 the reply's list replaces `M_KATEGORI`. An error when
    // the data is no list or cannot be stored.
    QCoro::Task<DbStatus> syncKategori(bool showLoading = false);

private:
    std::unique_ptr<QevHttp> m_http;
    Ortak m_ortak;
};
