// A PDF or an exported spreadsheet handed to the desktop through the runner's printing,
// sharing and launching facilities: the desktop's launcher is a fake that opens what the
// case says, or the real one over a stand-in xdg-open on the PATH, so no viewer of this
// machine decides the outcome.
#include "classes/qevpdfacici.h"
#include "classes/qevtabloaktarimi.h"
#include "platform/platform.h"
#include "platform/pluginregistry.h"
#include "platform/printingservice.h"
#include "platform/urllauncher.h"
#include "plugins/qtprintingplugin.h"
#include "plugins/qtsharingplugin.h"
#include "plugins/qturllauncherplugin.h"
#include "qevtestdialogservice.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Opens files and folders as told and keeps what it was asked to open.
struct SahteAcici final : UrlLauncher
{
    // Answer for a path that is not an existing folder; klasorAcilir answers for folders. The two
    // are separate so that a case can refuse the file and still open its folder.
    bool dosyaAcilir = false;
    bool klasorAcilir = true;
    // Every path in the order asked, refused ones included, so a case can check both the order and
    // the number of attempts.
    QStringList acilanlar;
    bool canLaunch(const QString &) override { return true; }
    bool launch(const QString &) override { return true; }
    QCoro::Task<bool> openFile(QString path) override
    {
        acilanlar << path;
        co_return QFileInfo(path).isDir() ? klasorAcilir : dosyaAcilir;
    }
};

// The content does not have to be a complete PDF: it is only written to disk, read back and
// compared byte for byte.
const QByteArray kPdf("%PDF-1.4\n% deneme\n");

} // namespace

class PdfAciciTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Facilities are installed process-wide, so they are dropped before and after each case;
    // otherwise a fake launcher of one case could serve the next.
    void init() { Platform::reset(); }
    void cleanup() { Platform::reset(); }

    // Opened by a viewer: nothing said. Not opened: the file stays where it was written,
    // the message names that place, and "evet" opens its folder (or says it could not).
    void pdfWithoutAViewerIsToldWithItsPlace_data()
    {
        QTest::addColumn<bool>("goruntuleyici");
        QTest::addColumn<bool>("klasorIstendi");
        QTest::addColumn<bool>("klasorAcilir");
        QTest::newRow("a viewer opens it") << true << false << true;
        QTest::newRow("no viewer, folder not wanted") << false << false << true;
        QTest::newRow("no viewer, folder opened") << false << true << true;
        QTest::newRow("no viewer, no file manager") << false << true << false;
    }
    void pdfWithoutAViewerIsToldWithItsPlace()
    {
        QFETCH(bool, goruntuleyici);
        QFETCH(bool, klasorIstendi);
        QFETCH(bool, klasorAcilir);
        QevTestEnvironment ortam;
        PluginRegistrar kayit(QStringLiteral("QtPrintingPlugin"));
        QtPrintingPlugin::registerWithRegistrar(&kayit);
        auto acici = std::make_shared<SahteAcici>();
        acici->dosyaAcilir = goruntuleyici;
        acici->klasorAcilir = klasorAcilir;
        // The case keeps its own shared pointer to the fake, so the list of opened paths can still
        // be read once the call has ended.
        Platform::install<UrlLauncher>(acici);
        QevTestDialogService dialoglar;
        // The answer has to be given beforehand: the question is asked while waitFor below is
        // still running, when the case itself cannot act.
        dialoglar.cevapla(klasorIstendi);

        const bool acildi = QCoro::waitFor(QevPdfAcici::ac(kPdf, QStringLiteral("rapor.pdf")));
        // The result tells whether the file was opened, not the folder: in the row "no viewer,
        // folder opened" it is still false.
        QCOMPARE(acildi, goruntuleyici);
        QVERIFY(!acici->acilanlar.isEmpty());
        // The first path asked for is the file itself. The folder it was written to is not known
        // beforehand, so the later checks take the place from here.
        const QString dosya = acici->acilanlar.first();
        QCOMPARE(QFileInfo(dosya).fileName(), QStringLiteral("rapor.pdf"));
        QFile f(dosya);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Reading the file after the call also shows that it was not removed when no viewer took
        // it.
        QCOMPARE(f.readAll(), kPdf);

        const auto uyarilar = dialoglar.cagrilar(QStringLiteral("alert"));
        if (goruntuleyici) {
            QVERIFY(uyarilar.empty());
            QCOMPARE(acici->acilanlar.size(), 1);
            return;
        }
        QVERIFY(!uyarilar.empty());
        QCOMPARE(uyarilar[0].baslik, QStringLiteral("PDF açılamadı"));
        QVERIFY2(uyarilar[0].metin.contains(QDir::toNativeSeparators(dosya)), qPrintable(uyarilar[0].metin));
        QCOMPARE(uyarilar[0].butonlar, (QStringList{QStringLiteral("evet"), QStringLiteral("hayir")}));
        if (!klasorIstendi) {
            QCOMPARE(acici->acilanlar.size(), 1);
            QCOMPARE(uyarilar.size(), size_t(1));
            return;
        }
        // The folder is tried only after the file was refused and the user agreed, hence this
        // order: the file, then the folder that holds it.
        QCOMPARE(acici->acilanlar, (QStringList{dosya, QFileInfo(dosya).absolutePath()}));
        // A folder that opens leaves the one question; one that does not adds a second message,
        // which must name the file's place again. The row "no viewer, no file manager" therefore
        // ends with two alerts.
        QCOMPARE(uyarilar.size(), size_t(klasorAcilir ? 1 : 2));
        if (!klasorAcilir)
            QVERIFY(uyarilar[1].metin.contains(QDir::toNativeSeparators(dosya)));
    }

    // The desktop launcher reads xdg-open's answer: 0 opened, 3 or 4 no program for the
    // file; the path reaches it as one argument, whatever it holds.
    void launcherReadsTheDesktopsAnswer_data()
    {
        QTest::addColumn<int>("cikis");
        QTest::addColumn<bool>("acildi");
        QTest::newRow("opened") << 0 << true;
        QTest::newRow("no program for the type") << 3 << false;
        QTest::newRow("the program failed") << 4 << false;
    }
    void launcherReadsTheDesktopsAnswer()
    {
        QFETCH(int, cikis);
        QFETCH(bool, acildi);
        QTemporaryDir dizin;
        QVERIFY(dizin.isValid());
        const QString argumanlar = dizin.filePath(QStringLiteral("argumanlar"));
        QFile betik(dizin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(betik.open(QIODevice::WriteOnly));
        // The script writes the number of arguments and the first argument on separate lines, then
        // exits with the code of the row. QString::arg fills %1 and %2 only; the %s of printf
        // stays for the shell. The single > starts the file anew, so its content is that of one
        // call.
        betik.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '%1'\nexit %2\n")
                        .arg(argumanlar)
                        .arg(cikis)
                        .toUtf8());
        // Closing flushes the text to disk; the script must be complete before it is started.
        betik.close();
        // Without the execute bit the search along PATH would pass over this file and could reach
        // the machine's own xdg-open.
        QVERIFY(betik.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray yol = qgetenv("PATH");
        // The guard puts PATH back even when a failed check leaves the function early. Being
        // declared after the temporary folder, it runs before that folder is removed.
        auto geri = qScopeGuard([yol] { qputenv("PATH", yol); });
        qputenv("PATH", QFile::encodeName(dizin.path()) + ':' + yol);

        PluginRegistrar kayit(QStringLiteral("QtUrlLauncherPlugin"));
        QtUrlLauncherPlugin::registerWithRegistrar(&kayit);
        // The name holds spaces, a semicolon, a $( ) and a letter outside ASCII. A shell command
        // line would split or run parts of it, and a wrong encoding would change it.
        const QString dosya = dizin.filePath(QStringLiteral("fiş; ve $(rapor).pdf"));
        QCOMPARE(QCoro::waitFor(Platform::get<UrlLauncher>().openFile(dosya)), acildi);
        QFile f(argumanlar);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A count of 1 followed by the unchanged path proves that the name was neither split nor
        // expanded.
        QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("1\n") + dosya + QLatin1Char('\n'));
    }
    // An exported spreadsheet goes the same road through the real sharing and launching
    // facilities, over an xdg-open that has a program for the file or the folder as the
    // case says: one nothing opens is named to the user with its folder.
    void exportWithoutAProgramIsToldWithItsPlace_data()
    {
        QTest::addColumn<bool>("program");
        QTest::addColumn<bool>("klasorIstendi");
        QTest::addColumn<bool>("klasorAcilir");
        QTest::newRow("a program opens it") << true << false << true;
        QTest::newRow("no program, folder not wanted") << false << false << true;
        QTest::newRow("no program, folder opened") << false << true << true;
        QTest::newRow("no program, no file manager") << false << true << false;
    }
    void exportWithoutAProgramIsToldWithItsPlace()
    {
        QFETCH(bool, program);
        QFETCH(bool, klasorIstendi);
        QFETCH(bool, klasorAcilir);
        QevTestEnvironment ortam;
        QTemporaryDir dizin;
        QVERIFY(dizin.isValid());
        const QString acilanlar = dizin.filePath(QStringLiteral("acilanlar"));
        QFile betik(dizin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(betik.open(QIODevice::WriteOnly));
        // The double >> appends, so a call for the file and a later one for its folder leave two
        // lines in order. A folder ends with %2 and anything else with %3: in the row "no program,
        // folder opened" these are 0 and 3.
        betik.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n"
                                   "if [ -d \"$1\" ]; then exit %2; fi\nexit %3\n")
                        .arg(acilanlar)
                        .arg(klasorAcilir ? 0 : 3)
                        .arg(program ? 0 : 3)
                        .toUtf8());
        betik.close();
        QVERIFY(betik.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray yol = qgetenv("PATH");
        auto geri = qScopeGuard([yol] { qputenv("PATH", yol); });
        qputenv("PATH", QFile::encodeName(dizin.path()) + ':' + yol);
        PluginRegistrar acici(QStringLiteral("QtUrlLauncherPlugin"));
        QtUrlLauncherPlugin::registerWithRegistrar(&acici);
        PluginRegistrar paylasim(QStringLiteral("QtSharingPlugin"));
        QtSharingPlugin::registerWithRegistrar(&paylasim);
        QevTestDialogService dialoglar;
        dialoglar.cevapla(klasorIstendi);

        // The sheet is left as it is handed over: the case follows the file's way to the launcher,
        // not its content.
        const QevTabloAktarimi::SayfaDoldurucu doldur = [](QevTabloAktarimi::Sayfa &) {};
        const bool acildi = QCoro::waitFor(QevTabloAktarimi::excelPaylas(QStringLiteral("liste.xlsx"), doldur));
        QCOMPARE(acildi, program);
        QFile kayit(acilanlar);
        // The list exists only if the script ran, so a failure to open it means that xdg-open was
        // not reached.
        QVERIFY(kayit.open(QIODevice::ReadOnly));
        // One path per line; SkipEmptyParts drops the empty piece after the last line break, which
        // would otherwise count as a request.
        const QStringList istenen = QString::fromUtf8(kayit.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(!istenen.isEmpty());
        const QString dosya = istenen.first();
        QCOMPARE(QFileInfo(dosya).fileName(), QStringLiteral("liste.xlsx"));
        // The script opens nothing, so the export must still be on disk after the call, whichever
        // code was answered.
        QVERIFY(QFileInfo::exists(dosya));

        const auto uyarilar = dialoglar.cagrilar(QStringLiteral("alert"));
        if (program) {
            QVERIFY(uyarilar.empty());
            QCOMPARE(istenen.size(), 1);
            return;
        }
        QVERIFY(!uyarilar.empty());
        QCOMPARE(uyarilar[0].baslik, QStringLiteral("Excel açılamadı"));
        QVERIFY2(uyarilar[0].metin.contains(QDir::toNativeSeparators(dosya)), qPrintable(uyarilar[0].metin));
        QCOMPARE(uyarilar[0].butonlar, (QStringList{QStringLiteral("evet"), QStringLiteral("hayir")}));
        if (!klasorIstendi) {
            QCOMPARE(istenen.size(), 1);
            QCOMPARE(uyarilar.size(), size_t(1));
            return;
        }
        // Both requests went through the same script, so the second line is the folder of the
        // first. With the folder refused as well, a second alert is due, again with the file's
        // place.
        QCOMPARE(istenen, (QStringList{dosya, QFileInfo(dosya).absolutePath()}));
        QCOMPARE(uyarilar.size(), size_t(klasorAcilir ? 1 : 2));
        if (!klasorAcilir)
            QVERIFY(uyarilar[1].metin.contains(QDir::toNativeSeparators(dosya)));
    }
};

QEV_TEST_CLASS(PdfAciciTest)
#include "pdfacicitest.moc"
