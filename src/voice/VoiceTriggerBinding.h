#pragma once

#include "voice/VoiceKeyCodes.h"
#include "voice/VoiceModifierSet.h"

#include <QString>
#include <QtGlobal>

// The key that fires a voice route: a virtual key code with exactly these modifiers.
struct VoiceTriggerBinding {
    quint16 keyCode = 0;
    VoiceModifierSet modifiers;

    // The modifiers, then the key name: "F19", "Ctrl+Shift+F19".
    QString displayLabel() const
    {
        return ShortcutModifiers::label(modifiers.inDisplayOrder(), VoiceKeyCodes::keyName(keyCode));
    }

    friend bool operator==(const VoiceTriggerBinding&, const VoiceTriggerBinding&) = default;
};
