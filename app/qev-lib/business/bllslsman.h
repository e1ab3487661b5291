#pragma once
// The salespeople of `M_SLSMAN`.
#include "classes/baserepository.h"
#include "classes/ortaknative.h"
#include "classes/ortak.h"

#include <memory>
#include <qcorotask.h>

class QevHttp;

class BllSlsman : public BaseRepository
{
public:
    BllSlsman();
    ~BllSlsman() override;

    // GET /Kullanici/SatisPersonelleri: on any code but 99 the reply's list replaces
    // `M_SLSMAN`; with `SIFRELEME_KULLAN` on every `DEFINITION_` is stored enciphered
    // with the device cipher. An error when the data is no list or cannot be stored.
    QCoro::Task<DbStatus> syncSatisElemanlari(bool showLoading = false);
    // Copies of the stored salespeople (at most the row limit) with `DEFINITION_`
    // deciphered (a missing one read as the empty text). The table is not changed.
    Rows satisElemanlarininSifresiniCoz() const;

private:
    std::unique_ptr<QevHttp> m_http;
    OrtakNative m_ortakNative;
    Ortak m_ortak;
};
