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

    // The children of a category: the rows whose `PARENT_ID` is the id when it is above
    // 0, else the top-level rows (`PARENT_ID` null); at most the row limit, in table
    // order. An empty list when the table cannot be read.
    Rows kategoriGetirParentID(qint64 id) const;
    // The path from the top-level ancestor down to the category itself (the rows with the
    // id, preceded by their parent's path while the parent id is above 0). A category is
    // taken once on a path: links that loop back end the path there. Empty for an
    // unknown id.
    Rows tersKategoriListesi(qint64 id) const;

private:
    std::unique_ptr<QevHttp> m_http;
    Ortak m_ortak;
};
