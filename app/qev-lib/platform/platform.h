#pragma once
// The process-wide table of native facilities.
//
// App reaches the operating system only through the small interfaces in this folder.
// The desktop runner installs Qt implementations when it registers its plug-ins; tests
// install fakes. A facility that nobody installed answers with its desktop default
// (see each interface's `desktopDefault`), so App never crashes on a missing facility.
#include <QString>
#include <QStringList>
#include <memory>
#include <typeindex>

class Platform
{
public:
    template <class I>
    static void install(std::shared_ptr<I> impl)
    {
        put(std::type_index(typeid(I)), std::static_pointer_cast<void>(std::move(impl)));
    }

    template <class I>
    static I &get()
    {
        auto p = find(std::type_index(typeid(I)));
        if (!p) {
            auto d = I::desktopDefault();
            p = std::static_pointer_cast<void>(d);
            put(std::type_index(typeid(I)), p);
        }
        return *static_cast<I *>(p.get());
    }

    template <class I>
    static bool installed() { return find(std::type_index(typeid(I))) != nullptr; }

    // The names of the plug-ins registered so far, in registration order.
    static QStringList registeredPlugins();
    static void recordRegistration(const QString &pluginName);

    // Drops every installed facility and the registration log (tests only).
    static void reset();

private:
    static void put(std::type_index t, std::shared_ptr<void> p);
    static std::shared_ptr<void> find(std::type_index t);
};
