/*
 * Opens a display connection, checks it for the test extension and replays key steps as fake key
 * events. A failed setup leaves its reason in m_error and no connection, and play() returns that
 * text without touching the display.
 */
#include "XTestHidKeyboard.h"

#include <QThread>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <utility>

XTestHidKeyboard::XTestHidKeyboard(const QString& display)
{
    const QByteArray name = display.toLocal8Bit();
    // A null name makes Xlib use the DISPLAY variable.
    m_display = XOpenDisplay(display.isEmpty() ? nullptr : name.constData());
    if (!m_display) {
        m_error = QStringLiteral("cannot open the X display %1").arg(display.isEmpty() ? qEnvironmentVariable("DISPLAY") : display);
        return;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
        m_error = QStringLiteral("the X display has no test extension");
        // The pointer is cleared as the display is closed, so the destructor doesn't close it a
        // second time.
        XCloseDisplay(std::exchange(m_display, nullptr));
    }
}

XTestHidKeyboard::~XTestHidKeyboard()
{
    if (m_display)
        XCloseDisplay(m_display);
}

QString XTestHidKeyboard::play(const QList<HidKeyReport::Step>& steps)
{
    using Kind = HidKeyReport::Step::Kind;
    if (!m_error.isEmpty())
        return m_error;
    int low = 0, high = 0;
    XDisplayKeycodes(m_display, &low, &high);
    // Every key first, so that nothing is half sent.
    for (const HidKeyReport::Step& step : steps) {
        if (step.kind == Kind::pause)
            continue;
        // This pass makes the second one able to dereference xKeycode() without a test.
        const auto keycode = HidKeyReport::xKeycode(step.usage);
        if (!keycode || *keycode < low || *keycode > high)
            return QStringLiteral("the X display has no key for HID usage %1").arg(int(step.usage), 2, 16, QLatin1Char('0'));
    }
    for (const HidKeyReport::Step& step : steps) {
        if (step.kind == Kind::pause) {
            // Xlib buffers its requests. Without the flush, the events before the pause would go
            // out late and the pause would be lost.
            XFlush(m_display);
            QThread::msleep(ulong(step.milliseconds));
            continue;
        }
        // Any step that is neither a pause nor a press is sent as a release.
        XTestFakeKeyEvent(m_display, *HidKeyReport::xKeycode(step.usage), step.kind == Kind::down, CurrentTime);
    }
    // Waits until the server has processed the events, since the caller may close the connection
    // right after.
    XSync(m_display, False);
    return {};
}
