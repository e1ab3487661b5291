#pragma once
// What lies behind one movement of a customer account, without widgets: which request
// the ERP transaction code makes, the columns of each source, the invoice's line
// computation and totals, and the texts around the table's exports.
#include "classes/qevjson.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <utility>
#include <vector>

class QevHttp;
class QevSatirDeposu;

// The source of a movement, by its transaction code.
enum class ExtreDetayKaynagi { yok, fatura, cekSenet, siparis, stokFisi };

struct ExtreDetayIstegi
{
    QString yol;  // the request path
    const char *alan; // its one form field, the record reference as decimal text
};

// The discount figures of one item line.
struct IndirimHesabi
{
    double indirim;        // the discount percentage of the gross amount
    double indirimli;      // the price after the discount
    double kdvDahilToplam; // the net amount with VAT
};

// The lines of a loaded detail as the table holds them: a row store, none when empty.
struct ExtreDetaySatirlari
{
    std::shared_ptr<const QevSatirDeposu> depo;
    size_t size() const;
    bool empty() const { return size() == 0; }
};

// A loaded detail: the rows under the columns, and for an invoice its header and totals.
struct ExtreDetayi
{
    ExtreDetayKaynagi kaynak = ExtreDetayKaynagi::yok;
    ExtreDetaySatirlari satirlar;
    Json fatura; // the invoice header (with `DOVIZ_KODU` when its currency is known)
};

class MusteriExtreDetayBack
{
public:
    MusteriExtreDetayBack() = delete;

    // 30 to 40 invoice, 61 to 64 cheque/note roll, below 0, 81 or 82 order, 1 to 10 stock
    // slip, tested in that order; anything else has no source.
    static ExtreDetayKaynagi kaynak(qint64 trCode);
    static std::optional<ExtreDetayIstegi> istek(ExtreDetayKaynagi kaynak);

    // The columns of a source: data keys and the header keys (shown translated).
    static QStringList anahtarlar(ExtreDetayKaynagi kaynak);
    static QStringList basliklar(ExtreDetayKaynagi kaynak);

    // Requests the detail; none when the request failed or its reply cannot be shown (a
    // reply that does not read whole, a line that is no map, an invoice total that is
    // not a number, a line without a numeric `VAT`). A code without a source answers an
    // empty detail without a request. The lines are read into the row store as the reply
    // is decoded, with no map per line; an invoice's computed figures are written into
    // the store's columns.
    static QCoro::Task<std::optional<ExtreDetayi>> getir(QevHttp &http, qint64 ref, qint64 trCode);
    // An invoice from its header and its lines as the reply holds them: the lines that
    // are no discount lines, each with the figures of `kalemHesapla` (with number markers)
    // in its columns; none when a total of the header is no number or a line has no
    // numeric `VAT`.
    static std::optional<ExtreDetayi> faturaOku(const Json &fatura, const QevSatirDeposu &hareketler);

    // The discount and price figures of one item line, written into it: `INDIRIM` the
    // discount percentage of the gross amount (price × quantity, less VAT when the price
    // includes it; 0 when the price or the gross amount is 0), `INDIRIMLI_FIYAT`,
    // `DOVIZLI_FIYAT` (÷ `TRRATE`, 1 when missing), `KDV_DAHIL_TOPLAM`, and "İndirim" for a
    // missing `IS_DEFINITION` or `UNIT_NAME`. `metinIsaretleri`: `VATINC` marks VAT
    // included with the text "1" (the detailed statement's lines) instead of the number
    // 1 (an invoice's lines). False when `VAT` is missing or not a number.
    static bool kalemHesapla(Json &satir, bool metinIsaretleri);
    // The figures from the price, net amount, quantity and VAT rate; the gross amount is
    // without VAT when the price includes it.
    static IndirimHesabi indirimHesapla(double fiyat, double net, double miktar, double kdv, bool kdvDahil);
    // Writes the figures of `kalemHesapla` into a line whose VAT rate and VAT-included
    // mark the caller has read.
    static void kalemYaz(Json &satir, double kdv, bool kdvDahil);

    // The text before the table in its exports: with a card the heading, the firm, the
    // time and the customer (values HTML-escaped), without one the empty text.
    static QString ustBilgi(const std::optional<Json> &kart, const QString &firma, const QDateTime &simdi);
    // An invoice's line under it: "<p>Fis No : ... | Tarih : dd.MM.yyyy</p>".
    static QString faturaBilgisi(const Json &fatura);
    // The five totals lines after an invoice's table.
    static QString faturaAltBilgi(const Json &fatura);
    // The five totals as (translation key, amount), in order.
    static std::vector<std::pair<QString, double>> faturaToplamlari(const Json &fatura);
};
