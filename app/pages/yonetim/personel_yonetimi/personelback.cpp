#include "personelback.h"

PersonelBack::PersonelBack() = default;

PersonelBack::~PersonelBack() = default;

QCoro::Task<Json> PersonelBack::personelGetirByID(qint64 kullaniciId)
{
    co_return co_await m_kullanici.personelGetirByID(kullaniciId);
}

QCoro::Task<IslemSonucu> PersonelBack::personelEkleGuncelle(Json kayit)
{
    co_return co_await m_kullanici.personelEkleGuncelle(std::move(kayit));
}
