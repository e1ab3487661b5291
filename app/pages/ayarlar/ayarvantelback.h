#pragma once
// The web store's settings on the server: one nested map of eight sections, laid over the
// defaults held here (a key the defaults do not know is dropped, a value of another kind
// keeps the default), and saved whole. The map and the credentials in it are never logged.
#include "classes/qevjson.h"

#include <memory>
#include <optional>
#include <qcorotask.h>

class QevHttp;

class AyarVantelBack
{
public:
    AyarVantelBack();
    ~AyarVantelBack();

    // The eight sections with every key in its order and its default.
    static Json varsayilanAyarlar();
    // The home pages' topic text (an asset), the default of their contents.
    static QString anasayfaKonuMetni();
    // The loaded map laid over `ayarlar` (in place) as `Ortak::propertyAta` does.
    static void birlestir(Json &ayarlar, const Json &yuklenen);
    // The value lists of the controls, each entry {ID, ADI}.
    static Json belgeAlanlari();
    static Json fiyatGorunurlugu();
    static Json evetHayir();
    static Json siparisTamamlama();
    static Json odemeSistemleri();
    static Json gorunumSekilleri();
    static Json dovizGosterimi();

    // GET /VantelGenel/VantelAyarGetir: the decoded `AYAR_JSON` map; nothing when the call
    // failed or the map cannot be read.
    QCoro::Task<std::optional<Json>> ayarGetir();
    // POST /VantelGenel/VantelAyarKaydet `ayarJson`; true on result code 1.
    QCoro::Task<bool> ayarKaydet(Json ayarlar);

private:
    std::unique_ptr<QevHttp> m_http;
};
