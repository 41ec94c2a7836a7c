#pragma once

#include "platform/FloatingWindowHints.h"

// _NET_WM_STATE above, sticky, skip-taskbar and skip-pager: written into the
// property of a window that is not mapped (Qt merges it when it maps the window),
// sent as client messages to the root window for one that is.
class X11FloatingWindowHints final : public FloatingWindowHints {
public:
    void apply(QWindow& window) override;
};
