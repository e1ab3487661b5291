#pragma once
// A server list asked for straight into a row store: the reply's list is read into the
// store inside the decoder's own pass, on its worker, so the screen gets its rows with
// the reply and no map is made per row (a tapped row becomes one: `satir(i)`).
//
//   auto istek = QevListeIstegi::iste(http, QStringLiteral("/Belge/LogoSiparisListesi"), alanlar);
//   const QevListeIstegi::Cevap c = co_await std::move(istek);
//   if (c.satirlar) ... c.satirlar->satirSayisi() ...  // else c.zarf says why
//
// The envelope comes as a bulk call's does: its payloads stay in the reply's bytes
// (`zarf.yuk`), its `Sonuc` and `SonucMesaji` are read.
#include "qevhttp.h"
#include "qevsatirdeposu.h"

#include <QString>
#include <memory>
#include <qcorotask.h>
#include <string>

class QevListeIstegi
{
public:
    struct Cevap
    {
        IslemSonucu zarf;
        // The rows of the list; nullptr when the reply held none (no list, a failed call)
        // or a list with an element that is no map, which refuses the whole reply.
        std::shared_ptr<const QevSatirDeposu> satirlar;
    };
    // Posts the fields; the list is `SonucJSON` itself, or its entry `anahtar` when given.
    // With `icAnahtar` each row's nested list of that key is read into the store's nested
    // rows in the same pass (`QevSatirDeposu::icSatirlar`).
    static QCoro::Task<Cevap> iste(std::shared_ptr<QevHttp> http, QString yol, Json alanlar,
                                   QevHttpPostSecenekleri secenekler = {}, std::string anahtar = {},
                                   std::string icAnahtar = {});
    // The same through a client the caller keeps alive until the call answers.
    static QCoro::Task<Cevap> iste(QevHttp &http, QString yol, Json alanlar, QevHttpPostSecenekleri secenekler = {},
                                   std::string anahtar = {}, std::string icAnahtar = {});
};
