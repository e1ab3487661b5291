#pragma once
// The web engine as the tests and benchmarks run it: without a display, often as root in
// a container. Chromium ends the process when it starts as root with its sandbox on, and
// there is no GPU there. These switches belong to the test programs only, never to the
// application; call this before the QApplication is made (from a static initialiser).
#include <QCoreApplication>
#include <unistd.h>

inline bool qevWebMotorunuHazirla()
{
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QByteArray bayraklar = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!bayraklar.contains("--disable-gpu"))
        bayraklar += " --disable-gpu";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", bayraklar.trimmed());
    if (!qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "qt.webenginecontext=false");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}
