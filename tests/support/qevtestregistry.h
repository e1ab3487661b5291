#pragma once
// Registers Qt Test classes of one area executable; the shared main runs them.
#include <QObject>
// QCOMPARE of two Json values weighs Qt Test's qfloat16 overload too: nlohmann's conversion
// checks need the type complete, which <QTest> alone does not make it.
#include <QtCore/qfloat16.h>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <memory>
#include <vector>

struct QevTestEntry
{
    const char *name;
    std::function<std::unique_ptr<QObject>()> make;
};

// Values the test tables of many areas carry.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::optional<QString>)

class QevTestRegistry
{
public:
    static bool add(const char *name, std::function<std::unique_ptr<QObject>()> make);
    static std::vector<QevTestEntry> &entries();
};

// At file scope, after the class: QEV_TEST_CLASS(MyTest)
// (at the start of a line: the build reads these lines to name the CTest cases).
#define QEV_TEST_CLASS(Cls) \
    static const bool qevTestRegistered_##Cls = QevTestRegistry::add(#Cls, [] { return std::unique_ptr<QObject>(new Cls); });
