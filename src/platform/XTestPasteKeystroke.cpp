#include "platform/XTestPasteKeystroke.h"

#include "platform/SyntheticKeyLedger.h"
#include "platform/TerminalWindowClass.h"
#include "platform/X11InputFocus.h"
#include "platform/XTestDisplay.h"

#include <QList>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// Noted first, so that the key event tap lets our own keys pass.
bool fake(Display* display, KeyCode key, bool down)
{
    SyntheticKeyLedger::shared().note(key, down);
    return XTestFakeKeyEvent(display, key, down ? True : False, CurrentTime);
}

}  // namespace

XTestPasteKeystroke::~XTestPasteKeystroke()
{
    if (m_display)
        XCloseDisplay(m_display);
}

bool XTestPasteKeystroke::post()
{
    if (!m_display)
        m_display = openXTestDisplay();
    if (!m_display)
        return false;
    const KeyCode control = XKeysymToKeycode(m_display, XK_Control_L);
    const KeyCode v = XKeysymToKeycode(m_display, XK_v);
    if (!control || !v)
        return false;
    const X11InputFocus::WindowClass focused = X11InputFocus::focusedWindowClass(m_display);
    const bool terminal = TerminalWindowClass::isTerminal(focused.instance, focused.className);
    const KeyCode shift = terminal ? XKeysymToKeycode(m_display, XK_Shift_L) : 0;
    if (terminal && !shift)
        return false;
    // Modifiers still held (say from the hotkey that asked for the paste) would
    // turn the shortcut into another one: let go of them first.
    char held[32] = {};
    XQueryKeymap(m_display, held);
    if (XModifierKeymap* modifiers = XGetModifierMapping(m_display)) {
        for (int index = 0; index < 8; ++index) {
            if (index == LockMapIndex)
                continue;
            for (int k = 0; k < modifiers->max_keypermod; ++k) {
                const KeyCode key = modifiers->modifiermap[index * modifiers->max_keypermod + k];
                if (key && (held[key / 8] & (1 << (key % 8))))
                    fake(m_display, key, false);
            }
        }
        XFreeModifiermap(modifiers);
    }
    QList<KeyCode> chord{control};
    if (terminal)
        chord.append(shift);
    chord.append(v);
    bool posted = true;
    for (const KeyCode key : chord)
        posted = posted && fake(m_display, key, true);
    for (auto key = chord.crbegin(); key != chord.crend(); ++key)
        posted = posted && fake(m_display, *key, false);
    XSync(m_display, False);
    return posted;
}
