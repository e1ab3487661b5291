/*
 * Keeps one process-wide map from an interface's type to its implementation; the header's
 * templates reach it only through `put` and `find`, and no lock guards it.
 */
#include "platform.h"

#include <unordered_map>

namespace {
struct Table
{
    std::unordered_map<std::type_index, std::shared_ptr<void>> facilities;
    QStringList registrations;
};
Table &table()
{
    static Table t;
    return t;
}
} // namespace

QStringList Platform::registeredPlugins() { return table().registrations; }

void Platform::recordRegistration(const QString &pluginName) { table().registrations << pluginName; }

void Platform::reset()
{
    table().facilities.clear();
    table().registrations.clear();
}

// A second `put` for a type replaces the implementation held before.
void Platform::put(std::type_index t, std::shared_ptr<void> p) { table().facilities[t] = std::move(p); }

std::shared_ptr<void> Platform::find(std::type_index t)
{
    auto it = table().facilities.find(t);
    return it == table().facilities.end() ? nullptr : it->second;
}
