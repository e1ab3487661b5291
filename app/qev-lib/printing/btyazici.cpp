/*
 * Fills print designs, puts amounts and document kinds into Turkish words, and brings finished
 * pages out as PDF. `fisYazdir` takes ready pages or has one built, then passes them one by one to
 * `sayfaCikar`. That step embeds the stylesheet, posts the page as a form, decodes the Base64
 * answer, and opens the PDF or sends it to the print dialog depending on the printer kind.
 * Encoding and decoding run on worker threads, while settings, requests and dialogs stay with the
 * calling coroutine.
 */
#include "btyazici.h"
#include "classes/qevpdfacici.h"

#include "btyazicitasarim.h"
#include "btyaziciozel.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "platform/platform.h"
#include "platform/printingservice.h"

#include <QDebug>
#include <QFile>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>
#include <qcorofuture.h>

namespace {

// One clock for the whole process. While the function is empty, `simdi` uses the system time, so
// setting an empty function brings the system time back.
std::function<QDateTime()> &saatKaynagi()
{
    static std::function<QDateTime()> saat;
    return saat;
}

// The first letter upper-cased the Turkish way: "iki" is "İki", "ıspanak" "Ispanak".
QString buyukBasla(const char *kelime)
{
    QString s = QString::fromUtf8(kelime);
    if (s.isEmpty())
        return s;
    // `toUpper` follows no language and would turn "i" into a dotless "I", so the Turkish pair is
    // handled by hand.
    if (s[0] == QLatin1Char('i'))
        s[0] = QChar(0x0130);
    else if (s[0] == QChar(0x0131))
        s[0] = QLatin1Char('I');
    else
        s[0] = s[0].toUpper();
    return s;
}

// One group of three digits in words, each word capitalised ("İkiyüz", "Otuz", "Dört").
// `birYazilir` false leaves out a lone "Bir" (1,000 is "Bin", not "BirBin").
QStringList ucHane(int n)
{
    // The tables start at one, hence the -1 in each index, and n must lie between 0 and 999. For
    // 234 the digits 2, 3 and 4 pick "İkiyüz", "Otuz" and "Dört"; a zero digit adds nothing, so 0
    // gives an empty list.
    static const char *birler[] = {"bir", "iki", "üç", "dört", "beş", "altı", "yedi", "sekiz", "dokuz"};
    static const char *onlar[] = {"on", "yirmi", "otuz", "kırk", "elli", "altmış", "yetmiş", "seksen", "doksan"};
    static const char *yuzler[] = {"yüz", "ikiyüz", "üçyüz", "dörtyüz", "beşyüz", "altıyüz", "yediyüz", "sekizyüz",
                                   "dokuzyüz"};
    QStringList k;
    if (n / 100 > 0)
        k << buyukBasla(yuzler[n / 100 - 1]);
    if (n / 10 % 10 > 0)
        k << buyukBasla(onlar[n / 10 % 10 - 1]);
    if (n % 10 > 0)
        k << buyukBasla(birler[n % 10 - 1]);
    return k;
}

// Cuts the number into groups of three digits and names each group. 2,045,001 splits into 2, 45
// and 1 and reads "İkiMilyonKırkBeşbinBir". Zero gives an empty text.
QString sayiYazi(qint64 n)
{
    QString s;
    const qint64 milyar = n / 1000000000;
    const int milyon = int(n / 1000000 % 1000);
    const int bin = int(n / 1000 % 1000);
    const int birler = int(n % 1000);
    // The billions are not limited to three digits, so they go through the whole function again:
    // 2,000 billion reads "İkibinMilyar".
    if (milyar > 0)
        s += sayiYazi(milyar) + QStringLiteral("Milyar");
    if (milyon > 0)
        s += ucHane(milyon).join(QString()) + QStringLiteral("Milyon");
    if (bin == 1)
        s += QStringLiteral("Bin");
    else if (bin > 0)
        s += ucHane(bin).join(QString()) + QStringLiteral("bin");
    s += ucHane(birler).join(QString());
    return s;
}

} // namespace

