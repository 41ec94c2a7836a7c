#pragma once

#include "platform/HidKeyReport.h"

#include <QList>
#include <QString>

struct _XDisplay;

// The keyboard's HID side on an X display: the steps of a key press sent through the
// test extension as the key codes a HID keyboard gives, so that they go where the
// desktop sends a real keyboard's keys (a grab, else the window with the focus).
class XTestHidKeyboard {
public:
    // `display`: the display's name; empty for DISPLAY's.
    explicit XTestHidKeyboard(const QString& display);
    ~XTestHidKeyboard();
    XTestHidKeyboard(const XTestHidKeyboard&) = delete;
    XTestHidKeyboard& operator=(const XTestHidKeyboard&) = delete;

    // Empty when the display is open with the extension, else what is missing.
    QString error() const { return m_error; }
    // Sends the steps; empty on success, else why nothing was sent.
    QString play(const QList<HidKeyReport::Step>& steps);

private:
    _XDisplay* m_display = nullptr;
    QString m_error;
};
