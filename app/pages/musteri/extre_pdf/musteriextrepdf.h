#pragma once
// The statement as a PDF, plainly or in detail, from the state of the statement screen.
//
// Both forms first load the detailed statement (POST "/Musteri/CariExtreDetayli" with
// `logo_cari_id`): its rows with TRCODE above 0 (all with the all-rows switch) dated from
// the start date on, of every currency, with their running balances (DOVIZLI_BAKIYE with
// the currency columns on, else BAKIYE) become the detailed rows. The document is the
// template "assets/static/tasarim_detayli_extre.html" with its placeholders filled once
// each, in order ("#UST_BILGI#" first, so the header setting EXTRE_UST_BILGI may hold the
// customer placeholders), the movement rows at "#KALEMLER#" and the totals table of the
// whole statement after it:
//   - detailed: the detailed rows, red (#cc0000) with a table of their item lines under
//     them, green (#28a745) without (a movement whose lines are all discount lines has
//     none);
//   - plain: the screen's source rows with TRCODE above 0 (all with the switch), in black,
//     whatever their date.
// The page goes to the server's renderer ("/Belge/PdfOlustur", the one field `html`, its
// Turkish letters as they are) and the PDF it returns is handed to the share interface
// (on the desktop: written to a file and opened in the PDF viewer).
//
// Texts of the server and of the card are HTML-escaped; the header setting is markup and
// goes in as it is. A failed detailed request, an amount that is missing or no number
// (a movement's debit, credit or balance, a printed money column of an item line, an item
// line's VAT) or a reply without a PDF stops the export with "Uyarı" / "İşlem sırasında
// bir hata oluştu!" and no file.
#include "classes/qevjson.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <qcorotask.h>

class QevHttp;

// What the export reads of the statement screen, at the moment it runs.
struct MusteriExtrePdfGirdisi
{
    int secilenDoviz = -1;        // the chosen currency type (below 0: all); the source rows follow it
    Json kaynakSatirlar = Json::array(); // the source rows, with the screen's BAKIYE and DOVIZLI_BAKIYE
    bool tumSatirlar = false;     // the all-rows switch (rows with TRCODE 0 or below too)
    bool dovizSutunlari = false;  // the currency-columns switch
    QDate baslangic{2022, 1, 1};  // the start date
    Json cari = Json::object();   // the customer card's map
    Json toplamlar = Json::array(); // the statement's Toplamlar
};

class MusteriExtrePdf
{
public:
    using Girdi = MusteriExtrePdfGirdisi;

    MusteriExtrePdf();
    ~MusteriExtrePdf();

    static QString sablonYolu() { return QStringLiteral(":/assets/static/tasarim_detayli_extre.html"); }

    // Builds and hands over the PDF. True once the share interface took the file. The
    // object must outlive the step; `disaAktar` makes one that lives as long as it.
    QCoro::Task<bool> pdfCikart(Girdi girdi, bool detaylariGoster = true);
    static QCoro::Task<bool> disaAktar(Girdi girdi, bool detaylariGoster);
    // Loads the detailed statement into the detailed rows; false (the rows unchanged)
    // when the reply carries no list.
    QCoro::Task<bool> detayliExtreListesiMetod(const Girdi &girdi);
    const Json &detayliSatirlar() const { return m_detayliSatirlar; }
    // True once a detailed statement was loaded.
    bool detayliYuklendi() const { return m_detayliYuklendi; }

    // The detailed rows of a reply: the kept rows with their running balances.
    static Json detayliSatirlariSec(const Json &cevap, const Girdi &girdi);
    // The figures of one item line (INDIRIM_ORANLARI, INDIRIM, INDIRIMLI_FIYAT,
    // DOVIZLI_FIYAT, KDV_DAHIL_TOPLAM; IS_DEFINITION and UNIT_NAME "İndirim" when missing).
    static void indirimSatirlariAyarla(Json &kalem);
    // A movement's item lines, computed, without the discount lines.
    static Json kalemler(const Json &satir);
    // The whole page from the template's text; none when a printed amount is missing or
    // no number.
    static std::optional<QString> html(const QString &sablon, const Girdi &girdi, const Json &satirlar, bool detayli,
                                       const QDateTime &simdi);
    // The rows the plain form prints.
    static Json duzSatirlar(const Girdi &girdi);

private:
    std::shared_ptr<QevHttp> m_http;
    Json m_detayliSatirlar = Json::array();
    bool m_detayliYuklendi = false;
};
