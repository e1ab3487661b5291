#pragma once
// What the whole process shares: the system and device settings maps, the named lookup
// lists, the company, the currency list and the local currency, the deciphered customer
// and user lists, the connection notifier, the main colour and the translation map.
//
// `Static` is never instantiated. Each field is made from its initial value at its first
// read and lives until the process ends (tests forget it with `unut`).
#include "qevjson.h"
#include "qevmaterialcolor.h"
#include "staticenums.h"

#include <QString>
#include <functional>
#include <optional>

class QevBoolNotifier;
class M_FIRMA;
class M_CURRENCY_TYPE;

class Static
{
public:
    Static() = delete;

    // Settings maps, merged in place by the settings load.
    static Json &ayarlarJsonSistem();
    static Json &ayarlarJson();
    // The built-in defaults, as a fresh map each call.
    static Json sistemAyarlariVarsayilan();
    static Json cihazAyarlariVarsayilan();

    // Named lookup lists: list name -> list of entry maps (staticliste.h). Made at the
    // first read; a read before the translation map is loaded is answered with the keys
    // and the lists are made again once it is, so they never keep untranslated names.
    static Json &staticListe();
    // The cultures of the user interface (`CULTURE_LIST`), in display order. Holds no
    // translated text, so it can be read before the translation map is loaded.
    static const Json &kulturListesi();

    // The collection and payment kinds (made at the first read, after sign-in), the
    // default next stages of the cylinder movements and the menu icons (statictablolar.h).
    static const Json &tahsilatOdemeListesi();
    static const Json &varsayilanSonrakiAsamaJson();
    static const Json &myIcons();
    // Whether the home menu (and the cylinder home) shows a page: its `PAGE_ION_ICON` is
    // an icon name of the map, or the map has a glyph for its `PAGE_FA_ICON`.
    static bool menudeGosterilir(const Json &sayfa);
    // The glyph of a page's tile: the glyph of its `PAGE_ION_ICON`; when that is null,
    // `PAGE_FA_ICON` is the name and is written into `PAGE_ION_ICON`. A name without a
    // glyph gives `pages` outlined with `varsayilanIle`, else null (no glyph).
    static Json sayfaIkonu(Json &sayfa, bool varsayilanIle = true);

    // The company (the first `M_FIRMA` row once loaded; a new, empty record before).
    static M_FIRMA &firma();
    // The local-currency entry of the currency list as a record.
    static M_CURRENCY_TYPE &yerelParaBirimiDovizObje();

    // Currency list: the local currency first, the stored currencies, the reporting
    // currency last (filled by the currency business class).
    static Json &dovizListesi();
    static Json &sifresiCozulmusKullaniciListesi();

    // True when the last server call got a reply, false after one failed.
    static QevBoolNotifier &baglantiDurumuNotifier();

    // Main colour, RGB in hexadecimal.
    static QString &color();
    static QevMaterialColor renkGetir();
    static QevMaterialColor renkGetirOpacity(const QString &opacity = QStringLiteral("33"));
    static QevMaterialColor getMaterialColor(quint32 value);

    // Translation map of the chosen culture.
    static bool dilDosyasiYukle(const QString &culture);
    static void setDilVerisi(Json map);
    static bool dilVerisiYuklu();
    static QString getLangData(const QString &key);
    static QString getLangData(const char *key) { return getLangData(QString::fromUtf8(key)); }

    // Width class of the main window. The screen layer tells where the width comes from
    // once the root window exists; before that (or when it answers no number) the class
    // is `xsmall`.
    static void setPencereGenisligiKaynagi(std::function<std::optional<double>()> source);
    static enmMediaBreakPoints mediaBreakPoints();
    static int mediaBreakPointsValue();
    static enmMediaBreakPoints genislikSinifi(double width);

    // Period of the synchronisation timer in whole seconds: the whole part of
    // `SYNC_TIMER`; below one second (or not a number) the default 20.
    static int senkronZamanlayiciSaniye();

    // Forgets every field (tests).
    static void unut();
};
