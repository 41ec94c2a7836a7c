/*
 * Answers both access questions by querying the X server for an extension, each time on a fresh
 * connection that withDisplay closes after the check; no display counts as no.
 */
#include "platform/X11InputAccess.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

template <typename Check>
bool withDisplay(Check check)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const bool answer = check(display);
    XCloseDisplay(display);
    return answer;
}

}  // namespace

bool X11InputAccess::preflightListenEventAccess()
{
    return withDisplay([](Display* display) {
        // XkbQueryExtension also reads major and minor, so they must start at the version compiled
        // against.
        int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
        return XkbQueryExtension(display, &opcode, &event, &error, &major, &minor) == True;
    });
}

bool X11InputAccess::preflightPostEventAccess()
{
    return withDisplay([](Display* display) {
        int event = 0, error = 0, major = 0, minor = 0;
        return XTestQueryExtension(display, &event, &error, &major, &minor) == True;
    });
}
