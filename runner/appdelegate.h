#pragma once
class QGuiApplication;

// The application delegate: it only answers that the process ends with its last window.
class AppDelegate
{
public:
    AppDelegate() = default;
    bool applicationShouldTerminateAfterLastWindowClosed(QGuiApplication *) const { return true; }
};
