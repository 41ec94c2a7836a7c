#pragma once

#include <QString>

// Terminals paste otherwise than other windows (Control-V reaches the program
// running in them): with Shift-Insert from the primary selection, or Control-Shift-V
// from the clipboard. They are told by their window's WM_CLASS.
struct TerminalWindowClass {
    static bool isTerminal(const QString& instance, const QString& className);
};
