#pragma once
// Documents and collections printed from their print designs.
//
// A print design is a record of the one `M_PRINT_DESIGN` row's `DESIGN_JSON` list:
// `ID`, `NAME`, `SPEC_FIELD1` (the kind code: "-1", "SFT", "FT", "IT", "TMT", "DT",
// "MTM"), `PAPER_WITH` (the width in characters, a whole number as text; the empty text
// counts 50), `STATIC_CONTENT` and `CONTENT_HEIGHT` (the line block padded to that many
// rows) and `CUSTOM_DESIGN`, the template. A template is cut at every "*-*": a document
// design has the page (with "#kalemler#" where the lines go), the line template and the
// field attributes (a JSON object, read after every "\r\n" is removed); a collection
// design the page and the attributes. A value goes where its name stands between two
// '#' signs, at every place; a name the filler does not know stays as written.
//
// Every value the filler takes from the ERP or from the user (names, addresses, notes,
// codes) is put into the page HTML-escaped; only the filler's own "<br/>" between unit
// conversions and the firm's logo (`FIRMA_LOGO`, the company's own markup) go in as they
// are. With `SIFRELEME_KULLAN` the enciphered customer fields of the stored rows are
// deciphered first, so a page never shows cipher text.
//
// Output (`fisYazdir`): every page goes, one after the other, to POST
// "/Belge/PdfOlustur" (`html`, `size` = PDF_SAYFA_TIPI, `orientation` = PDF_SAYFA_YONU)
// after its first "<header>" has got the "bootstrap" style sheet; the reply's base64 PDF
// is decoded off the window's thread and handed, with PRINTER_TYPE 1, to the share
// facility as "document.pdf" or, with 3, to the printer the user picks ("Document").
// PRINTER_TYPE 0 and 2 make no PDF. A reply without a PDF ends the run at that page with
// the alert "Uyarı" / "İşlem sırasında bir hata oluştu!". A design that cannot be read, a
// missing built-in template or a missing style sheet end the run silently, logged.
#include "classes/qevjson.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

// The named arguments of `BtYazici::fisYazdir`.
struct BtYaziciFisArgs
{
    std::optional<Json> fis;                      // the header of a document that is not stored
    std::optional<std::vector<Json>> fisDetaylari; // its lines, or the collection rows
    std::optional<double> eskiBakiye;             // the customer's balance before
    std::optional<double> yeniBakiye;             // and after
    qint64 tasarimId = -1;                        // a design the user chose (above 0)
    std::optional<double> dovizKuru;              // the exchange rate of a collection
    std::vector<QString> tasarimlar;              // finished pages, printed as they are
    // What the user is told when the PDF cannot be made (none: "İşlem sırasında bir hata
    // oluştu!").
    std::optional<QString> hataMetni;
};

class BtYazici
{
public:
    using FisArgs = BtYaziciFisArgs;

    BtYazici();
    ~BtYazici();
    BtYazici(const BtYazici &) = delete;
    BtYazici &operator=(const BtYazici &) = delete;

    // Builds the pages (the given ones; else one document page for `belgeTur` 1, one
    // collection page for 2, none otherwise) and outputs them as the header says.
    QCoro::Task<void> fisYazdir(qint64 id, qint64 islemTuru, qint64 belgeTur, FisArgs args = {});

    // The filled page of one document: the stored one (`PK_ID` id) or, with an id below 1,
    // the header and lines handed in. The empty page when neither is there; nothing when
    // the page cannot be built (no stored header, a design that does not read).
    QCoro::Task<std::optional<QString>> belge(qint64 id, qint64 islemTuru, std::optional<double> eskiBakiye,
                                              std::optional<Json> fis, std::optional<std::vector<Json>> fisDetaylari,
                                              qint64 tasarimId, std::optional<double> yeniBakiye);

    // The filled receipt of one collection or payment: the rows handed in, else the
    // `VW_COLLECTION` row of the id. The empty page without a record; nothing when the
    // design does not read or the due date is no date.
    QCoro::Task<std::optional<QString>> tahsilat(qint64 id, std::optional<double> dovizKuru,
                                                 std::optional<double> eskiBakiye,
                                                 std::optional<std::vector<Json>> fisDetaylari, qint64 tasarimId,
                                                 std::optional<double> yeniBakiye);

    // Fills every "#name#" of the template with the value laid out by the name's field
    // attributes (`MaxUzunluk`, `Konum`, `Etiket`, `EtiketKonum`; defaults -1, 0, "", 0):
    // the label before the value (after it with `EtiketKonum` 2), cut to `MaxUzunluk`
    // when that is above 0, and, on the text printer (PRINTER_TYPE 0) only, right-aligned
    // to the width (`MaxUzunluk`, else `genislik`) with `Konum` 1 or 2, else padded on
    // the right up to `MaxUzunluk`. The laid-out text is HTML-escaped unless `html` says
    // the value is markup of the filler's own.
    static QString getValue(QString sablon, const QString &ad, const QString &deger, const Json &alanOzellikleri,
                            int genislik, bool html = false);

    // The Turkish letters as Latin ones, on the text printer only (PRINTER_TYPE 0).
    static QString turkishToEnglish(const QString &metin);
    static QString turkishToEnglish(const Json &deger);

    // The amount in words between '#' signs, lira then kuruş rounded to whole kuruş:
    // 1234.50 gives "#BinIkiyüzOtuzDört TL Elli KR#", 0 "# TL Sıfır KR#",
    // 2500000.75 "#IkiMilyonBeşyüzbin TL YetmişBeş KR#".
    static QString getGenelToplamYazi(double tutar);

    // The e-document label of `ACCEPTEINV`: 0 "E-Arşiv", 1 "E-Fatura", else "Kağıt".
    static QString getBelgeTur(const Json &acceptEinv);
    // The document kind name of a transaction code in a module ("~" when it has none).
    static QString getBelgeTurAdi(qint64 trCode, qint64 modul);

    // The text of the built-in asset "assets/static/<ad>.txt"; nothing when it is missing.
    static std::optional<QString> defaultTasarimlar(const QString &ad);

    // The clock of the date and time on the pages (tests fix it; empty: the real clock).
    static void setSaat(std::function<QDateTime()> saat);
    static QDateTime simdi();

    struct Private;

private:
    QCoro::Task<bool> sayfaCikar(QString sayfa, qint64 yaziciTuru, std::optional<QString> hataMetni = std::nullopt);
    std::unique_ptr<Private> d;
};
