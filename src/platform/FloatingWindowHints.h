#pragma once

class QWindow;

// Asks the window manager to keep a floating panel above other windows, on every
// workspace, and out of the task bar and the pager. Called before each showing.
class FloatingWindowHints {
public:
    virtual ~FloatingWindowHints() = default;
    virtual void apply(QWindow& window) = 0;

    // The X11 hints; does nothing on other platforms.
    static FloatingWindowHints& standard();
};
