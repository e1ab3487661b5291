#pragma once
class PluginRegistry;

// Registers the runner's plug-ins with App, in their fixed order.
void RegisterGeneratedPlugins(PluginRegistry *registry);
