// Starts the desktop program exactly as silinecek does, then plays the user: reports
// the registered plug-ins, minimises the window, then closes it.
#include "main/qevengineview.h"
#include "mainwindow.h"
#include "platform/platform.h"
#include "runnermain.h"

#include <QByteArray>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    // "tasi": the user moves and resizes the window before closing it.
    const bool tasi = argc > 1 && QByteArray(argv[1]) == "tasi";
    // "cerceve": reports the window's inside and its whole frame once the window manager
    // had the time to frame it, then closes it.
    const bool cerceve = argc > 1 && QByteArray(argv[1]) == "cerceve";
    const int rc = runnerMain(argc, argv, [tasi, cerceve](MainWindow *w) {
        if (cerceve) {
            QTimer::singleShot(2500, w, [w] {
                const QRect ic = w->geometry();
                const QRect dis = w->frameGeometry();
                std::printf("ic %d %d %d %d\n", ic.x(), ic.y(), ic.width(), ic.height());
                std::printf("dis %d %d %d %d\n", dis.x(), dis.y(), dis.width(), dis.height());
                std::fflush(stdout);
                w->close();
            });
            return;
        }
        QObject::connect(w->engineView(), &QevEngineView::appStarted, w, [w, tasi] {
            for (const QString &n : w->engineView()->pluginsAtStart())
                std::printf("plugin %s\n", qPrintable(n));
            std::printf("frame %d %d %d %d\n", w->geometry().x(), w->geometry().y(), w->geometry().width(),
                        w->geometry().height());
            if (tasi)
                w->setGeometry(20, 30, 640, 480);
            w->showMinimized();
            QTimer::singleShot(300, w, [w] {
                std::printf("minimised-alive\n");
                std::fflush(stdout);
                w->close();
            });
        });
    });
    std::printf("exited %d\n", rc);
    return rc;
}
