/*
 * Decides from three environment values whether a display can be used, and otherwise gives the
 * reason inside one sentence. The overload with only a command reads the process's environment and
 * passes the real X probe, so the decision itself runs on any values.
 */
#include "app/StartupDisplay.h"

#include "platform/X11DisplayProbe.h"

namespace StartupDisplay {

QString missingDisplaySentence(const Environment& environment, const std::function<bool(const QString&)>& opens,
                               const QString& command)
{
    QString why;
    if (!environment.platform.isEmpty() && environment.platform != QLatin1String("xcb"))
        return {};
    // A DISPLAY that is set decides alone: if it does not open, the sentence is returned even with
    // WAYLAND_DISPLAY set.
    if (!environment.x11Display.isEmpty()) {
        if (opens(environment.x11Display))
            return {};
        why = QStringLiteral("the X display %1 does not answer").arg(environment.x11Display);
    } else if (environment.platform == QLatin1String("xcb")) {
        why = QStringLiteral("QT_QPA_PLATFORM is xcb but DISPLAY is not set");
    } else if (!environment.waylandDisplay.isEmpty()) {
        return {};
    } else {
        why = QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set");
    }
    // Both arguments go in with one arg() call, so a "%2" inside the reason is not itself
    // replaced.
    return QStringLiteral("QivletConfig: no display to show on (%1); start it in a desktop session, or without one "
                          "on a virtual display: xvfb-run -a %2")
        .arg(why, command);
}

QString missingDisplaySentence(const QString& command)
{
    const Environment environment{qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("DISPLAY"),
                                  qEnvironmentVariable("WAYLAND_DISPLAY")};
    return missingDisplaySentence(environment, x11DisplayOpens, command);
}

}  // namespace StartupDisplay