BtYazici::BtYazici() : d(std::make_unique<Private>()) {}
BtYazici::~BtYazici() = default;

void BtYazici::setSaat(std::function<QDateTime()> saat) { saatKaynagi() = std::move(saat); }

QDateTime BtYazici::simdi() { return saatKaynagi() ? saatKaynagi()() : QDateTime::currentDateTime(); }

// ---- Text functions --------------------------------------------------------------------

QString BtYazici::getValue(QString sablon, const QString &ad, const QString &deger, const Json &alanOzellikleri,
                           int genislik, bool html)
{
    const QString metin =
        BtYaziciTasarim::yerlesim(ad, deger, alanOzellikleri, genislik, html, BtYaziciTasarim::yaziciTuru());
    // Replaces every occurrence of the marked name; a design without it comes back unchanged, so
    // calls can be chained field after field.
    sablon.replace(QLatin1Char('#') + ad + QLatin1Char('#'), metin);
    return sablon;
}

QString BtYazici::turkishToEnglish(const QString &metin)
{
    // Only printer kind 0 gets the plain Latin letters; for it "Şişli" becomes "Sisli".
    if (BtYaziciTasarim::yaziciTuru() != 0)
        return metin;
    static const std::pair<const char *, const char *> harfler[] = {
        {"ş", "s"}, {"ı", "i"}, {"İ", "I"}, {"ü", "u"}, {"Ü", "U"}, {"ö", "o"},
        {"Ö", "O"}, {"Ç", "C"}, {"ç", "c"}, {"Ş", "S"}, {"Ğ", "G"}, {"ğ", "g"},
    };
    QString s = metin;
    for (const auto &[tr, latin] : harfler)
        s.replace(QString::fromUtf8(tr), QString::fromUtf8(latin));
    return s;
}

QString BtYazici::turkishToEnglish(const Json &deger)
{
    // Null becomes an empty text, and a value that is not a string is first turned into text.
    return deger.is_null() ? QString() : turkishToEnglish(deger.is_string() ? toQString(deger.get<std::string>())
                                                                             : QevAlan::duzMetin(deger));
}

// Writes an amount in words between two # signs. 1234.5 is 123450 kuruş, so 1234 lira and 50
// kuruş, giving "#BinİkiyüzOtuzDört TL Elli KR#". The sign is dropped, and a value that is not
// finite counts as zero.
QString BtYazici::getGenelToplamYazi(double tutar)
{
    // Whole kuruş: 0.29 is 29 kuruş, not the 28.999... of the floating-point fraction.
    const qint64 kurusToplam = std::isfinite(tutar) ? std::llround(std::fabs(tutar) * 100.0) : 0;
    const qint64 lira = kurusToplam / 100;
    const int kurus = int(kurusToplam % 100);
    QString s = sayiYazi(lira) + QStringLiteral(" TL ");
    s += kurus != 0 ? ucHane(kurus).join(QString()) + QStringLiteral(" KR") : QString::fromUtf8("Sıfır KR");
    return QLatin1Char('#') + s + QLatin1Char('#');
}

QString BtYazici::getBelgeTur(const Json &acceptEinv)
{
    const auto v = QevAlan::tamSayiMetinDahil(acceptEinv);
    if (v == 0)
        return QString::fromUtf8("E-Arşiv");
    if (v == 1)
        return QStringLiteral("E-Fatura");
    // Whatever is neither 0 nor 1 counts as a paper document.
    return QString::fromUtf8("Kağıt");
}

// The same `trCode` means different things under different modules, so `modul` is looked at first.
// Modules 2 and 3 share their codes and differ only in the last word: code 8 is "Satış Faturası"
// in 2 and "Satış Irsaliyesi" in 3. Module 4 ignores the code, and an unknown pair gives "~".
QString BtYazici::getBelgeTurAdi(qint64 trCode, qint64 modul)
{
    if (modul == 1) {
        if (trCode == 1)
            return QString::fromUtf8("Satış Siparişi");
        if (trCode == 2)
            return QString::fromUtf8("SatınAlma Siparişi");
        return QStringLiteral("~");
    }
    if (modul == 2 || modul == 3) {
        const QString x = modul == 2 ? QString::fromUtf8("Faturası") : QStringLiteral("Irsaliyesi");
        switch (trCode) {
        case 1: return QString::fromUtf8("SatınAlma ") + x;
        case 3: return QString::fromUtf8("Satış Iade ") + x;
        case 6: return QString::fromUtf8("SatınAlma Iade ") + x;
        case 8: return QString::fromUtf8("Satış ") + x;
        default: return QStringLiteral("~");
        }
    }
    if (modul == 4)
        return QStringLiteral("Ambar Transferi");
    return QStringLiteral("~");
}

