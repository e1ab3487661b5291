#include "main/qevengineview.h"
#include "mainwindow.h"
#include "platform/deviceinfo.h"
#include "platform/jsevaluator.h"
#include "platform/platform.h"
#include "platform/standarddirectories.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QRegularExpression>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {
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
        QSignalSpy started(w.engineView(), &QevEngineView::appStarted);
        w.show();
        QVERIFY(started.wait(5000));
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
        QCOMPARE(w.geometry(), MainWindow::acilisCercevesi(serbest, std::nullopt));
        QVERIFY(serbest.contains(w.geometry()));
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
        QTest::newRow("fits in size, not in place: moved in")
            << QRect(0, 0, 1300, 860) << QRect() << QRect(20, 60, 1280, 800);
        QTest::newRow("kept frame restored") << QRect(0, 0, 1920, 1040) << QRect(300, 200, 900, 600)
                                             << QRect(300, 200, 900, 600);
        QTest::newRow("kept frame of a larger screen") << QRect(0, 0, 1024, 740) << QRect(0, 0, 1900, 1000)
                                                       << QRect(0, 0, 1024, 740);
        QTest::newRow("kept frame off the screen: moved in")
            << QRect(0, 0, 1920, 1040) << QRect(2500, 100, 800, 600) << QRect(1120, 100, 800, 600);
        QTest::newRow("free area below a top bar") << QRect(0, 32, 1280, 768) << QRect() << QRect(0, 32, 1280, 768);
    }
    void frameFitsTheFreeArea()
    {
        QFETCH(QRect, serbest);
        QFETCH(QRect, kayitli);
        QFETCH(QRect, beklenen);
        const std::optional<QRect> k = kayitli.isNull() ? std::nullopt : std::optional<QRect>(kayitli);
        QCOMPARE(MainWindow::acilisCercevesi(serbest, k), beklenen);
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
            if (!p.waitForStarted() || !p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit
                || p.exitCode() != 0)
                return QString();
            return QString::fromLocal8Bit(p.readAllStandardOutput());
        };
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
        // opens at the screen's free area.
        const QRect serbest = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(serbest.width() < 1280);
        const QRegularExpression cerceve(QStringLiteral("^frame (-?\\d+) (-?\\d+) (\\d+) (\\d+)$"),
                                         QRegularExpression::MultilineOption);
        const QRegularExpressionMatch ilk = cerceve.match(out);
        QVERIFY2(ilk.hasMatch(), qPrintable(out));
        QCOMPARE(QSize(ilk.captured(3).toInt(), ilk.captured(4).toInt()), serbest.size());
    }
};

QEV_TEST_CLASS(RunnerTest)
#include "runnertest.moc"
