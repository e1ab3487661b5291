/*
 * Checks the desktop window and the program around it at two levels. Some cases build a MainWindow
 * in this process, or call its static frame calculation with given numbers. Others start the probe
 * program as a child and read the lines it prints, such as "frame", "ic", "dis" and "plugin". The
 * cases in this process share the process-wide Platform, which is reset around each of them. A
 * child is steered by its arguments and environment: its HOME lies in a sandbox, so a second run
 * finds the window frame that the first one kept.
 */
#include "main/qevengineview.h"
#include "mainwindow.h"
#include "platform/deviceinfo.h"
#include "platform/jsevaluator.h"
#include "platform/platform.h"
#include "platform/standarddirectories.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"

#include <QDirIterator>
#include <QFile>
#include <QApplication>
#include <QGuiApplication>
#include <QSettings>
#include <QScreen>
#include <QRegularExpression>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {
// The comparisons cover order and number, so a plug-in added, removed or moved in the program
// needs the same change here. Both the window in this process and the child's printed list are
// held against it.
const QStringList kOrder = {
    "QtAudioSessionPlugin",  "QtDeviceInfoPlugin",          "QtJsEvaluatorPlugin", "QtLocationPlugin",
    "QtAudioPlayerPlugin",   "QtMapLauncherPlugin",         "QtStandardDirectoriesPlugin",
    "QtPrintingPlugin",      "QtSharingPlugin",             "QtSqliteAccessPlugin",
    "QtSqliteLibraryPlugin", "QtUrlLauncherPlugin",         "QtCameraPlugin",
};
}

class RunnerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { Platform::reset(); }
    void cleanup() { Platform::reset(); }

    void pluginsRegisteredInOrderBeforeAppRuns()
    {
        MainWindow w;
        // Registration happened while the window was built; App has not run yet.
        QCOMPARE(Platform::registeredPlugins(), kOrder);
        QVERIFY(!w.engineView()->started());
        // The spy must be connected before show(), or a start signal sent early would be missed
        // and the wait would run out.
        QSignalSpy started(w.engineView(), &QevEngineView::appStarted);
        w.show();
        QVERIFY(started.wait(5000));
        // The list the view took at the start must equal the earlier one, so nothing was
        // registered or lost between building the window and running the application.
        QCOMPARE(w.engineView()->pluginsAtStart(), kOrder);
        // The registered facilities are the runner's, not the desktop defaults.
        QVERIFY(Platform::installed<DeviceInfo>());
        QVERIFY(Platform::installed<StandardDirectories>());
    }

    void windowKeepsItsFrameNotTheViewSize()
    {
        QevTestEnvironment sandbox; // no frame of an earlier run
        MainWindow w;
        const QRect serbest = QGuiApplication::primaryScreen()->availableGeometry();
        // Before the window manager frames it, room is left for a title bar and borders.
        QCOMPARE(w.geometry(), MainWindow::acilisCercevesi(serbest, std::nullopt, QMargins(4, 32, 4, 4)));
        QVERIFY(serbest.contains(w.geometry().marginsAdded(QMargins(4, 32, 4, 4))));
        // The view's own size hint must not have become the window size; if the two were equal,
        // this case could not tell them apart.
        QVERIFY(w.engineView()->sizeHint() != w.geometry().size());
    }

    void frameFitsTheFreeArea_data()
    {
        QTest::addColumn<QRect>("serbest");
        QTest::addColumn<QRect>("kayitli"); // null: none kept
        QTest::addColumn<QRect>("beklenen");
        const QRect ilk = MainWindow::initialFrame();
        QTest::newRow("large screen: the interface's frame") << QRect(0, 0, 1920, 1040) << QRect() << ilk;
        QTest::newRow("small screen: the free area") << QRect(0, 0, 1024, 740) << QRect() << QRect(0, 0, 1024, 740);
        // A frame that fits in size is moved by the least needed: the largest left edge is 1300 -
        // 1280 = 20 and the largest top edge is 860 - 800 = 60.
        QTest::newRow("fits in size, not in place: moved in")
            << QRect(0, 0, 1300, 860) << QRect() << QRect(20, 60, 1280, 800);
        QTest::newRow("kept frame restored") << QRect(0, 0, 1920, 1040) << QRect(300, 200, 900, 600)
                                             << QRect(300, 200, 900, 600);
        QTest::newRow("kept frame of a larger screen") << QRect(0, 0, 1024, 740) << QRect(0, 0, 1900, 1000)
                                                       << QRect(0, 0, 1024, 740);
        // Only the axis that is off the screen changes: x becomes 1920 - 800 = 1120, while y stays
        // 100.
        QTest::newRow("kept frame off the screen: moved in")
            << QRect(0, 0, 1920, 1040) << QRect(2500, 100, 800, 600) << QRect(1120, 100, 800, 600);
        // The free area starts at y 32 and is 768 high, so the 800 of the interface is cut to 768
        // and the top is 32, not 0.
        QTest::newRow("free area below a top bar") << QRect(0, 32, 1280, 768) << QRect() << QRect(0, 32, 1280, 768);
    }
    void frameFitsTheFreeArea()
    {
        QFETCH(QRect, serbest);
        QFETCH(QRect, kayitli);
        QFETCH(QRect, beklenen);
        // A null rectangle in the table stands for "no frame kept", which the function takes as an
        // empty optional.
        const std::optional<QRect> k = kayitli.isNull() ? std::nullopt : std::optional<QRect>(kayitli);
        QCOMPARE(MainWindow::acilisCercevesi(serbest, k), beklenen);
    }

    // The title bar and borders belong to the frame that must fit: on a 1366 x 768
    // screen the inside is shrunk so the title bar stays on the screen.
    void frameWithItsTitleBarFitsTheFreeArea_data()
    {
        QTest::addColumn<QRect>("serbest");
        QTest::addColumn<QRect>("kayitli");
        QTest::addColumn<QRect>("beklenen");
        // With margins of 4, 30, 4 and 4 the inside may use 1366 - 8 = 1358 by 740 - 34 = 706. The
        // width 1280 fits and is pushed left to 4 + 1358 - 1280 = 82; the height 800 is cut to 706
        // and starts under the title bar at 30.
        QTest::newRow("1366x768 below a panel") << QRect(0, 0, 1366, 740) << QRect() << QRect(82, 30, 1280, 706);
        QTest::newRow("1280x720") << QRect(0, 0, 1280, 720) << QRect() << QRect(4, 30, 1272, 686);
        QTest::newRow("1920x1080: the interface's frame") << QRect(0, 0, 1920, 1080) << QRect()
                                                            << MainWindow::initialFrame();
        QTest::newRow("kept frame at the screen's top edge: moved down")
            << QRect(0, 0, 1920, 1080) << QRect(200, 0, 800, 600) << QRect(200, 30, 800, 600);
        // Both sides are too large, so the inside takes all the room there is: 1366 - 8 = 1358 and
        // 768 - 34 = 734, starting at 4, 30.
        QTest::newRow("kept frame of a larger screen: moved and shrunk")
            << QRect(0, 0, 1366, 768) << QRect(300, 200, 1900, 1000) << QRect(4, 30, 1358, 734);
    }
    void frameWithItsTitleBarFitsTheFreeArea()
    {
        QFETCH(QRect, serbest);
        QFETCH(QRect, kayitli);
        QFETCH(QRect, beklenen);
        // QMargins takes left, top, right, bottom: the 30 is the title bar.
        const QMargins m(4, 30, 4, 4);
        const std::optional<QRect> k = kayitli.isNull() ? std::nullopt : std::optional<QRect>(kayitli);
        const QRect ic = MainWindow::acilisCercevesi(serbest, k, m);
        QCOMPARE(ic, beklenen);
        QVERIFY(serbest.contains(ic.marginsAdded(m)));
    }

    // The first window, and one whose kept frame is of a larger screen, on screens of the
    // sizes people have: once framed, the whole frame is on the screen.
    void shownWindowsFrameIsOnTheScreen_data()
    {
        QTest::addColumn<QSize>("ekran");
        QTest::addColumn<bool>("buyukEkrandan"); // a frame kept from a 1920 x 1080 screen, no kept border
        QTest::newRow("1280x720") << QSize(1280, 720) << false;
        QTest::newRow("1366x768") << QSize(1366, 768) << false;
        QTest::newRow("1920x1080") << QSize(1920, 1080) << false;
        QTest::newRow("1366x768, frame of a larger screen") << QSize(1366, 768) << true;
        QTest::newRow("800x480, below the smallest supported") << QSize(800, 480) << true;
    }
    void shownWindowsFrameIsOnTheScreen()
    {
        QFETCH(QSize, ekran);
        QFETCH(bool, buyukEkrandan);
        QevTestEnvironment sandbox;
        const QString ayarDosyasi = sandbox.root() + QStringLiteral("/ekran.json");
        {
            QFile f(ayarDosyasi);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The offscreen platform reads its screens from this file, and windowFrameMargins
            // makes it give windows a border as a window manager would. Equal dpi values and a dpr
            // of 1 keep the numbers unscaled. The surrounding block closes the file before the
            // child reads it.
            f.write(QStringLiteral(R"({"windowFrameMargins": true, "screens": [{"name": "E", "x": 0, "y": 0,
                "width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                        .arg(ekran.width())
                        .arg(ekran.height())
                        .toUtf8());
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", QStringLiteral("offscreen:configfile=") + ayarDosyasi);
        env.insert("HOME", sandbox.root());
        env.insert("XDG_DATA_HOME", sandbox.root() + "/data");
        // An empty string means that the program did not start, did not end within 60 seconds or
        // ended with an error. A good run is not empty, since the probe prints its exit code last.
        auto calistir = [&env] {
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/" RUNNER_PROBE_NAME),
                    {QStringLiteral("cerceve")});
            if (!p.waitForStarted() || !p.waitForFinished(60000) || p.exitCode() != 0)
                return QString();
            return QString::fromLocal8Bit(p.readAllStandardOutput());
        };
        QString out = calistir();
        QVERIFY2(!out.isEmpty(), "the program did not start");
        if (buyukEkrandan) {
            // The frame of the last run came from a larger screen; its border is unknown.
            QString ini;
            // The first run has written the settings file somewhere under the sandbox; searching
            // by name keeps the case free of the exact folder.
            QDirIterator it(sandbox.root(), {QStringLiteral("pencere.ini")}, QDir::Files, QDirIterator::Subdirectories);
            QVERIFY(it.hasNext());
            ini = it.next();
            {
                // QSettings writes its values at the latest when it is destroyed, so the block
                // must end before the second start.
                QSettings ayar(ini, QSettings::IniFormat);
                ayar.setValue(QStringLiteral("pencere/cerceve"), QRect(40, 40, 1880, 1000));
                ayar.setValue(QStringLiteral("pencere/kenar"), QRect(0, 0, 0, 0));
            }
            out = calistir();
        }
        // Positions may be negative when a frame sticks out of the screen, sizes may not.
        // MultilineOption lets ^ and $ match at each printed line.
        const QRegularExpression satir(QStringLiteral("^(ic|dis) (-?\\d+) (-?\\d+) (\\d+) (\\d+)$"),
                                       QRegularExpression::MultilineOption);
        QRect ic, dis;
        for (auto m = satir.globalMatch(out); m.hasNext();) {
            const auto s = m.next();
            const QRect r(s.captured(2).toInt(), s.captured(3).toInt(), s.captured(4).toInt(), s.captured(5).toInt());
            (s.captured(1) == QLatin1String("ic") ? ic : dis) = r;
        }
        // A default QRect is invalid, so a line missing from the output fails here instead of
        // passing as an empty rectangle.
        QVERIFY2(ic.isValid() && dis.isValid(), qPrintable(out));
        // If no border was given, inside and frame would be equal and the next check would say
        // nothing about the title bar.
        QVERIFY2(dis != ic, "the screen gave the window no frame");
        QVERIFY2(QRect(QPoint(0, 0), ekran).contains(dis), qPrintable(out));
        if (!buyukEkrandan && ekran.width() >= 1920)
            QCOMPARE(ic.size(), MainWindow::initialFrame().size());
    }

    void jsEvaluatorIsSealedAndBounded()
    {
        MainWindow w;
        auto &js = Platform::get<JsEvaluator>();
        QCOMPARE(js.evaluate("3+4"), QStringLiteral("7"));
        bool ok = false;
        js.evaluate("throw 1").toDouble(&ok);
        QVERIFY(!ok);
        // No host objects: nothing from the application is visible to a formula.
        QCOMPARE(js.evaluate("typeof qt"), QStringLiteral("undefined"));
        // A formula that never ends is stopped and answers an error text.
        js.evaluate("while(true){}").toDouble(&ok);
        QVERIFY(!ok);
    }

    void closingTheLastWindowEndsTheProcess()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QevTestEnvironment sandbox;
        env.insert("HOME", sandbox.root());
        env.insert("XDG_DATA_HOME", sandbox.root() + "/data");
        // The user moves the window and closes it; the next start restores that frame.
        auto calistir = [&env](const QStringList &argumanlar) {
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/" RUNNER_PROBE_NAME), argumanlar);
            // A crash is told apart by exitStatus, since the exit code alone has no meaning then.
            // Any failure gives an empty string.
            if (!p.waitForStarted() || !p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit
                || p.exitCode() != 0)
                return QString();
            return QString::fromLocal8Bit(p.readAllStandardOutput());
        };
        // With "tasi" the probe prints its frame first and only then sets 20, 30, 640 x 480. This
        // output thus holds the opening frame, and the next run shows the moved one.
        const QString out = calistir({QStringLiteral("tasi")});
        QVERIFY2(!out.isEmpty(), "the program did not end after its window closed");
        const QString ikinci = calistir({});
        QVERIFY(ikinci.contains(QStringLiteral("frame 20 30 640 480\n")));
        QStringList plugins;
        for (const QString &line : out.split('\n'))
            if (line.startsWith("plugin "))
                plugins << line.mid(7);
        QCOMPARE(plugins, kOrder);
        // Minimising did not end it; closing did.
        QVERIFY(out.contains("minimised-alive\n"));
        QVERIFY(out.contains("exited 0"));
        QVERIFY(out.indexOf("minimised-alive") < out.indexOf("exited 0"));
        // The interface's frame (1280 x 800) does not fit the offscreen screen: the window
        // opens inside the screen's free area.
        const QRect serbest = QGuiApplication::primaryScreen()->availableGeometry();
        // Read in this process, while the window was in the child: the comparison needs both to
        // have the same screen, and one narrower than 1280, or the fitting would not be exercised.
        QVERIFY(serbest.width() < 1280);
        const QRegularExpression cerceve(QStringLiteral("^frame (-?\\d+) (-?\\d+) (\\d+) (\\d+)$"),
                                         QRegularExpression::MultilineOption);
        const QRegularExpressionMatch ilk = cerceve.match(out);
        QVERIFY2(ilk.hasMatch(), qPrintable(out));
        QVERIFY(serbest.contains(QRect(ilk.captured(1).toInt(), ilk.captured(2).toInt(), ilk.captured(3).toInt(),
                                       ilk.captured(4).toInt())));
    }
};

QEV_TEST_CLASS(RunnerTest)
#include "runnertest.moc"
