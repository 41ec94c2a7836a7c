#pragma once

#include "support/X11TestDisplay.h"

#include <QList>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

// A window of its own connection that has the input focus (with the WM_CLASS
// given, if any), and the key presses and releases that reach it, read with the
// key map as it stood at each event. Without an X display the test fails with
// "no X display" and the window sees no keys.
class X11FocusedWindow {
public:
    struct Key {
        bool press;
        int keycode;
        KeySym keysym;
    };

    explicit X11FocusedWindow(const char* wmClass = nullptr) : m_display(openX11TestDisplay())
    {
        if (!m_display)
            return;
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 80, 80, 0, 0, 0);
        if (wmClass) {
            XClassHint hint{const_cast<char*>(wmClass), const_cast<char*>(wmClass)};
            XSetClassHint(m_display, m_window, &hint);
        }
        XSelectInput(m_display, m_window, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
        XMapWindow(m_display, m_window);
        XEvent event;
        do {
            XWindowEvent(m_display, m_window, StructureNotifyMask, &event);
        } while (event.type != MapNotify);
        XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
        XSync(m_display, False);
    }
    ~X11FocusedWindow()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    X11FocusedWindow(const X11FocusedWindow&) = delete;
    X11FocusedWindow& operator=(const X11FocusedWindow&) = delete;

    // The keys pressed and released in the window until `done` holds for them;
    // `eachTurn` runs before every look (to move a manual scheduler along).
    template <typename Done>
    QList<Key> keysUntil(Done done, const std::function<void()>& eachTurn = {})
    {
        QList<Key> keys;
        if (!m_display)
            return keys;
        const bool seen = QTest::qWaitFor(
            [&] {
                if (eachTurn)
                    eachTurn();
                while (XPending(m_display)) {
                    XEvent event;
                    XNextEvent(m_display, &event);
                    if (event.type == MappingNotify)
                        XRefreshKeyboardMapping(&event.xmapping);
                    else if (event.type == KeyPress || event.type == KeyRelease)
                        keys.append({event.type == KeyPress, int(event.xkey.keycode), XLookupKeysym(&event.xkey, 0)});
                }
                return done(keys);
            },
            10000);
        EXPECT_TRUE(seen) << "the window never got the keys it waited for";
        return keys;
    }

    // The key codes pressed in the window, up to and with `last`.
    QList<int> pressesUntil(int last)
    {
        QList<int> presses;
        for (const Key& key : keysUntil([last](const QList<Key>& keys) {
                 return std::any_of(keys.begin(), keys.end(),
                                    [last](const Key& key) { return key.press && key.keycode == last; });
             })) {
            if (key.press)
                presses.append(key.keycode);
        }
        return presses;
    }

private:
    Display* m_display;
    Window m_window = 0;
};
