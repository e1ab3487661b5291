/*
 * Exports a table as an xlsx workbook or as a PDF rendered by the server. excelPaylas picks a
 * fresh name, excelYaz runs calismaKitabiYaz on a worker thread, where the caller's filler writes
 * its cells through XlsxSayfa, and the renamed file then goes to the sharing service. For a PDF,
 * pdfSayfasi builds the page, and pdfPaylas posts it and hands the decoded bytes to QevPdfAcici.
 * Names given out in this run are shared state behind a mutex. Sharing starts only after the
 * writing or rendering has succeeded, and a failure comes back as false.
 */
#include "qevtabloaktarimi.h"
#include "qevpdfacici.h"

#include "ortak.h"
#include "platform/platform.h"
#include "platform/printingservice.h"
#include "platform/sharingservice.h"
#include "platform/standarddirectories.h"
#include "qevhttp.h"
#include "static.h"

#include <QDateTime>
#include <QDebug>
#include <QMutex>
#include <QSet>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtConcurrent/QtConcurrentRun>
#include <cstdio>
#include <qcorofuture.h>
#include <xlsxwriter.h>

namespace {

const char *const kVarsayilanStil = "https://stackpath.bootstrapcdn.com/bootstrap/4.1.1/css/bootstrap.min.css";

// Whether the bytes are well-formed UTF-8 (no overlong form, no surrogate, nothing past
// U+10FFFF) without a byte order mark, which a conversion could drop.
bool duzgunUtf8(const std::string &t)
{
    // Read as unsigned, since the range checks below would go wrong for bytes from 0x80 up where
    // char is signed.
    const auto *p = reinterpret_cast<const unsigned char *>(t.data());
    const auto *const son = p + t.size();
    while (p < son) {
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        int n;
        // The allowed range of the second byte, narrowed for four lead bytes: E0 80 80 is refused
        // because after E0 the second byte must be at least A0 (overlong form), and ED A0 80
        // because after ED it may be at most 9F (surrogate).
        unsigned char alt = 0x80, ust = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            n = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            n = 2;
            if (b == 0xE0)
                alt = 0xA0;
            else if (b == 0xED)
                ust = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            n = 3;
            if (b == 0xF0)
                alt = 0x90;
            else if (b == 0xF4)
                ust = 0x8F;
        } else {
            return false;
        }
        // The length test comes first, so p[1] is read only when the whole sequence lies inside
        // the text. For the bytes C3 A7 at the end n is 1 and two bytes are left: 2 <= 1 is false,
        // the sequence passes and p moves on by 2. A lone C3 at the end stops here.
        if (son - p <= n || p[1] < alt || p[1] > ust)
            return false;
        for (int k = 2; k <= n; ++k)
            if ((p[k] & 0xC0) != 0x80)
                return false;
        // Refused wherever it stands in the text, not just at the start; the price is no more than
        // the slower way through a QString.
        if (b == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
            return false;
        p += n + 1;
    }
    return true;
}

// One worksheet of libxlsxwriter; a failed write marks the whole sheet as failed.
class XlsxSayfa final : public QevTabloAktarimi::Sayfa
{
public:
    explicit XlsxSayfa(lxw_worksheet *ws) : m_ws(ws) {}
    void metin(int satir, int sutun, const QString &deger) override
    {
        if (deger.isEmpty())
            return; // an empty text is an empty cell
        const QByteArray u = deger.toUtf8();
        kontrol(worksheet_write_string(m_ws, lxw_row_t(satir), lxw_col_t(sutun), u.constData(), nullptr));
    }
    void metinUtf8(int satir, int sutun, const std::string &deger) override
    {
        // Well-formed UTF-8 is written as it stands: it is what the QString would give back.
        if (!duzgunUtf8(deger)) {
            // The base version converts to a QString, with U+FFFD for broken bytes, and calls
            // metin, which lands in this class again and checks the write through kontrol.
            Sayfa::metinUtf8(satir, sutun, deger);
            return;
        }
        if (deger.empty())
            return;
        kontrol(worksheet_write_string(m_ws, lxw_row_t(satir), lxw_col_t(sutun), deger.c_str(), nullptr));
    }
    void sayi(int satir, int sutun, double deger) override
    {
        kontrol(worksheet_write_number(m_ws, lxw_row_t(satir), lxw_col_t(sutun), deger, nullptr));
    }
    bool tamam() const { return m_tamam; }

private:
    // Logs the first failed cell only, so a sheet with thousands of bad cells gives one warning.
    // The flag never goes back to true; later cells are still attempted, but calismaKitabiYaz then
    // discards the file.
    void kontrol(lxw_error e)
    {
        if (e != LXW_NO_ERROR && m_tamam) {
            qWarning().noquote() << "tablo aktarımı: hücre yazılamadı:" << lxw_strerror(e);
            m_tamam = false;
        }
    }
    lxw_worksheet *m_ws;
    bool m_tamam = true;
};

// Runs on a worker thread: the workbook goes into `gecici`, then replaces `hedef`.
bool calismaKitabiYaz(const QString &gecici, const QString &hedef, const QevTabloAktarimi::SayfaDoldurucu &doldur)
{
    const QByteArray yol = QFile::encodeName(gecici);
    const QByteArray klasor = QFile::encodeName(QFileInfo(gecici).absolutePath());
    lxw_workbook_options secenek{};
    // In this mode a row is flushed once a later one is begun, so memory stays flat but cells of
    // an earlier row can no longer be written. This is why the filler must go through the rows in
    // ascending order.
    secenek.constant_memory = LXW_TRUE;
    // The writer's own temporary files go into the target's folder instead of the system's. The
    // cast is there because the option's field is a non-const char pointer.
    secenek.tmpdir = const_cast<char *>(klasor.constData());
    lxw_workbook *kitap = workbook_new_opt(yol.constData(), &secenek);
    if (!kitap)
        return false;
    lxw_worksheet *ws = workbook_add_worksheet(kitap, "Sheet1");
    bool tamam = ws != nullptr;
    if (tamam) {
        XlsxSayfa sayfa(ws);
        doldur(sayfa);
        tamam = sayfa.tamam();
        worksheet_activate(ws);
    }
    // Closing both assembles the file and frees the workbook, so it runs even when a cell or the
    // sheet itself failed. A successful close does not turn an earlier failure back into success.
    const lxw_error kapanis = workbook_close(kitap);
    if (kapanis != LXW_NO_ERROR) {
        qWarning().noquote() << "tablo aktarımı: dosya yazılamadı:" << lxw_strerror(kapanis);
        tamam = false;
    }
    // Both names lie in one folder, so the rename stays within a file system and the finished
    // workbook appears under its name in one step.
    if (tamam)
        tamam = std::rename(yol.constData(), QFile::encodeName(hedef).constData()) == 0;
    if (!tamam)
        QFile::remove(gecici);
    return tamam;
}

} // namespace

