/*
 * Turns key presses and releases into a shortcut binding. Modifier and lock keys go through
 * modifierChanged, which updates the held mask and may start a delayed capture; any other key
 * cancels that delay and is captured at once with the modifiers from heldFlags. Both paths turn
 * recording off last, after onCapture or onBeep has run. The mask depends on seeing each
 * modifier's release, so releaseHeldModifiers must clear it when releases can no longer arrive.
 */
#include "studio/ShortcutKeyCapture.h"

#include "keyboard/HIDUsage.h"

#include <optional>

namespace {

constexpr quint32 kCapsLockKeyCode = 66;
constexpr quint32 kNumLockKeyCode = 77;

constexpr quint8 kFirstModifierUsage = 0xE0;  // Left Ctrl; 0xE0-0xE7 are the modifier keys

// 0xE0 + n: control, shift, option, command, then the same on the right.
constexpr ShortcutModifier kModifierOfUsage[4] = {
    ShortcutModifier::control, ShortcutModifier::shift, ShortcutModifier::option, ShortcutModifier::command};

// The bit of a modifier key in the held set, or nothing for other keys.
std::optional<int> modifierKeyIndex(quint32 x11KeyCode)
{
    const auto usage = HIDUsage::hidCodeForX11KeyCode(x11KeyCode);
    if (!usage || *usage < kFirstModifierUsage)
        return std::nullopt;
    return *usage - kFirstModifierUsage;
}

bool isLockKey(quint32 x11KeyCode)
{
    return x11KeyCode == kCapsLockKeyCode || x11KeyCode == kNumLockKeyCode;
}

}  // namespace

ShortcutKeyCapture::ShortcutKeyCapture(Scheduler& scheduler) : m_pendingModifierCapture(scheduler) {}

void ShortcutKeyCapture::setRecording(bool recording)
{
    if (m_recording == recording)
        return;
    // Updated before the callback, so a listener that calls isRecording already reads the new
    // state.
    m_recording = recording;
    if (onRecordingChanged)
        onRecordingChanged(recording);
}

quint32 ShortcutKeyCapture::heldFlags() const
{
    quint32 flags = 0;
    for (int index = 0; index < 8; ++index) {
        // Left and right keys share a flag: right Option is bit 6, and 6 % 4 = 2 selects option.
        // Holding both sides still gives one modifier.
        if (m_heldModifierKeys & (1u << index))
            flags |= ShortcutModifiers::flag(kModifierOfUsage[index % 4]);
    }
    return flags;
}

void ShortcutKeyCapture::keyPressed(quint32 x11KeyCode)
{
    if (modifierKeyIndex(x11KeyCode) || isLockKey(x11KeyCode)) {
        modifierChanged(x11KeyCode, true);
        return;
    }
    // Without this, a modifier still held would be captured by itself after the delay, following
    // the combination just recorded.
    m_pendingModifierCapture.cancel();
    const auto usage = HIDUsage::hidCodeForX11KeyCode(x11KeyCode);
    if (!usage) {
        if (onBeep)
            onBeep();
    } else if (onCapture) {
        onCapture(ShortcutBinding(ShortcutModifiers::fromFlags(heldFlags()), *usage));
    }
    setRecording(false);
}

void ShortcutKeyCapture::keyReleased(quint32 x11KeyCode)
{
    if (modifierKeyIndex(x11KeyCode) || isLockKey(x11KeyCode))
        modifierChanged(x11KeyCode, false);
}

void ShortcutKeyCapture::releaseHeldModifiers()
{
    m_heldModifierKeys = 0;
    m_pendingModifierCapture.cancel();
}

void ShortcutKeyCapture::modifierChanged(quint32 x11KeyCode, bool pressed)
{
    const std::optional<int> index = modifierKeyIndex(x11KeyCode);
    // A lock key has no index, so its bit is 0: it leaves the mask unchanged but can still start
    // the delay and be captured alone.
    const quint8 bit = index ? quint8(1u << *index) : 0;
    // A held key repeating changes nothing; restarting the delay would keep it from ever running.
    if (pressed && bit && (m_heldModifierKeys & bit))
        return;

    setRecording(true);
    m_pendingModifierCapture.cancel();
    if (pressed)
        m_heldModifierKeys |= bit;
    else
        m_heldModifierKeys &= quint8(~bit);

    // Releasing the last held modifier records nothing.
    if (!pressed && m_heldModifierKeys == 0)
        return;
    m_pendingModifierCapture.startSingleShot(loneModifierDelay,
                                             [this, x11KeyCode] { captureLoneModifier(x11KeyCode); });
}

void ShortcutKeyCapture::captureLoneModifier(quint32 x11KeyCode)
{
    const auto usage = HIDUsage::hidCodeForX11KeyCode(x11KeyCode);
    if (!usage) {
        if (onBeep)
            onBeep();
    } else if (onCapture) {
        // The main key keeps its side: right Shift is recorded as 0xE5, whereas held with another
        // key it is sent as 0xE1.
        onCapture(ShortcutBinding({}, *usage));
    }
    setRecording(false);
}
