/*
 * Types a paste shortcut as synthetic key events. post() picks keysyms for the shortcut, looks up
 * their key codes, releases modifiers that are down, then presses the chord in order and releases
 * it in reverse. Its key events go through fake(), and the display opened by the first call serves
 * the later ones until the destructor closes it.
 */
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

bool XTestPasteKeystroke::post(Shortcut shortcut)
{
    if (!m_display)
        m_display = openXTestDisplay();
    if (!m_display)
        return false;
    QList<KeySym> keysyms;
    if (shortcut == Shortcut::shiftInsert) {
        keysyms = {XK_Shift_L, XK_Insert};
    } else {
        // The focused window is looked up only here, since Shift+Insert is the same chord in every
        // window.
        const X11InputFocus::WindowClass focused = X11InputFocus::focusedWindowClass(m_display);
        const bool terminal = shortcut == Shortcut::clipboardPaste
                              && TerminalWindowClass::isTerminal(focused.instance, focused.className);
        keysyms = terminal ? QList<KeySym>{XK_Control_L, XK_Shift_L, XK_v} : QList<KeySym>{XK_Control_L, XK_v};
    }
    QList<KeyCode> chord;
    for (const KeySym keysym : keysyms) {
        const KeyCode key = XKeysymToKeycode(m_display, keysym);
        // Codes are all resolved before the first event, so a keysym without a key on the current
        // layout ends the call with nothing sent.
        if (!key)
            return false;
        chord.append(key);
    }
    // Modifiers still held (say from the hotkey that asked for the paste) would
    // turn the shortcut into another one: let go of them first.
    char held[32] = {};
    XQueryKeymap(m_display, held);
    if (XModifierKeymap* modifiers = XGetModifierMapping(m_display)) {
        for (int index = 0; index < 8; ++index) {
            // The Lock row is passed over, so a held Caps Lock key gets no release.
            if (index == LockMapIndex)
                continue;
            for (int k = 0; k < modifiers->max_keypermod; ++k) {
                const KeyCode key = modifiers->modifiermap[index * modifiers->max_keypermod + k];
                // The key map has one bit per key code: code 50 is bit 2 of byte 6. A zero entry
                // is an unused slot in the modifier table.
                if (key && (held[key / 8] & (1 << (key % 8))))
                    fake(m_display, key, false);
            }
        }
        XFreeModifiermap(modifiers);
    }
    bool posted = true;
    for (const KeyCode key : chord)
        posted = posted && fake(m_display, key, true);
    for (auto key = chord.crbegin(); key != chord.crend(); ++key)
        posted = posted && fake(m_display, *key, false);
    // Flushes the buffered events and waits until the server has processed them; False keeps the
    // events queued on this connection.
    XSync(m_display, False);
    return posted;
}
