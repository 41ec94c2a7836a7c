#pragma once

#include <QString>

// Terminals paste with Control-Shift-V: Control-V reaches the program running in
// them. They are told by their window's WM_CLASS.
struct TerminalWindowClass {
    static bool isTerminal(const QString& instance, const QString& className);
};
