#pragma once
// The server calls of the dynamic-page management screens (the page list, the page
// editor, the query list and the query form) and the row actions of the page list.
//
// Every call goes through the screen's own REST client, without the loading overlay;
// form fields are texts (ids as decimal text, records and lists as JSON text). None shows
// a message: each hands the caller what it needs to tell success from failure.
#include "classes/qevjson.h"
#include "models/islemsonucu.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class QIcon;
class QMargins;
class QObject;
class QVBoxLayout;
class QWidget;
class QevHttp;
struct QwSlidableAction;

class DinamikSayfaBack
{
public:
    DinamikSayfaBack();
    ~DinamikSayfaBack();
    DinamikSayfaBack(const DinamikSayfaBack &) = delete;
    DinamikSayfaBack &operator=(const DinamikSayfaBack &) = delete;

    // ---- pages ---------------------------------------------------------------------
    // GET /DinamikSayfa/DinamikSayfalar: the page rows in the server's order; none when
    // the reply's data is no list (a failed call among them).
    QCoro::Task<std::optional<std::vector<Json>>> dinamikSayfaListesiGetir();
    // POST /DinamikSayfa/DinamikSayfaSil {sayfa_id}: the server's answer.
    QCoro::Task<IslemSonucu> dinamikSayfaSil(qint64 id);
    // POST /DinamikSayfa/DinamikSayfaGetirSayfaID {sayfa_id}: the reply's data, whatever
    // its code: a map with `DYN_PAGE` and `DYN_PAGE_CLIENTS` when the page was read.
    QCoro::Task<Json> dinamikSayfaGetirByID(qint64 id);
    // POST /DinamikSayfa/SayfaKullaniciSil {id}: the result code, 99 when it has none.
    QCoro::Task<qint64> dinamikSayfaKullaniciSil(qint64 id);
    // POST /DinamikSayfa/DinamikSayfaEkleGuncelle {dyn_page_json, dyn_page_clients_json}.
    QCoro::Task<IslemSonucu> dinamikSayfaEkleGuncelle(Json sayfa, Json kullanicilar);

    // ---- queries -------------------------------------------------------------------
    // POST /DinamikSayfa/SayfaSorguListesi {sayfa_id}: the page's query records in the
    // server's order; none when the reply's data is no list.
    QCoro::Task<std::optional<std::vector<Json>>> dinamikSayfaQueryListesiGetir(qint64 sayfaId);
    // POST /DinamikSayfa/SayfaSorguSil {sorgu_id}.
    QCoro::Task<IslemSonucu> dinamikSayfaSorguSil(qint64 sorguId);
    // POST /DinamikSayfa/SayfaSorguEkleGuncelle {dyn_page_query_json}.
    QCoro::Task<IslemSonucu> dinamikSayfaQueryEkleGuncelle(Json sorgu);

    // Tells the user how a save or deletion went: on `Sonuc` 1 the notice "bilgi" /
    // "islem_basarili" for 2000 ms (shown without waiting for it to go), otherwise the
    // alert "uyari" / "islem_hata", waited for. True on success.
    static QCoro::Task<bool> sonucuBildir(QObject *context, IslemSonucu sonuc);

    // ---- row actions ---------------------------------------------------------------
    // The actions of a page row as entries {color (ARGB), icon (icon name), label (the
    // text shown), buttonID}: kind 1 the start side ("btnQuery"), any other the end side
    // ("btnDuzenle", "btnSil").
    static Json dynPageActionList(int tur);
    // A list row's face: the icon, then the name (plain text, medium weight, object name
    // "ad").
    static QWidget *satirBasligi(const QIcon &ikon, const QString &ad, const QMargins &kenar);
    // The content of a list page: the text of `durum` in place of the list (null is
    // answered), or else a new empty column named `ad`, whose layout is answered for the
    // rows. Either replaces the list's former content.
    static QVBoxLayout *listeIcerigi(QVBoxLayout *liste, QPointer<QWidget> &icerik, const std::optional<QString> &durum,
                                     const char *ad);
    // The entries as the sliding row takes them.
    static QList<QwSlidableAction> kaydirmaEylemleri(const Json &girdiler);

private:
    std::unique_ptr<QevHttp> m_http;
};
