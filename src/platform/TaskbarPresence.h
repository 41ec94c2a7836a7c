#pragma once

// Whether the application's main window has an entry in the desktop's task bar and
// window switcher (what a Dock icon is elsewhere). The tray item is not concerned.
// GUI thread.
class TaskbarPresence {
public:
    virtual ~TaskbarPresence() = default;

    // Puts the main window into the task bar and the window switcher (true) or
    // takes it out of both. Activates nothing.
    virtual void setShown(bool shown) = 0;
    // Raises the main window, when shown, and gives it the focus.
    virtual void activate() = 0;
};
