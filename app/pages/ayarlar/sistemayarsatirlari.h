#pragma once
// The rows of the system settings tab, one builder per kind of row. A row reads its key
// from the process-wide system settings map when it is built and writes the key straight
// back into that map when the user changes it; the tab keeps no copy. A key written
// "GRUP.ANAHTAR" lives in the map that the top-level key GRUP holds and is written into
// that map in place, so the group's other keys stay.
//
// "Rebuilds" means the row asks the whole list to be built again from the map (rows that
// depend on the changed key then show or hide). Typing never rebuilds.
//
// A stored value of the wrong kind shows as the kind's empty state (a switch off,
// "seciniz", "parametre_secilmedi", an empty field) until the first edit replaces it.
//
// Every control is named after its key, its row "satir_" + the key.
#include "classes/qevjson.h"

#include <QString>
#include <functional>
#include <string_view>

class QWidget;

class SistemAyarSatirlari
{
public:
    // `yenidenCiz`: builds the list again; a row may call it from its own signal.
    explicit SistemAyarSatirlari(std::function<void()> yenidenCiz);

    // The value under the key; null when it (or its group) is missing.
    static const Json &oku(std::string_view anahtar);
    // Writes under the key. A nested key's group becomes a map when it held anything else.
    static void yaz(std::string_view anahtar, Json deger);

    // On when the key holds true; stores true or false; rebuilds.
    QWidget *anahtar(const char *anahtar, const QString &etiket) const;
    // On when the key holds the number 1; stores 1 or 0; rebuilds.
    QWidget *tamSayiAnahtar(const char *anahtar, const QString &etiket) const;
    // The entry whose `degerAlani` equals the key (value and kind) is shown; a choice
    // stores its value; closing the list without a choice keeps the key; rebuilds.
    QWidget *secim(const char *anahtar, const QString &baslik, const Json &liste,
                   const QString &degerAlani = QStringLiteral("ID"), const QString &metinAlani = QStringLiteral("NAME")) const;
    // A drop-down over entries {ID, NAME}: the entry whose ID equals the key is selected;
    // a choice stores its ID; rebuilds.
    QWidget *acilirListe(const char *anahtar, const QString &etiket, const Json &liste) const;
    // The form's drop-down over entries {ID, ADI}, compared as text; a choice stores its
    // text as a whole number ("1" when none is given); rebuilds.
    QWidget *formAcilirListe(const char *anahtar, const QString &etiket, const Json &liste,
                             const QString &ikon = QString()) const;
    // The key holds a list of entry values; the check list toggles values in that list and
    // stores it again under the key when it closes; rebuilds.
    QWidget *cokluSecim(const char *anahtar, const QString &baslik, const Json &liste,
                        const QString &degerAlani = QStringLiteral("ID"),
                        const QString &metinAlani = QStringLiteral("NAME")) const;

    // Where a text row puts its label: the field's caption, or a hint in the empty field.
    enum class Etiket { Baslik, Ipucu };
    // One line: every edit stores the whole text; an edit that empties the field is
    // ignored. With `sifre` the input is masked.
    QWidget *metin(const char *anahtar, const QString &etiket, Etiket yer = Etiket::Baslik, bool sifre = false) const;
    // The form's field with a leading icon: every edit stores the text, "" included.
    QWidget *formMetin(const char *anahtar, const QString &etiket, const QString &ikon, bool sifre = false) const;
    // A field of 3 to 10 lines: every edit stores the text, "" included.
    QWidget *cokSatirliMetin(const char *anahtar, const QString &etiket) const;
    // As a text row (numeric keyboard, point allowed, unless `sayiKlavyesi` is false): a
    // non-empty edit that reads as a whole number stores that number; anything else is
    // ignored.
    QWidget *sayi(const char *anahtar, const QString &etiket, Etiket yer = Etiket::Baslik,
                  bool sayiKlavyesi = true) const;
    // A row that opens a settings editor: the title, a subtitle under it, and `ac` on a tap.
    static QWidget *acici(const QString &nesneAdi, const QString &baslik, const QString &altBaslik,
                          std::function<void()> ac);

    // How a value shows as text: its plain form (the number 20 as "20").
    static QString gosterim(const Json &deger);

private:
    std::function<void()> m_yenidenCiz;
};
