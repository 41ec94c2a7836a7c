#pragma once

#include <functional>

// What the application delegate needs of the plug-in runtime: start it at launch,
// stop it before the application quits, and kill what is left when a stop takes
// too long.
class PluginRuntimeControl {
public:
    virtual ~PluginRuntimeControl() = default;
    // `loaded` receives the number of plug-ins loaded, on the GUI thread.
    virtual void start(std::function<void(int loaded)> loaded) = 0;
    // `stopped` runs on the GUI thread once every plug-in was shut down; at once
    // when the runtime never started.
    virtual void stop(std::function<void()> stopped) = 0;
    virtual void killRemaining() = 0;
};
