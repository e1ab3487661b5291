#pragma once
// The work behind a customer's account statement, without widgets: the currencies the
// statement offers, the running balances and the rows shown, the row a tap opens, the
// summary per kind of transaction and the collection lines.
//
// The statement is `CariExtre` as `BllCariKart::cariExtre` gives it: its rows are a row
// store. The analysis screen owns it and hands the same statement to the statement, the
// summary and the collections list; only the statement screen writes into its rows (the
// columns `BAKIYE` and `DOVIZLI_BAKIYE`), during its own rebuilds.
#include "business/bllcarikart.h"
#include "classes/qevjson.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QevSatirDeposu;

// What the user has chosen on the statement screen.
struct MusteriExtreSecimi
{
    // The chosen currency type; below 0: every currency.
    int dovizTipi = -1;
    // Rows that are not accounting movements (`TRCODE` 0 or below) are shown too.
    bool tumSatirlar = false;
    // The currency columns are shown.
    bool dovizSutunlari = false;
    // Rows dated before this day are hidden (a fixed day, not derived from today).
    QDate baslangic = QDate(2022, 1, 1);
};

// The rows of one rebuild, by their places in the statement's rows.
struct MusteriExtreSatirlari
{
    std::vector<size_t> kaynak;  // all rows, or the chosen currency's
    std::vector<size_t> doviz;   // the chosen currency's rows (none without a choice)
    std::vector<size_t> gorunen; // the source rows that the switches and the date let through
};

class MusteriExtreBack
{
public:
    MusteriExtreBack() = delete;

    // The statement's rows.
    static const QevSatirDeposu &satirlar(const CariExtre &extre);

    // The currencies the choice offers: {DovizTipi -1, DovizAdi "Tümü"} first, then, for
    // each `TRCURR` of the rows in the order it first occurs, the first stored
    // `M_CURRENCY_TYPE` row of that type; a type with no stored row adds nothing.
    static Json dovizCinsleriniGetir(const CariExtre &extre);

    // The rebuild: the source rows, `BAKIYE` = DEBIT − CREDIT + the previous source row's
    // over every source row (also those the filters hide), `DOVIZLI_BAKIYE` likewise over
    // the chosen currency's rows, both written into the statement's columns, and the
    // visible rows: `TRCODE` above 0 (any with the all-rows switch) and a date (`DATE_`;
    // now when missing or unreadable) not before the start day. A currency row is one
    // whose `TRCURR` written as text is the chosen value.
    static MusteriExtreSatirlari hesapla(CariExtre &extre, const MusteriExtreSecimi &secim, const QDateTime &simdi);

    // The movement a tap opens: (record reference, transaction code) when `SOURCEFREF` is
    // above 0 and `TRCODE` is 30 to 40, 61 to 64, below 0, 81 or 82; none otherwise, and
    // none when either is missing or not a whole number.
    static std::optional<std::pair<qint64, qint64>> detayHedefi(const Json &satir);

    // The table's rows of a statement as a row store, one per statement row in its order:
    // the fields of its columns (the due date `VT` only with that column; the currency
    // fields always, as the row is kept across a switch of the currency columns; an empty
    // `LINEEXP` left out) and `TRCODE` and `SOURCEFREF` for the tap, copied column by
    // column with no map made, but no balance (a rebuild writes them). A screen makes it
    // once per statement (and again when the due-date column comes or goes).
    static std::shared_ptr<QevSatirDeposu> tabloDeposu(const CariExtre &extre, bool vadeSutunu);
    // A rebuild's visible rows from it, in their order: the store's cells copied column by
    // column, and the rebuild's `BAKIYE` and `DOVIZLI_BAKIYE` after the other columns
    // (missing where the statement row has none).
    static std::shared_ptr<const QevSatirDeposu> tabloSatirlari(const QevSatirDeposu &temel, const CariExtre &extre,
                                                                const MusteriExtreSatirlari &s);

    // The first date of a payment plan (the value of `PAYTRANS_JSON`: its JSON text or
    // the list) as day.month.year; empty without one.
    static QString vadeTarihi(const Json &plan);

    // The summary per kind of transaction: rows with `TRCODE` above 0 grouped by code in
    // the order each code first occurs, {TRCODE as text, ISLEM_ADI of the group's first
    // row, BORC_TOPLAM, ALACAK_TOPLAM}, and the two grand totals.
    struct Ozet
    {
        std::vector<Json> satirlar;
        double borc = 0;
        double alacak = 0;
    };
    static Ozet hesapOzeti(const CariExtre &extre);

    // The collection and payment lines of the statement: rows with `TRCODE` 1, 61, 62,
    // 70, 4, 5 or 20, in statement order, with every field they hold (the balances the
    // statement screen wrote too).
    static std::shared_ptr<const QevSatirDeposu> tahsilatSatirlari(const CariExtre &extre);
};
