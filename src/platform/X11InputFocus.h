#pragma once

#include "platform/FocusedWindow.h"

#include <QString>

struct _XDisplay;

// The X input focus, read on a connection of its own that is opened on first use
// and kept.
class X11InputFocus final : public FocusedWindow {
public:
    X11InputFocus() = default;
    ~X11InputFocus() override;
    X11InputFocus(const X11InputFocus&) = delete;
    X11InputFocus& operator=(const X11InputFocus&) = delete;

    quint64 current() override;
    // By its WM_CLASS (TerminalWindowClass).
    bool isTerminal() override;

    // The WM_CLASS instance and class names of the focus window on `display`, or of
    // its nearest ancestor that has them (a toolkit may focus a child window).
    struct WindowClass {
        QString instance;
        QString className;
    };
    static WindowClass focusedWindowClass(_XDisplay* display);

private:
    _XDisplay* m_display = nullptr;
};
