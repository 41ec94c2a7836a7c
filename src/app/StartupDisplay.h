#pragma once

#include <QString>

#include <functional>

// Whether the application has a display to show on, asked before the toolkit's
// platform starts, which would stop with lines of its own: a platform the user chose
// by hand, an X display that opens, or a Wayland one. Without one, the one sentence
// the program says instead, with the command that runs it on a virtual display.
namespace StartupDisplay {

struct Environment {
    QString platform;        // QT_QPA_PLATFORM
    QString x11Display;      // DISPLAY
    QString waylandDisplay;  // WAYLAND_DISPLAY
};

// Empty when there is a display; `opens` tells whether an X display of that name
// opens, `command` is how the user started the program.
QString missingDisplaySentence(const Environment& environment, const std::function<bool(const QString&)>& opens,
                               const QString& command);
// On the process's environment and the X server.
QString missingDisplaySentence(const QString& command);

}  // namespace StartupDisplay
