#pragma once
// The work behind the customer 360 view, apart from its widgets: the five tables it can
// show, their columns, the rows of the unclosed invoices with their day counts, the average
// maturity of the remaining debt, the export header and where a tapped row leads.
//
// Day counts are whole days between two moments: the difference in microseconds divided
// by the microseconds of a day, cut toward zero, so the time of day of both counts.
#include "classes/qevdatetime.h"
#include "classes/qevjson.h"
#include "ui/advancedtable/qwcell.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <utility>
#include <vector>

class QevHttp;
class QevSatirDeposu;
class IslemSonucu;

// The average maturity of the unclosed invoices and what remains of them.
struct Musteri360Vade
{
    QDateTime TARIH;    // now plus FARK days
    qint64 FARK = 0;    // whole days, positive when the debt falls due later
    double kalan = 0;   // the sum of KALAN_TUTAR read as money
};

// One answer of a table request: its rows (in a row store, read from the reply's bytes),
// or the text of the failure.
struct Musteri360Cevap
{
    std::shared_ptr<const QevSatirDeposu> satirlar;
    QString hata;
};

class Musteri360Back
{
public:
    // The moment the screen counts from; a test gives a fixed one.
    using Saat = std::function<QDateTime()>;
    static QDateTime simdi(const Saat &saat) { return saat ? saat() : QDateTime::currentDateTime(); }

    // The five table descriptors {"ID", "NAME", "REQUEST_PATH", "TABLE_HEADERS",
    // "TABLE_CELLS", "GROUP_ITEMS"}, in strip order. Table 3 has no path and no columns.
    static const Json &tabloTanimlari();
    // The descriptor with the ID; null when there is none.
    static const Json &tabloTanimi(int id);

    // A cell's marked field name: a "%" anywhere makes a date column, else a "!" a money
    // column, else a text column; the field is the name without those marks.
    static std::pair<QString, EnmCellType> hucre(const QString &tanim);
    // The columns of a table: one visible column per cell, titled with the translated
    // header; the cells named under GROUP_ITEMS are grouped at the start.
    static QwCellList sutunlar(const Json &tanim);

    // Whole days from `once` to `sonra`.
    static qint64 tamGun(const QevDateTime &once, const QevDateTime &sonra);
    // A date of a row: the text as a date and time; a missing or unreadable one counts
    // as 1010-01-01.
    static QevDateTime satirTarihi(const Json &row, const char *alan);

    // The row of the unclosed-invoice table: FICHENO, DATE_, PROCDATE,
    // TOPLAM_FATURA_TUTARI, TOPLAM_ODENEN_TUTAR, KALAN_TUTAR, FICHEREF and LOGICALREF as
    // the server sent them (those it sent), then VADE_GECEN_GUN (whole days from the due
    // date to now) and ISLEM_GECEN_GUN (from the transaction date to now).
    static Json turetilmisSatir(const Json &row, const QevDateTime &simdi);
    // The derived rows and the average maturity of one reply, in one pass: with d the
    // whole days from now to a row's due date and k its KALAN_TUTAR as money,
    // A = sum(d × k) / sum(k) (divided by 1 when sum(k) is 0), FARK = A cut toward zero.
    static std::pair<std::vector<Json>, Musteri360Vade> faturalariHazirla(const std::vector<Json> &rows,
                                                                          const QDateTime &simdi);
    // The same over a row store, into a row store (each row a map only while it is read).
    static std::pair<std::shared_ptr<const QevSatirDeposu>, Musteri360Vade>
    faturalariHazirla(const QevSatirDeposu &rows, const QDateTime &simdi);
    static Musteri360Vade baslangicVadesi(const QDateTime &simdi) { return Musteri360Vade{simdi, 0, 0}; }

    // The text before a table in its PDF: the setting EXTRE_UST_BILGI with the first
    // "#SIMDIKI_TARIH#", "#CARI_UNVAN#", "#CARI_VD#" and "#CARI_VN#" replaced by the date,
    // the customer's DEFINITION_, TAXOFFICE and TAXNR (TCKNO when TAXNR is empty). The
    // customer's values are HTML-escaped; the setting's own markup stays. No customer:
    // empty values.
    static QString baslikMetni(const QString &ayar, const std::optional<Json> &cari, const QDateTime &simdi);

    // Where a tapped row leads: (reference, transaction code) of the statement detail:
    // FICHEREF with 31, else ORDFICHEREF with -1, else LOGICALREF with 1; none when the
    // row holds none of them as a whole number.
    static std::optional<std::pair<qint64, int>> detayHedefi(const Json &row);

    // The request of a fetched table: a POST to its path with "cari_id" = the reference
    // as text. The rows when SonucJSON is a list of maps, else the failure's text. The
    // reply stays bytes; its rows are read into the store on a worker.
    static QCoro::Task<Musteri360Cevap> tabloGetir(std::shared_ptr<QevHttp> http, QString yol, qint64 cari);
    static Musteri360Cevap cevapOku(const IslemSonucu &sonuc);
};
