#pragma once
// What the request slip screens share (the slip list, the slip editor, the line detail):
// the two vocabularies of a request slip with their labels and colours — the status of a
// slip or line and the fulfilment type of a line (`MEETTYPE`) — the badges drawn from them,
// the date-time text the screens send, and the server calls on request slips.
//
// Request slips live on the server only; nothing here touches the local database. Each
// screen makes its own; a call in flight keeps its client alive, so the screen may go
// while it waits.
#include "classes/qevdatetime.h"
#include "classes/qevjson.h"
#include "models/islemsonucu.h"

#include <QColor>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcorotask.h>

class QevHttp;
class QwButton;

class TalepFisleriBack
{
public:
    TalepFisleriBack();
    ~TalepFisleriBack();
    TalepFisleriBack(const TalepFisleriBack &) = delete;
    TalepFisleriBack &operator=(const TalepFisleriBack &) = delete;

    // {ID, ADI, RENK (ARGB)}: 0 "Öneri", 1 "Onaylandı", 2 "Karşılanıyor", 3 "Karşılandı",
    // 4 "İptal".
    const Json &durumlar() const { return m_durumlar; }
    // The same for the fulfilment types: 0 "Satınalma", 2 "Ambar transferi" (no 1).
    const Json &karsilamaTurleri() const { return m_karsilamaTurleri; }
    // The entry of a table with that ID; null when there is none.
    static const Json *girdi(const Json &tablo, std::optional<qint64> id);
    static QColor renk(const Json &girdi);

    // The status badge: a filled button with the status's label on its colour, running
    // `onPress` when pressed. Null when the status has no entry (no badge is shown).
    QwButton *durumWidgetGetir(std::optional<qint64> durum, std::function<void()> onPress) const;
    // The fulfilment-type button: outlined, its label in the type's colour. A type that has
    // no entry shows its number in grey (the empty text when there is none).
    QwButton *karsilamaTuruWidgetGetir(std::optional<qint64> tur, std::function<void()> onPress) const;

    // A moment as the request slip screens send and write it: "2024-03-05 14:07:09.123",
    // with three more digits when the microseconds are not zero.
    static QString tarihMetni(const QevDateTime &an);

    // ---- Server calls (form posts without the loading overlay) -------------------------
    // "/Belge/TalepFisleri": the slips of the date range (SonucJSON a list).
    QCoro::Task<IslemSonucu> talepFisleri(QString tarih1, QString tarih2);
    // "/Belge/TalepFisDurumDegistir": code 1 with the slip's new STATUS as SonucJSON.
    QCoro::Task<IslemSonucu> durumDegistir(qint64 fisID);
    // "/Belge/FisbazliTalepHareketleri": the slip's lines (SonucJSON a list).
    QCoro::Task<IslemSonucu> hareketleriGetir(qint64 fisID);
    // "/Belge/TalepFisiOlustur": the header and its lines, each as JSON text.
    QCoro::Task<IslemSonucu> fisOlustur(Json talepFisi, Json talepFisHareketleri);
    // "/Belge/TalepHareketGuncelle": one line as JSON text.
    QCoro::Task<IslemSonucu> hareketGuncelle(Json talepHareket);
    // "/Belge/TalepFisHareketSil": a line of the server (`fisID` "-1", `hareketID` its
    // LOGICALREF) or every line of a slip (`fisID` its LOGICALREF, `hareketID` "-1").
    QCoro::Task<IslemSonucu> hareketSil(qint64 fisID, qint64 hareketID);

private:
    QCoro::Task<IslemSonucu> gonder(QString yol, Json form);

    std::shared_ptr<QevHttp> m_http;
    Json m_durumlar;
    Json m_karsilamaTurleri;
};
