#pragma once
// The server calls of the announcements (the "/VantelGenel" family), shared by the
// managers' announcement screens and the users' reader: the filter both lists send, the
// list, one announcement, a save (add or update) and a delete.
#include "classes/qevjson.h"
#include "models/islemsonucu.h"

#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class QevHttp;

class DuyuruBack
{
public:
    DuyuruBack();
    ~DuyuruBack();

    // The 18 keys of the list filter in order, `ISLEM_TARIHI` the current local time.
    static Json duyuruFiltresi();
    // A new announcement: the 22 keys in order (start now, end ten days later).
    static Json yeniDuyuru();
    // A date of a row as "dd.MM.yyyy"; a missing or unreadable one as 1 January 1970.
    static QString tarihMetni(const Json &satir, const char *anahtar);

    // POST /VantelGenel/DuyurulariGetir `duyuruHaber`: nothing when the call failed or its
    // data is no list.
    QCoro::Task<std::optional<std::vector<Json>>> duyurulariGetir();
    // POST /VantelGenel/DuyuruGetirIdyeGore `duyuruID`.
    QCoro::Task<IslemSonucu> duyuruGetir(qint64 id);
    // POST /VantelGenel/DuyuruEkleGuncelle `duyuru`; true on result code 1.
    QCoro::Task<bool> duyuruEkleGuncelle(Json duyuru);
    // POST /VantelGenel/DuyuruSil `duyuruId`; true on result code 1.
    QCoro::Task<bool> duyuruSil(qint64 id);

private:
    std::unique_ptr<QevHttp> m_http;
};
