#include "runnermain.h"

#include "appdelegate.h"
#include "mainwindow.h"
#include "classes/bellekayari.h"

#include <QApplication>

int runnerMain(int argc, char **argv, const std::function<void(MainWindow *)> &afterShow)
{
    // Freed memory stays with the program for the next pass (before any thread starts).
    BellekAyari::uygula();
    // The web view's engine draws through contexts shared with the window's.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("silinecek"));
    QApplication::setOrganizationName(QStringLiteral("Lumar"));
    QApplication::setApplicationDisplayName(QStringLiteral("Lumar"));

    AppDelegate delegate;
    app.setQuitOnLastWindowClosed(delegate.applicationShouldTerminateAfterLastWindowClosed(&app));

    MainWindow window;
    window.show();
    if (afterShow)
        afterShow(&window);
    return app.exec();
}
