#include "main/qevengineview.h"
#include "mainwindow.h"
#include "platform/deviceinfo.h"
#include "platform/jsevaluator.h"
#include "platform/platform.h"
#include "platform/standarddirectories.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"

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
        MainWindow w;
        QCOMPARE(w.geometry().size(), MainWindow::initialFrame().size());
        QVERIFY(w.engineView()->sizeHint() != MainWindow::initialFrame().size());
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
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QevTestEnvironment sandbox;
        env.insert("HOME", sandbox.root());
        env.insert("XDG_DATA_HOME", sandbox.root() + "/data");
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/" RUNNER_PROBE_NAME), {});
        QVERIFY(p.waitForStarted());
        QVERIFY2(p.waitForFinished(60000), "the program did not end after its window closed");
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QStringList plugins;
        for (const QString &line : out.split('\n'))
            if (line.startsWith("plugin "))
                plugins << line.mid(7);
        QCOMPARE(plugins, kOrder);
        // Minimising did not end it; closing did.
        QVERIFY(out.contains("minimised-alive\n"));
        QVERIFY(out.contains("exited 0"));
        QVERIFY(out.indexOf("minimised-alive") < out.indexOf("exited 0"));
        const QRect f = MainWindow::initialFrame();
        QVERIFY(out.contains(QString("frame %1 %2 %3 %4").arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height())));
    }
};

QEV_TEST_CLASS(RunnerTest)
#include "runnertest.moc"