// Reads a design from the application's built-in resources. No value means that the file did not
// open, while an empty file gives an empty text.
std::optional<QString> BtYazici::defaultTasarimlar(const QString &ad)
{
    QFile f(QStringLiteral(":/assets/static/") + ad + QStringLiteral(".txt"));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(f.readAll());
}

// ---- Output ----------------------------------------------------------------------------

QCoro::Task<void> BtYazici::fisYazdir(qint64 id, qint64 islemTuru, qint64 belgeTur, FisArgs args)
{
    // Ready pages win: `id`, `islemTuru` and `belgeTur` matter only when none were given. `args`
    // is held by value, so its fields outlive every suspension below.
    std::vector<QString> sayfalar = std::move(args.tasarimlar);
    if (sayfalar.empty()) {
        std::optional<QString> sayfa;
        if (belgeTur == 1) {
            auto is = belge(id, islemTuru, args.eskiBakiye, args.fis, args.fisDetaylari, args.tasarimId,
                            args.yeniBakiye);
            sayfa = co_await std::move(is);
        } else if (belgeTur == 2) {
            auto is = tahsilat(id, args.dovizKuru, args.eskiBakiye, args.fisDetaylari, args.tasarimId,
                               args.yeniBakiye);
            sayfa = co_await std::move(is);
        } else {
            co_return;
        }
        // No page was built, so the run ends here without a notice from this method.
        if (!sayfa)
            co_return;
        sayfalar.push_back(std::move(*sayfa));
    }
    bool cikanVar = false;
    for (QString &sayfa : sayfalar) {
        const qint64 tur = BtYaziciTasarim::yaziciTuru();
        if (tur != 1 && tur != 3)
            continue;
        cikanVar = true;
        auto is = sayfaCikar(std::move(sayfa), tur, args.hataMetni);
        // A page that fails stops the ones after it. Closing the print dialog is no failure,
        // because `sayfaCikar` still answers true then.
        if (!co_await std::move(is))
            co_return;
    }
    if (!cikanVar && !sayfalar.empty()) {
        // A printer kind that makes no PDF: nothing comes out, and the user is told.
        auto dialogs = QevDialogService::olustur();
        const QString baslik = Static::getLangData("bilgi");
        const QString mesaj = QString::fromUtf8("Seçili yazıcı türü belge tasarımını yazdıramıyor; belge yazdırılmadı.");
        // The notice is not waited for; the method ends while it may still be showing.
        [[maybe_unused]] auto bildirim = dialogs->snackBar(baslik, mesaj, 4000);
    }
}

