#include "platform/XTestPasteKeystroke.h"

#include "platform/SyntheticKeyLedger.h"
#include "platform/XTestDisplay.h"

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
    const bool posted = fake(m_display, control, true) && fake(m_display, v, true) && fake(m_display, v, false)
                        && fake(m_display, control, false);
    XSync(m_display, False);
    return posted;
}
