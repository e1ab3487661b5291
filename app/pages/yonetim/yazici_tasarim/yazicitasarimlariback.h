#pragma once
// The server calls of the print-design screens: the company's designs on the REST
// server (list, save, delete) and the ready-made templates of the maker's central design
// service, which is reached at its own address without the REST server's token.
//
// Each screen makes its own; a call keeps its client alive, so the screen may close
// while a call is on its way.
#include "classes/qevjson.h"

#include <QString>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class QevHttp;

class YaziciTasarimlariBack
{
public:
    // The deployment value of the data-field spreadsheet behind the design list's help
    // button (an address with its scheme, on the maker's download server).
    static constexpr const char *VERI_ALANLARI_ADRESI = "TASARIM_VERI_ALANLARI_ADRESI";

    YaziciTasarimlariBack();
    ~YaziciTasarimlariBack();
    YaziciTasarimlariBack(const YaziciTasarimlariBack &) = delete;
    YaziciTasarimlariBack &operator=(const YaziciTasarimlariBack &) = delete;

    // GET "/Kullanici/YaziciTasarimListesi": the reply's list of design maps as it came;
    // nothing when the call failed or its data is no list.
    QCoro::Task<std::optional<std::vector<Json>>> yaziciTasarimlariGetir();
    // POST "/Kullanici/TasarimKaydet" with `tasarimJson`, the design as JSON text. True
    // when the server answered 1.
    QCoro::Task<bool> yaziciTasarimiEkleGuncelle(Json tasarim);
    // POST "/Kullanici/YaziciTasarimiSil" with `yaziciTasarimID`, the id as decimal text.
    // True when the server answered 1.
    QCoro::Task<bool> yaziciTasarimSil(Json tasarimId);

    // POST "/api/Tanimlamalar/TasarimDosyalari" at the central service: the template file
    // names in the order received; the five built-in names when the service is not set,
    // cannot be reached or answers anything but a list of texts.
    QCoro::Task<std::vector<QString>> tasarimDosyalari();
    // POST "/api/Tanimlamalar/TasarimDosyasiGetirID" with `dosyaAdi`: the template's HTML
    // (the empty text when the reply carries none); nothing when the call failed.
    QCoro::Task<std::optional<QString>> tasarimDosyasiGetir(QString dosyaAdi);

    // "tasarim1.html" to "tasarim5.html".
    static std::vector<QString> yerlesikDosyalar();
    // The central service's address of the path; nothing when the deployment lacks it.
    static std::optional<QString> merkeziAdres(const char *yol);

private:
    std::unique_ptr<QevHttp> m_http;
};
