#pragma once
// The controls of the web store's settings page, one builder per kind. Each reads one key
// of the page's settings map when it is built and writes it back at once as it changes;
// there is no apply step. A key is a path through the map's sections: "genel.firmaAdi",
// "sanalPos.netTahsilat.altBayi". A path's missing maps are made when it is written.
//
// Controls that change what is shown (drop-downs, choices, switches) ask for the redraw
// after storing; typing never redraws. Every control is named after its key, its row
// "satir_" + the key.
#include "classes/qevjson.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class QWidget;

class AyarVantelAlanlari
{
public:
    AyarVantelAlanlari(std::shared_ptr<Json> ayarlar, std::function<void()> yenidenCiz);

    // The value under the path; null when it (or a map on its way) is missing.
    static const Json &oku(const Json &harita, std::string_view yol);
    static void yaz(Json &harita, std::string_view yol, Json deger);

    // A single-line field: the text as typed ("" too). With `gizli` the input is hidden;
    // the value is still stored as typed.
    QWidget *metin(const char *yol, const QString &etiket, bool gizli = false, const QString &yedek = QString()) const;
    // A field of 5 to 10 lines: the text as typed.
    QWidget *cokSatirli(const char *yol, const QString &etiket, const QString &yedek = QString()) const;
    // A whole-number field: a text that reads as a whole number is stored as that number;
    // anything else ("12a", "") leaves the stored number as it is.
    QWidget *sayi(const char *yol, const QString &etiket, std::optional<qint64> yedek = std::nullopt) const;
    // A drop-down over {ID, ADI} (or the keys given): shows the stored value as text,
    // stores the chosen one as a whole number; redraws. `secinizEklensin`: a first entry
    // -1 "Seçiniz" when the list has none with ID -1.
    QWidget *acilirListe(const char *yol, const QString &etiket, const Json &liste,
                         std::optional<qint64> yedek = std::nullopt, bool secinizEklensin = false,
                         const QString &degerAlani = QStringLiteral("ID"),
                         const QString &metinAlani = QStringLiteral("ADI")) const;
    // A single choice: stores the chosen ID unchanged; closed without a choice, the key
    // stays; redraws.
    QWidget *secim(const char *yol, const QString &etiket, const Json &liste) const;
    // A multiple choice over a list of values: ticking appends, unticking removes; when
    // its chooser closes the list is stored and the page redraws.
    QWidget *cokluSecim(const char *yol, const QString &etiket, const Json &liste,
                        const QString &degerAlani = QStringLiteral("ID"),
                        const QString &metinAlani = QStringLiteral("ADI")) const;
    // A multiple choice over whole records (the ERP constants): ticked are the `anahtar`s
    // of the stored records; when the chooser closes the stored list becomes the records
    // of `kayitlar` whose key is ticked, whole and in the order of `kayitlar` (records no
    // longer there drop out); redraws.
    QWidget *kayitSecimi(const char *yol, const QString &etiket, const Json &kayitlar, const QString &anahtar,
                         const QString &metinAlani) const;
    // A switch: true or false; redraws.
    QWidget *anahtar(const char *yol, const QString &etiket) const;

    // A control under the margins of a row, the row named after the key.
    static QWidget *kap(const QString &ad, QWidget *kontrol);

private:
    std::shared_ptr<Json> m_ayarlar;
    std::function<void()> m_yenidenCiz;
};