namespace {

QByteArray pdfFormu(const QString &html, const QByteArray &boyut, const QByteArray &yon)
{
    QByteArray govde;
    const QByteArray utf8 = html.toUtf8();
    // A quarter more than the text leaves room for escapes, and 64 bytes for the field names:
    // 40,000 bytes reserve 50,064. More escapes only make the buffer grow. The size and
    // orientation are plain numbers and need no encoding.
    govde.reserve(utf8.size() + utf8.size() / 4 + 64);
    govde += "html=";
    QevHttp::formMetniEkle(govde, std::string_view(utf8.constData(), size_t(utf8.size())));
    govde += "&size=" + boyut + "&orientation=" + yon;
    return govde;
}

QByteArray pdfCoz(const std::string &metin)
{
    // By default, Qt skips characters that are not Base64 and would return damaged bytes. Aborting
    // gives an empty array instead, which `sayfaCikar` treats as a failure.
    auto cozulen = QByteArray::fromBase64Encoding(QByteArray::fromStdString(metin),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    return cozulen ? cozulen.decoded : QByteArray();
}

} // namespace

// Brings out one page. False means that the stylesheet was missing or no PDF came back.
// `hataMetni`, when given, replaces the general error message in the second case.
QCoro::Task<bool> BtYazici::sayfaCikar(QString sayfa, qint64 yaziciTuru, std::optional<QString> hataMetni)
{
    const std::optional<QString> stil = defaultTasarimlar(QStringLiteral("bootstrap"));
    if (!stil) {
        qWarning() << "Baskı stil sayfası bulunamadı";
        co_return false;
    }
    const QString baslik = QStringLiteral("<header>");
    // Only the first exact "<header>" receives the stylesheet; a page without that tag is sent
    // unstyled.
    if (const qsizetype yer = sayfa.indexOf(baslik); yer >= 0)
        sayfa.replace(yer, baslik.size(), baslik + QStringLiteral("<style>") + *stil + QStringLiteral("</style>"));

    // Both settings are read here, before the worker starts, and handed over as finished bytes. A
    // missing setting counts as 0.
    const QByteArray boyut =
        QByteArray::number(QevAlan::tamKismiMetinDahil(Static::ayarlarJson(), "PDF_SAYFA_TIPI").value_or(0));
    const QByteArray yon =
        QByteArray::number(QevAlan::tamKismiMetinDahil(Static::ayarlarJson(), "PDF_SAYFA_YONU").value_or(0));
    // A page of hundreds of lines is encoded away from the window's thread.
    QFuture<QByteArray> form = QtConcurrent::run(pdfFormu, std::move(sayfa), boyut, yon);
    QByteArray govde = co_await form;

    const QString yol = QStringLiteral("/Belge/PdfOlustur");
    auto istek = d->http.httpPostGovde(yol, std::move(govde));
    const IslemSonucu yanit = co_await std::move(istek);

    QByteArray pdf;
    // A result that is not text leaves `pdf` empty, so it ends in the same failure branch as text
    // that cannot be decoded.
    if (yanit.SonucJSON.is_string()) {
        QFuture<QByteArray> cozum = QtConcurrent::run(pdfCoz, yanit.SonucJSON.get<std::string>());
        pdf = co_await cozum;
    }
    if (pdf.isEmpty()) {
        // A print that never comes out is a failure: the user is told.
        qWarning() << "PDF oluşturulamadı, sonuç kodu" << yanit.Sonuc.value_or(0);
        auto dialogs = QevDialogService::olustur();
        if (hataMetni) {
            const QString baslik = Static::getLangData("uyari");
            auto uyari = dialogs->showAlert(nullptr, baslik, *hataMetni, false);
            co_await std::move(uyari);
            co_return false;
        }
        auto uyari = dialogs->islemdeHataOlustu();
        co_await std::move(uyari);
        co_return false;
    }
    // Kind 1 opens the PDF as a file; any other kind goes to the print dialog, and from
    // `fisYazdir` that can only be 3.
    if (yaziciTuru == 1) {
        const QString ad = QStringLiteral("document.pdf");
        auto paylas = QevPdfAcici::ac(std::move(pdf), ad);
        co_await std::move(paylas);
    } else {
        const QString ad = QStringLiteral("Document");
        // `get` returns a plain reference, so the installed printing service must not be replaced
        // or reset while this print is under way.
        auto yazdir = Platform::get<PrintingService>().printPdf(std::move(pdf), ad);
        const bool basildi = co_await std::move(yazdir);
        // What became of the print, said: sent to the printer, or not printed (the dialog
        // was closed or the printer refused it).
        auto dialogs = QevDialogService::olustur();
        const QString baslik = Static::getLangData("bilgi");
        const QString mesaj = basildi ? QString::fromUtf8("Belge yazıcıya gönderildi.")
                                      : QString::fromUtf8("Belge yazdırılmadı.");
        [[maybe_unused]] auto bildirim = dialogs->snackBar(baslik, mesaj, 3000);
    }
    co_return true;
}
