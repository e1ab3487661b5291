#pragma once
// What the counting screens compute without a screen: the count record that the counting
// screen sends, the texts the count lists show, the filter of the ungrouped count list and
// the item groups of the uncounted-items report.
//
// Counts live on the server only: nothing here reads or writes the local database.
#include "classes/qevjson.h"

#include <QString>
#include <optional>
#include <qcorotask.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QDateTime;
class QObject;
class QevDateTime;

class SayimBack
{
public:
    SayimBack() = delete;

    // ---- Counting ----------------------------------------------------------------------

    // The counted quantity in the item's main unit: AMOUNT (1.0 when missing) times
    // ITEMUNIT_CONVFACT2 divided by ITEMUNIT_CONVFACT1. A missing, zero or negative factor
    // counts as 1, so a unit row without factors never sends an infinite quantity.
    static double anaBirimMiktari(const Json &urun);

    // The form of "/Malzeme/SayimKaydiEkle", every value a text, in this order: miktar
    // (the main-unit quantity as the shortest decimal text, "36.0"), clientId (the user's
    // ID), stockRef (the item's LOGICALREF), depoNr (the warehouse's NR; "0" when it has
    // none), aciklama and varyantId (VARIANTREF, "0" when missing).
    static Json sayimKaydi(const Json &urun, const Json &personel, const Json &depo, const QString &aciklama);

    // A number as the screens write it: a real with at least one decimal ("12.0", "1.25"),
    // `yoksa` for a missing or null value, any other value as its text.
    static QString sayiMetni(const Json &deger, const QString &yoksa = QStringLiteral("0"));

    // The choice among warehouse rows in the radio dialog titled `baslik` (by NAME,
    // valued by NR, the value 0 selected at first): the chosen row; none when the dialog
    // is dismissed or its answer is the number of no row (confirming the preselected 0
    // when no warehouse has NR 0).
    static QCoro::Task<std::optional<Json>> depoSor(QObject *context, QString baslik, std::vector<Json> depolar);

    // ---- Count lists -------------------------------------------------------------------

    // The translated state of a count record: "tamamlandi" when IS_SYNC is true (or 1),
    // else "bekliyor".
    static QString durumMetni(const Json &satir);
    // A record's DATE as "dd/MM/yyyy HH:mm"; a text that is no date as it stands.
    static QString tarihMetni(const Json &deger);
    // A moment as the server's filters take it: "2024-03-05 14:07:09.120", three more
    // digits when the microseconds are not zero.
    static QString filtreTarihi(const QevDateTime &an);
    static QString filtreTarihi(const QDateTime &an);

    // The ungrouped list's start filter: every user, both states, every item, the 30 days
    // up to `simdi`.
    static Json grupsuzFiltre(const QevDateTime &simdi);

    // ---- Uncounted items ----------------------------------------------------------------

    // One item of the uncounted-items report: its rows (places in the reply, in reply
    // order) and the sums of their stock (ONHAND) and quantity (AMOUNT), each value rounded
    // to the decimals setting before it is added.
    struct SayilmayanGrup
    {
        std::string_view kod;           // the group's CODE (in its first row, or below)
        const Json *ilkSatir = nullptr; // the group's first row (its NAME names the item)
        double toplamEldeki = 0.0;
        double toplamMiktar = 0.0;
        int ilk = -1;   // place of the first row in the reply
        int son = -1;   // place of the last row
        int adet = 0;   // rows of the group
    };
    // The rows of a report grouped by CODE, in the order in which each code first occurs;
    // `sonraki` chains each row to the next row of its group (-1 after the last), so the
    // groups need no lists of their own. Both point into `satirlar`, which must outlive
    // them.
    struct SayilmayanGruplar
    {
        std::vector<SayilmayanGrup> gruplar;
        std::vector<int> sonraki;
        // The JSON forms of codes that are no texts.
        std::vector<std::unique_ptr<std::string>> digerKodlar;
        // The places of a group's rows, in reply order.
        std::vector<int> satirlari(const SayilmayanGrup &g) const;
    };
    static SayilmayanGruplar sayilmayanlariGrupla(const std::vector<Json> &satirlar);

    // "(" + CODE + ") " + NAME; empty texts for missing values.
    static QString grupBasligi(const SayilmayanGrup &g);
    // "DT : " + the stock sum + "   |   " + "TM : " + the quantity sum, as money.
    static QString grupAltBasligi(const SayilmayanGrup &g);
};
