#pragma once

#include <QtGlobal>

// The window that has the keyboard focus of the desktop. GUI thread.
class FocusedWindow {
public:
    virtual ~FocusedWindow() = default;

    // Its identifier; 0 when no window has the focus or there is no display.
    virtual quint64 current() = 0;
    // It is a terminal's (which pastes with Shift-Insert: Control-V goes to its program).
    virtual bool isTerminal() = 0;

    // The X display's.
    static FocusedWindow& system();
};
