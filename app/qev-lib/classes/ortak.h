#pragma once
// Common operations shared by screens, business classes and core services.
//
// Each owner makes its own `Ortak`; the operations that need no state are static so
// that code without an instance (the settings load, the permission model) can call
// them too.
#include "models/price.h"
#include "qevalansifreleyici.h"
#include "qevjson.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <qcorotask.h>
#include <vector>

class QObject;

class Ortak
{
public:
    Ortak() = default;

    // Lays a stored map over a defaults map, in place, and returns the defaults map.
    // For each stored key, in the stored order:
    //  - a stored null, or a key the defaults do not have (or hold as null), is skipped;
    //  - a value of the same kind replaces the default (integers and reals count as one
    //    kind: the stored number wins with its own kind);
    //  - a stored list replaces the default list whole;
    //  - two maps merge entry by entry, by these same rules;
    //  - anything else (text for a number, a map for a scalar, ...) is skipped.
    // The integer-only maps (`integerOnlyMap`) never take a real number.
    static Json &propertyAta(Json &defaults, const Json &stored);

    // Names of the maps, in any of the merged trees, that hold integers only.
    static bool integerOnlyMap(const std::string &name);

    // The one line-amount formula of the system: prices a document line from its unit
    // price, quantity, VAT rate, six cascading discount rates (percent), the VAT-inclusive
    // flag (1 = the unit price includes VAT), the document's transaction code (7 reports
    // the discount with VAT) and the extra tax per unit, extra-tax factor on the net
    // amount and extra-tax VAT flag (0 = the extra tax bears VAT too). Nothing is rounded.
    // The common field cipher (the deployment's common key and vector): what is
    // exchanged with the central service — the users' credentials and service addresses
    // sent to it and the same values in the mobile sign-in reply.
    // `sifrele`: base64 cipher text, the empty text on failure (the empty text is
    // enciphered as one blank). `sifrecoz`: the clear text, the input itself on failure.
    QString sifrele(const QString &text) const { return m_sifreleyici.sifrele(text); }
    QString sifrecoz(const QString &text) const { return m_sifreleyici.sifrecoz(text); }
    // The common cipher's key bytes, from the deployment (empty when it has none).
    static QByteArray key() { return QevAlanSifreleyici::ortakAnahtar(); }

    static Price fiyatHesapla(double birimFiyat, double miktar, double kdvOrani,
                              double iskonto1, double iskonto2, double iskonto3,
                              double iskonto4, double iskonto5, double iskonto6,
                              int64_t kdvDahil, int64_t trCode,
                              std::optional<double> birimEkVergi,
                              std::optional<double> ekVergiOrani,
                              std::optional<double> ekVergiKdv);

    // ---- Money and numbers ---------------------------------------------------------

    // Decimal places of amounts: `ONDALIK_HANE_SAYISI` when it holds an integer, else 2.
    static int ondalikHaneSayisi();

    struct ParaBicimi
    {
        std::optional<QString> format;     // a whole pattern (qevsayibicimi.h)
        std::optional<QString> prmOndalik; // the fraction part of ",##0." + this
    };
    // An amount in the Turkish number format ("1.234,50"), with the pattern `format`,
    // else ",##0." + `prmOndalik`, else ",##0." + as many zeros as decimal places (no
    // separator when there are none). NaN is written as 0.
    static QString formatMoney(double value, ParaBicimi bicim = {});
    // The same for a row value: a number, the text of a number, or null (0). Anything
    // else is the caller's error: nullopt.
    static std::optional<QString> formatMoney(const Json &value, ParaBicimi bicim = {});

    // A typed amount rounded to the decimal places ("12,3456" gives 12.35; halves away
    // from zero). `format` replaces the pattern "##0." + zeros. What does not parse is 0.
    static double inputFormatMoney(const QString &value, std::optional<QString> format = {});
    static double inputFormatMoney(const Json &value, std::optional<QString> format = {});

    // A number typed by hand into a quantity, price or amount field, checked: digits
    // with an optional sign, "," as the decimal mark and "." grouping thousands
    // ("1.237,5"), or a lone "." as the decimal mark ("12.5"). Anything else — letters,
    // an exponent, an empty text, a value out of the rule's range — is no number: `hata`
    // says why, in words for the user, naming the field. The value is rounded as
    // `inputFormatMoney` rounds.
    struct GirilenSayiKurali
    {
        QString alanAdi = QStringLiteral("Değer"); // the field as the message names it
        bool sifirOlabilir = true;
        bool negatifOlabilir = false;
        double enFazla = 1e12;
    };
    struct GirilenSayi
    {
        std::optional<double> deger;
        QString hata;
    };
    static GirilenSayi girilenSayi(const QString &metin, const GirilenSayiKurali &kural);

