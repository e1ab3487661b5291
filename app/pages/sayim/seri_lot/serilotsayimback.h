#pragma once
// What the serial/lot counting screen computes without a screen: the count record it
// sends, the choices it offers for a code that was counted before and what each choice
// makes of the record.
//
// Counts live on the server only: nothing here reads or writes the local database.
#include "classes/qevjson.h"

#include <QString>
#include <vector>

class QevDateTime;

class SeriLotSayimBack
{
public:
    SeriLotSayimBack() = delete;

    // The record of "sayimJSON", keys in this order: ID (the text "-1"), SERI_LOT_CODE
    // (`kod`), TARIH (`an` as the server takes moments), AMBAR_NO (the warehouse's NR,
    // a number), CLIENT_ID (the user's ID, a number; -1 without one), MIKTAR 1.0, URUN_ID
    // (`urunId` as given) and VARYANT_ID (the text "0").
    static Json sayimKaydi(const QString &kod, const Json &depo, const Json &personel, const Json &urunId,
                           const QevDateTime &an);

    // The choices for a code already counted (`sayilanlar`, the server's records of the
    // code, not empty): 1 "Kaydetme işlemine devam et"; for a lot (SLTYPE 1 of the
    // definition) 2 "Var olanın üzerine ekle" and, when the selected warehouse is not the
    // first record's, 3 "Her iki kayıdıda tut.(Eğer farklı depolardaysa)"; then
    // "Vazgeç" (0, no choice).
    struct Secenek
    {
        QString metin;
        int deger = 0;
    };
    static std::vector<Secenek> tekrarSecenekleri(const Json &tanim, const Json &depo, const Json &sayilanlar);
    // The question over them: "Girilen kod " + the first record's DEPO_ADI + " deposunda
    // bulundu. Ne yapmak ister siniz?".
    static QString tekrarSorusu(const Json &sayilanlar);

    // The counted record a choice works on: the first in the selected warehouse
    // (AMBAR_NO equal to its NR), else the first.
    static const Json &kullanilacakKayit(const Json &depo, const Json &sayilanlar);
    // Applies a choice to the prepared record: 1 takes that record's ID (the server
    // updates it with quantity 1.0 in the selected warehouse), 2 its ID and 1.0 plus its
    // own MIKTAR, 3 leaves ID "-1" (a second record). False for no choice (nothing is sent).
    static bool secimUygula(Json &kayit, int secim, const Json &depo, const Json &sayilanlar);

    // Texts of a counted row.
    static bool gercek(const Json &satir);              // GERCEK is 1
    static bool lot(const Json &satir);                 // SLTYPE is 1
    static QString kaldirmaSorusu(const Json &satir);   // the question before a removal
};
