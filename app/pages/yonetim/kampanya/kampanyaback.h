#pragma once
// The server calls of the campaign screens: the campaign headers and each campaign's
// lines are read, written and deleted on the server only (nothing is kept locally), and
// the actions of a campaign row. Form fields go as texts, numbers as their decimal text.
#include "classes/qevjson.h"
#include "models/islemsonucu.h"
#include "ui/qwslidablelistview.h"

#include <QList>
#include <optional>
#include <qcorotask.h>
#include <vector>

class QevHttp;

class KampanyaBack
{
public:
    // The rows of a list call; nullopt when the call failed or its payload is no list
    // (a null payload is an empty list).
    using Liste = std::optional<std::vector<Json>>;

    // `http` is the owner page's client; it must outlive the calls.
    explicit KampanyaBack(QevHttp &http);

    // GET /Kampanya/KampanyaListesi.
    QCoro::Task<Liste> kampanyaListesiGetir();
    // POST /Kampanya/KampanyaEkleGuncelle `kampanya_json`.
    QCoro::Task<IslemSonucu> kampanyaEkleGuncelle(Json baslik);
    // POST /Kampanya/KampanyaSil `kampanya_id`.
    QCoro::Task<IslemSonucu> kampanyaSil(qint64 id);
    // POST /Kampanya/KampanyaDetaylari `kampanya_id`.
    QCoro::Task<Liste> kampanyaDetayListesiGetir(qint64 id);
    // POST /Kampanya/KampanyaDetayEkleGuncelle `kampanya_detay_json`.
    QCoro::Task<IslemSonucu> kampanyaDetayEkleGuncelle(Json satir);
    // POST /Kampanya/KampanyaDetaySil `kampanya_detay_id`.
    QCoro::Task<IslemSonucu> kampanyaDetaySil(qint64 id);

    // The actions of a campaign row: kind 1 the details action ("btnDetaylar", green)
    // alone; any other kind the edit ("btnDuzenle", blue) and then the delete ("btnSil",
    // red) action.
    static QList<QwSlidableAction> kampanyaActionList(int tur);

private:
    QevHttp &m_http;
};
