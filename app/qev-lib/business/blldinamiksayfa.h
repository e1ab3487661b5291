#pragma once
// The dynamic pages of `M_DYN_PAGE`.
#include "classes/baserepository.h"

#include <memory>
#include <qcorotask.h>

class QevHttp;

class BllDinamikSayfa : public BaseRepository
{
public:
    BllDinamikSayfa();
    ~BllDinamikSayfa() override;
    BllDinamikSayfa(BllDinamikSayfa &&) noexcept;
    BllDinamikSayfa &operator=(BllDinamikSayfa &&) noexcept;

    // GET /DinamikSayfa/DinamikSayfalar: whenever the reply's data is a list (whatever
    // its code) it replaces `M_DYN_PAGE`. A reply of another shape, and a failure to
    // store, are only written to the log; a failed call (99) is reported.
    QCoro::Task<DbStatus> dinamikSayfalarSync();
    // The stored pages (at most the row limit) as home-menu entries: `PAGE_ID` (the row's
    // `ID`), `PAGE_ION_ICON` and `PAGE_FA_ICON` null, `PAGE_NAME`, `PAGE_COMPONENT`
    // "DYNAMIC_PAGE".
    Rows dinamikSayfalariGetir() const;

private:
    std::unique_ptr<QevHttp> m_http;
};