    // Evaluates an arithmetic text ("2*3,5" gives 7.0) with our own parser, and rounds
    // it as `inputFormatMoney`. A syntax error or a result that is no finite number is 0.
    static double calculateFormatMoney(const QString &expression);

    // The next document number: the digits counted up from the right, other characters
    // kept ("A0009" gives "A0010", "999" gives "000").
    static QString setStringNumber(const QString &text);

    // ---- Dates and text ------------------------------------------------------------

    // The date (now when none) in the Qt date pattern, English names.
    static QString formatDatetime(std::optional<QDateTime> date = std::nullopt,
                                  const QString &format = QStringLiteral("dd.MM.yyyy"));
    // The calendar day of an ISO-8601 text at 00:00 local time; nullopt when the text
    // does not parse.
    static std::optional<QDateTime> shortDate(const QString &text);
    // Whole days from the date to now, truncated toward zero; 0 for none.
    static qint64 tarihFarkiHesapla(std::optional<QDateTime> date);
    // The translated name of the weekday of the date.
    static QString dayGetStringName(const QDateTime &date);
    // A phone number for the SMS sender, by its length as given (10: "+90", 11: "+9",
    // 12: "+"); another length only loses its blanks and no-break spaces.
    static QString phoneFormat(const QString &text);
    // Lower-cases the seven Turkish capitals only (İ Ö Ç I Ğ Ü Ş); nothing else changes.
    static QString trLowerCase(const QString &text);
    // Replaces the Turkish letters by their Latin look-alikes (for the PDF export).
    static QString getTTECharacters(const QString &text);

    // ---- Weekday masks -------------------------------------------------------------

    // The seven weekday entries {ID, NAME, VALUE, SELECTED}, Monday first, selected by
    // the mask (a mask that is none, 0 or less, or above 127 selects no day).
    static Json orderDays(std::optional<qint64> mask);
    // The mask of the selected entries; nullopt when an entry has no boolean SELECTED.
    static std::optional<qint64> orderDaysOfNumber(const Json &entries);

    // ---- Identifiers and device ----------------------------------------------------

    // The id of a new document: time in ms, a random 0 to 98 and the signed-in user's ID,
    // joined and cut to 15 characters. Never the same value twice in one process.
    static QString createGuid();
    // The computer name; the empty text when it cannot be read.
    static QCoro::Task<QString> deviceIDGetir();

    // ---- Rows and JSON -------------------------------------------------------------

    // The JSON of a text value (another value is decoded from its JSON text); a text that
    // is not JSON gives an empty list, null gives null.
    static Json qevJsonDecode(const Json &value);
    static Json qevJsonDecode(const QString &text);
    // Copies of the rows to change; nullopt when one is not a map.
    static std::optional<std::vector<Json>> makeModifiableResults(const std::vector<Json> &rows);
    // The label of a send state: {"renk": ARGB as an integer, "title": text}.
    static Json syncDurumGetir(const Json &state);

    // ---- Navigation and screen helpers ---------------------------------------------

    // Pushes the page on the navigator of the context; completes with the page's result
    // (null when the context is in no navigator: the page is then dropped).
    static QCoro::Task<Json> navPush(QObject *context, QObject *page);
    // One barcode from the camera scanner; the empty text on a cancel or without a
    // scanner.
    static QCoro::Task<QString> barcodeScanner();

    // The summary line of a group of the report table: the first row's `field` (a text)
    // on the left, the sum of `BAKIYE` formatted as money on the right in bold.
    struct GrupToplamBilgisi
    {
        QString sol;
        QString sag;
        int sagKalinlik = 600;
    };
    using GrupOzetiKurucu = std::function<std::optional<GrupToplamBilgisi>(const std::vector<Json> &rows)>;
    static GrupOzetiKurucu customGroupWidgetToplamBilgisi(const QString &field);

    // ---- Position and PDF ----------------------------------------------------------

    // Kilometres between two points given in degrees (haversine).
    static double calculateDistance(double lat1, double lon1, double lat2, double lon2);

    // Renders the HTML to PDF on the server and offers it to the share sheet. On a failed
    // call or a reply that holds no base64 PDF nothing is shared and the server's message
    // (or "İşlem sırasında bir hata oluştu!") is shown. True when the PDF was handed over.
    static QCoro::Task<bool> pdfYazdir(QString html);

private:
    // Each instance builds its own cipher when it is made.
    QevAlanSifreleyici m_sifreleyici = QevAlanSifreleyici::ortakSifreleyici();
};
