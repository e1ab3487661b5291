#pragma once
class PluginRegistrar;

// JavaScript evaluation in a sealed engine per expression.
class QtJsEvaluatorPlugin
{
public:
    static void registerWithRegistrar(PluginRegistrar *registrar);
};
