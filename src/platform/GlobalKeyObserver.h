#pragma once

#include "platform/GlobalKeyEvent.h"

#include <functional>

// Watches key-downs on the whole desktop, the application's own windows included,
// without taking them from anyone. Start and stop it on the GUI thread; the
// handler is called there, once per key-down (key repeats included).
class GlobalKeyObserver {
public:
    using Handler = std::function<void(const GlobalKeyEvent&)>;

    virtual ~GlobalKeyObserver() = default;

    // False when the platform declines (no X display, no record extension); the
    // observer then stays stopped. Starting a running observer replaces its handler.
    virtual bool start(Handler handler) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;

    // The desktop's observer: key recording on the X display, or one that always
    // declines where there is none.
    static GlobalKeyObserver& system();
};
