#pragma once
class PluginRegistrar;

// Printing and sharing of PDF documents.
class QtPrintingPlugin
{
public:
    static void registerWithRegistrar(PluginRegistrar *registrar);
};