QString QevTabloAktarimi::sutunAdi(int index)
{
    QString ad;
    // Column names have no zero digit, hence the - 1 after each division. For 27: 27 % 26 = 1
    // gives "B", 27 / 26 - 1 = 0 gives "A" in front, then 0 / 26 - 1 = -1 ends the loop with "AB".
    for (int n = index; n >= 0; n = n / 26 - 1)
        ad.prepend(QChar(u'A' + n % 26));
    return ad;
}

QString QevTabloAktarimi::kendiDosyaAdi(const QString &ad)
{
    // The split is at the last dot. A dot in first place does not count as the start of an
    // extension, so a name such as ".liste" is kept whole as the stem.
    const qsizetype nokta = ad.lastIndexOf(QLatin1Char('.'));
    const QString uzanti = nokta > 0 ? ad.mid(nokta) : QString();
    const QString kok = (nokta > 0 ? ad.left(nokta) : ad) + QLatin1Char(' ')
                        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    const QString klasor = QDir(Platform::get<StandardDirectories>().applicationSupport()).absolutePath();
    // The names given in this run, so that two exports within a second differ too.
    static QSet<QString> verilen;
    static QMutex kilit;
    // Held from the search to the insertion, otherwise two threads could both find the same name
    // free.
    QMutexLocker k(&kilit);
    QString aday = kok + uzanti;
    // Both checks are needed: the set knows names whose files are not written yet, the folder
    // knows files from earlier runs. If the plain name is taken, " (2)" is tried, then " (3)" and
    // so on.
    for (int n = 2; verilen.contains(aday) || QFileInfo::exists(klasor + QLatin1Char('/') + aday); ++n)
        aday = kok + QStringLiteral(" (%1)").arg(n) + uzanti;
    verilen.insert(aday);
    return aday;
}

QCoro::Task<bool> QevTabloAktarimi::excelYaz(QString dosyaAdi, SayfaDoldurucu doldur)
{
    const QString klasor = QDir(Platform::get<StandardDirectories>().applicationSupport()).absolutePath();
    const QString hedef = klasor + QLatin1Char('/') + dosyaAdi;
    // Every export writes a file of its own, so two at once never mix their cells.
    const QString gecici = hedef + QStringLiteral(".%1.yaziliyor").arg(QRandomGenerator::global()->generate64(), 0, 16);
    // The job gets its own copies of the paths and takes over the filler, so nothing of the
    // caller's has to stay alive for them. What the filler itself refers to must still live until
    // the worker is done.
    QFuture<bool> is = QtConcurrent::run(calismaKitabiYaz, gecici, hedef, std::move(doldur));
    co_return co_await is;
}

