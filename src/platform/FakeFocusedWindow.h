#pragma once

#include "platform/FocusedWindow.h"

// Stand-in for tests: the focus is wherever the test puts it.
class FakeFocusedWindow final : public FocusedWindow {
public:
    quint64 current() override { return window; }
    bool isTerminal() override { return terminal; }

    quint64 window = 0x400001;
    bool terminal = false;
};
