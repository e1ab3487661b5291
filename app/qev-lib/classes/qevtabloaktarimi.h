#pragma once
// What the two report tables share when they export what they show:
//   - the spreadsheet: one sheet "Sheet1" (made the default sheet), written in the
//     writer's constant-memory mode (rows in ascending order) off the window's thread
//     into a temporary file beside the target, which is then renamed to its name in the
//     application-support folder; the finished file goes to the share interface with the
//     subject "Excel" and the text "Excel Paylaş";
//   - the PDF: the page frame (UTF-8, style-sheet link, the text before right after the
//     body, the table, the text after in a block) with the Turkish letters as they are,
//     POST "/Belge/PdfOlustur" with the one field `html`, and the base64 PDF of
//     `SonucJSON` shared under its name;
//   - every export its own file name (`kendiDosyaAdi`): the kind's name and the moment,
//     so that an export never replaces an earlier one.
// Failures end quietly: nothing half-written is ever shared and no message is shown.
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <qcorotask.h>

class QevHttp;

class QevTabloAktarimi
{
public:
    QevTabloAktarimi() = delete;

    // The A1 name of a column index (0 "A", 25 "Z", 26 "AA", 52 "BA"); "" below 0.
    static QString sutunAdi(int index);

    // Writes the cells of one sheet; rows (from 0) must come in ascending order.
    class Sayfa
    {
    public:
        virtual ~Sayfa() = default;
        virtual void metin(int satir, int sutun, const QString &deger) = 0;
        // A text in UTF-8 as a row holds it; the cell is what `metin` writes for its
        // QString (bytes that are no UTF-8 read as U+FFFD).
        virtual void metinUtf8(int satir, int sutun, const std::string &deger)
        {
            metin(satir, sutun, QString::fromStdString(deger));
        }
        virtual void sayi(int satir, int sutun, double deger) = 0;
    };
    using SayfaDoldurucu = std::function<void(Sayfa &)>;

    // Writes the workbook (the filler runs on a worker thread: it must only read what it
    // was given) to <application support>/<dosyaAdi>. True when the file is complete.
    static QCoro::Task<bool> excelYaz(QString dosyaAdi, SayfaDoldurucu doldur);
    // excelYaz under a name of its own (kendiDosyaAdi of `dosyaAdi`), then the file to the
    // share interface. True when it was handed over.
    static QCoro::Task<bool> excelPaylas(QString dosyaAdi, SayfaDoldurucu doldur);

    // A file name of its own for one export of the named kind ("document.pdf"): the name,
    // the moment as " yyyy-MM-dd HH.mm.ss", then " (2)", " (3)"... when that name was given
    // before in this run or the file is already in the application-support folder, and
    // the extension.
    static QString kendiDosyaAdi(const QString &ad);

    // The address of the page's style sheet: the device setting PDF_STIL_ADRESI when it
    // holds a text, else the public copy of the minified Bootstrap 4.1.1 style sheet.
    static QString stilAdresi();
    // The whole page around the head and body rows.
    static QString pdfSayfasi(const QString &oncesi, const QString &baslikSatirlari,
                              const QString &govdeSatirlari, const QString &sonrasi);
    // A value or header as text of the page ("<5 kg" stays text).
    static QString kacis(const QString &metin);
    // Renders the page on the server and shares it under a name of its own
    // (kendiDosyaAdi of "document.pdf"); true when it was handed over.
    static QCoro::Task<bool> pdfPaylas(QevHttp &http, QString sayfa);
};