QCoro::Task<bool> QevTabloAktarimi::excelPaylas(QString dosyaAdi, SayfaDoldurucu doldur)
{
    const QString ad = kendiDosyaAdi(dosyaAdi);
    auto yaz = excelYaz(ad, std::move(doldur));
    const bool yazildi = co_await std::move(yaz);
    if (!yazildi)
        co_return false;
    const QString yol = QDir(Platform::get<StandardDirectories>().applicationSupport()).absolutePath()
                        + QLatin1Char('/') + ad;
    const QString tur = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    const QString konu = QStringLiteral("Excel");
    const QString metin = QString::fromUtf8("Excel Paylaş");
    auto paylas = Platform::get<SharingService>().shareFile(yol, tur, konu, metin);
    const bool paylasildi = co_await std::move(paylas);
    // Written but opened by nothing (no program for spreadsheets): the user is told where
    // the file is, as for a PDF.
    if (!paylasildi && QFileInfo::exists(yol)) {
        auto goster = QevPdfAcici::yeriniGoster(yol, konu);
        co_await std::move(goster);
    }
    // Stays false even after the user was shown the location, since the result tells whether the
    // file was handed over, not whether it was written.
    co_return paylasildi;
}

QString QevTabloAktarimi::stilAdresi()
{
    const Json &ayar = Static::ayarlarJson();
    const auto it = ayar.find("PDF_STIL_ADRESI");
    if (it != ayar.end() && it->is_string() && !it->get<std::string>().empty())
        return toQString(it->get<std::string>());
    return QString::fromLatin1(kVarsayilanStil);
}

// The four parts go in as markup, unescaped, so cell and header texts have to pass through kacis
// first; otherwise a "<" in a value would be read as the start of a tag.
QString QevTabloAktarimi::pdfSayfasi(const QString &oncesi, const QString &baslikSatirlari,
                                     const QString &govdeSatirlari, const QString &sonrasi)
{
    QString s;
    // Room for the whole page at once, with 512 characters for the fixed markup and the style
    // address, so that a large table is not copied again and again while the string grows.
    s.reserve(govdeSatirlari.size() + baslikSatirlari.size() + oncesi.size() + sonrasi.size() + 512);
    s += QStringLiteral("<html><head><meta charset='utf-8'><link href='");
    s += stilAdresi();
    s += QStringLiteral("' rel='stylesheet'></head><body>");
    s += oncesi;
    s += QStringLiteral("<table  class='table table-striped table-bordered table-hover'>");
    s += QStringLiteral("<thead>");
    s += baslikSatirlari;
    s += QStringLiteral("</thead>");
    s += QStringLiteral("<tbody>");
    s += govdeSatirlari;
    s += QStringLiteral("</tbody>");
    s += QStringLiteral("</table>");
    s += QStringLiteral("<div ");
    s += QStringLiteral("> ");
    s += sonrasi;
    s += QStringLiteral("</div>");
    s += QStringLiteral("</body></html>");
    return s;
}

QString QevTabloAktarimi::kacis(const QString &metin) { return metin.toHtmlEscaped(); }

// The page is taken by value because the task outlives the call, while http is kept as a reference
// and must live until the task is done.
QCoro::Task<bool> QevTabloAktarimi::pdfPaylas(QevHttp &http, QString sayfa)
{
    Json form = Json::object();
    form["html"] = toStd(sayfa);
    const QString yol = QStringLiteral("/Belge/PdfOlustur");
    const IslemSonucu sonuc = co_await http.httpPost(yol, form);
    if (!sonuc.SonucJSON.is_string())
        co_return false;
    const QByteArray metin = QByteArray::fromStdString(sonuc.SonucJSON.get<std::string>());
    // Strict decoding: the default would skip characters outside the alphabet and turn an answer
    // that is no base64 into meaningless bytes. An empty text decodes without an error, hence the
    // separate check for zero bytes.
    auto cozulen = QByteArray::fromBase64Encoding(metin, QByteArray::AbortOnBase64DecodingErrors);
    if (!cozulen || cozulen.decoded.isEmpty())
        co_return false;
    const QString ad = kendiDosyaAdi(QStringLiteral("document.pdf"));
    auto ac = QevPdfAcici::ac(cozulen.decoded, ad);
    co_return co_await std::move(ac);
}
