#pragma once

#include "foundation/Scheduler.h"
#include "studio/ShortcutBinding.h"

#include <QtGlobal>

#include <chrono>
#include <functional>

// Records a shortcut from the key events of the key field. Presses and releases
// come in by X11 key code; a key press records the held modifiers with the key's
// usage, a modifier key held alone for loneModifierDelay records itself as the
// main key. The held modifiers come from the modifier keys' own presses and
// releases; Caps Lock and Num Lock never count as held.
class ShortcutKeyCapture {
public:
    static constexpr std::chrono::milliseconds loneModifierDelay{180};

    explicit ShortcutKeyCapture(Scheduler& scheduler = Scheduler::standard());

    // The binding to store; not called when the key has no usage.
    std::function<void(const ShortcutBinding&)> onCapture;
    // A key without a usage: the binding stays as it was.
    std::function<void()> onBeep;
    std::function<void(bool recording)> onRecordingChanged;

    bool isRecording() const { return m_recording; }
    // A press on the field turns recording on, a choice from the key list off.
    void setRecording(bool recording);

    void keyPressed(quint32 x11KeyCode);
    void keyReleased(quint32 x11KeyCode);
    // The field lost the keyboard: releases go elsewhere, so nothing counts as held.
    void releaseHeldModifiers();

    // The modifier flags of the keys held now.
    quint32 heldFlags() const;

private:
    void modifierChanged(quint32 x11KeyCode, bool pressed);
    void captureLoneModifier(quint32 x11KeyCode);

    ScopedTimer m_pendingModifierCapture;
    quint8 m_heldModifierKeys = 0;  // bit n: usage 0xE0 + n is down
    bool m_recording = false;
};
