// The main of every area's test executable: runs each registered class, or only the
// one named with "--only <Class>"; the other arguments go to Qt Test.
#include "qevtestregistry.h"

#include <QApplication>
#include <QTest>
#include <cstring>

// Returns true just so a static bool can be initialised with it, which registers the class before
// main. The name pointer is stored as is and must stay valid; the macro passes a literal.
bool QevTestRegistry::add(const char *name, std::function<std::unique_ptr<QObject>()> make)
{
    entries().push_back({name, std::move(make)});
    return true;
}

std::vector<QevTestEntry> &QevTestRegistry::entries()
{
    static std::vector<QevTestEntry> e;
    return e;
}

int main(int argc, char **argv)
{
    // Has to precede QApplication, which picks its platform plugin on construction. A value
    // already set wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lumar-test"));

    QString only;
    QStringList args;
    args << QString::fromLocal8Bit(argv[0]);
    for (int i = 1; i < argc; ++i) {
        // With "--only A -v2", only is A and Qt Test gets the program name and -v2.
        if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            only = QString::fromLocal8Bit(argv[++i]);
        else
            args << QString::fromLocal8Bit(argv[i]);
    }
    int failures = 0;
    bool ran = false;
    for (auto &e : QevTestRegistry::entries()) {
        if (!only.isEmpty() && only != QLatin1String(e.name))
            continue;
        ran = true;
        auto obj = e.make();
        failures += QTest::qExec(obj.get(), args);
    }
    if (!ran) {
        qWarning("no test class named %s", qPrintable(only));
        return 2;
    }
    // Exit statuses may keep just eight bits, where 256 failures would read as 0.
    return failures == 0 ? 0 : 1;
}
