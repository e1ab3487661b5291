#pragma once
// The registry through which the runner hands its native plug-ins to App: for each
// plug-in it asks for a registrar under the plug-in's name and lets the plug-in
// install its facility through it.
#include "platform.h"

class PluginRegistrar
{
public:
    explicit PluginRegistrar(QString pluginName) : m_name(std::move(pluginName)) {}
    const QString &pluginName() const { return m_name; }

    template <class I>
    void publish(std::shared_ptr<I> impl)
    {
        Platform::install<I>(std::move(impl));
    }

private:
    QString m_name;
};

class PluginRegistry
{
public:
    virtual ~PluginRegistry() = default;
    // Answers the registrar for one plug-in; the registry records the name in order.
    virtual PluginRegistrar *registrarForPlugin(const QString &pluginName) = 0;
};
