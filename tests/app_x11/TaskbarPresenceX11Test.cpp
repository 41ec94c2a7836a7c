// The main window's task bar entry on the X display: the window state a window not
// yet shown carries in its property, and the messages a window manager is sent for
// one that is shown.

#include "platform/X11FloatingWindowHints.h"
#include "platform/X11TaskbarPresence.h"
#include "support/X11TestDisplay.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

namespace {

bool skipWithoutX11()
{
    return QGuiApplication::platformName() != QLatin1String("xcb") || qEnvironmentVariableIsEmpty("DISPLAY");
}

// The names come back sorted, so callers can compare them without regard to the order in the
// property. A window without the property gives an empty list.
QStringList stateNames(Display* display, Window window)
{
    QStringList names;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, "_NET_WM_STATE", False);
    // The length 64 counts 32-bit units, so up to 64 atoms are read. Xlib returns format 32 data
    // as an array of longs, even where a long has 64 bits, which is why the cast to Atom below
    // fits. For a missing property the call still succeeds, with no atoms.
    if (XGetWindowProperty(display, window, property, 0, 64, False, XA_ATOM, &type, &format, &count, &remaining, &data)
            == Success
        && data) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            char* name = XGetAtomName(display, atoms[i]);
            names << QString::fromLatin1(name);
            XFree(name);
        }
        XFree(data);
    }
    names.sort();
    return names;
}

struct StateMessage {
    // The defaults match no real message: an action of -1 is neither remove (0) nor add (1).
    Window window = 0;
    long action = -1;
    QStringList states;
};

// Holding the root's redirect, as a window manager does: the messages sent to it
// about the task bar state, waited for until `count` came.
std::vector<StateMessage> stateMessages(Display* display, std::size_t count)
{
    std::vector<StateMessage> messages;
    const Atom property = XInternAtom(display, "_NET_WM_STATE", False);
    (void)QTest::qWaitFor(
        [&] {
            // Empties the queue on each turn, since several events may have arrived at once.
            // Between turns qWaitFor runs Qt's event loop.
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
                // Qt's own state requests for the window go by too.
                if (event.type != ClientMessage || event.xclient.message_type != property)
                    continue;
                // The first long is the action, and the next two are the atoms it applies to. The
                // third may be 0 when only one state is meant, so zeros are skipped.
                StateMessage message{event.xclient.window, event.xclient.data.l[0], {}};
                for (int i : {1, 2})
                    if (event.xclient.data.l[i]) {
                        char* name = XGetAtomName(display, Atom(event.xclient.data.l[i]));
                        message.states << QString::fromLatin1(name);
                        XFree(name);
                    }
                if (message.states.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")))
                    messages.push_back(message);
            }
            return messages.size() >= count;
        },
        5000);
    // After five seconds this returns whatever came, possibly fewer than asked for, so the caller
    // has to check the size before indexing.
    return messages;
}

int g_redirectError = 0;
// Replaces Xlib's default handler, which would end the process on an error. Only the code is kept,
// for the caller to test.
int recordError(Display*, XErrorEvent* error)
{
    g_redirectError = error->error_code;
    return 0;
}

}  // namespace

TEST(TaskbarPresenceX11, AWindowNotShownCarriesTheStatesInItsPropertyAndKeepsTheOthers)
{
    if (skipWithoutX11())
        GTEST_SKIP() << "no X display";
    Display* display = openX11TestDisplay();
    ASSERT_TRUE(display);
    QWindow window;
    window.resize(900, 600);
    X11TaskbarPresence presence;
    presence.setWindow(&window);

    presence.setShown(false);
    const auto id = Window(window.winId());
    // Sorted order puts PAGER before TASKBAR.
    EXPECT_EQ(qPrintable(stateNames(display, id).join(' ')), std::string("_NET_WM_STATE_SKIP_PAGER _NET_WM_STATE_SKIP_TASKBAR"));
    presence.setShown(false);
    EXPECT_EQ(stateNames(display, id).size(), 2) << "nothing twice";

    // The floating hints share the property: coming back removes only the two.
    X11FloatingWindowHints().apply(window);
    // The two skip states plus ABOVE and STICKY make four; showing the window in the task bar
    // again leaves the last two.
    EXPECT_EQ(stateNames(display, id).size(), 4);
    presence.setShown(true);
    EXPECT_EQ(qPrintable(stateNames(display, id).join(' ')), std::string("_NET_WM_STATE_ABOVE _NET_WM_STATE_STICKY"));
    XCloseDisplay(display);
}

TEST(TaskbarPresenceX11, AShownWindowAsksTheWindowManagerToAddAndRemoveBoth)
{
    if (skipWithoutX11())
        GTEST_SKIP() << "no X display";
    Display* display = openX11TestDisplay();
    ASSERT_TRUE(display);
    g_redirectError = 0;
    XErrorHandler previous = XSetErrorHandler(recordError);
    // Only one client at a time may hold the root's redirect, so this fails if a window manager
    // runs. Errors arrive asynchronously: the XSync has to come before the old handler is put
    // back, or the error would reach that one.
    XSelectInput(display, DefaultRootWindow(display), SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (g_redirectError) {
        XCloseDisplay(display);
        GTEST_SKIP() << "a window manager holds the root's redirect";
    }

    QWindow window;
    window.resize(900, 600);
    // With the redirect held, the server turns this into a map request to the test's connection,
    // where stateMessages drops it. Qt still counts the window as visible.
    window.show();
    X11TaskbarPresence presence;
    presence.setWindow(&window);
    presence.setShown(false);
    presence.setShown(true);
    const std::vector<StateMessage> messages = stateMessages(display, 2);
    ASSERT_EQ(messages.size(), 2u);
    // Unlike the names read from a property, a message's states are not sorted, so this list
    // follows the order within the message: task bar first, then pager.
    const QStringList both{"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"};
    EXPECT_EQ(messages[0].window, Window(window.winId()));
    EXPECT_EQ(messages[0].action, 1) << "add";
    EXPECT_EQ(messages[0].states, both);
    EXPECT_EQ(messages[1].action, 0) << "remove";
    EXPECT_EQ(messages[1].states, both);

    window.hide();
    XCloseDisplay(display);
}
