#pragma once
#include <functional>

class MainWindow;

// Runs the application: creates the delegate and the main window and runs the event
// loop until the last window closes. `afterShow`, when given, is called once the window
// is shown (the runner's own test uses it to drive the window).
int runnerMain(int argc, char **argv, const std::function<void(MainWindow *)> &afterShow = {});
