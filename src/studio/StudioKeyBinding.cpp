/*
 * Edits the key behind one part of one mode without touching the draft it holds. Each with...
 * function copies currentKey(), changes the copy and passes it to withKey(), which returns a whole
 * new draft, or nothing when the part has no key. Whether a key is a shortcut or a macro is not
 * stored: it follows from the macro being empty or not.
 */
#include "studio/StudioKeyBinding.h"

#include "keyboard/HIDUsage.h"
#include "studio/StudioPartTable.h"
#include "studio/UserPerceivedCharacters.h"

QivletKeyDraft StudioKeyBinding::currentKey() const
{
    // The voice key stands in for a part without a key so that reading still works. It is never
    // written back from there, because withKey() refuses such a part.
    const QivletKeyRole role = StudioPartTable::keyRole(m_part).value_or(QivletKeyRole::voice);
    return m_draft.draft(m_mode).key(role);
}

StudioKeyBinding::Mode StudioKeyBinding::bindingMode() const
{
    return currentKey().macro.isEmpty() ? Mode::shortcut : Mode::macro;
}

bool StudioKeyBinding::isBindingModeLocked(const QivletKeyDraft& key)
{
    // Other roles are never locked, whatever their voicePreset holds.
    return key.role == QivletKeyRole::voice && VoicePresets::effective(key.voicePreset) != VoicePreset::custom;
}

QString StudioKeyBinding::defaultDescription(QivletKeyRole role)
{
    switch (role) {
    case QivletKeyRole::voice: return QStringLiteral("Record");
    case QivletKeyRole::approve: return QStringLiteral("Accept");
    case QivletKeyRole::reject: return QStringLiteral("Reject");
    case QivletKeyRole::submit: return QStringLiteral("Backspace");
    }
    return {};
}

std::optional<QivletStudioDraft> StudioKeyBinding::withKey(const QivletKeyDraft& key) const
{
    if (!StudioPartTable::keyRole(m_part))
        return std::nullopt;
    QivletModeDraft mode = m_draft.draft(m_mode);
    mode.updateKey(key);
    QivletStudioDraft draft = m_draft;
    draft.updateMode(mode);
    return draft;
}

std::optional<QivletStudioDraft> StudioKeyBinding::withBindingMode(Mode mode) const
{
    QivletKeyDraft key = currentKey();
    if (mode == Mode::shortcut) {
        // The shortcut is left in place, so it is what the key has again once the macro is gone.
        key.macro.clear();
    } else if (key.macro.isEmpty()) {
        // An empty macro would read as shortcut mode, so a new one starts with a press and release
        // of the shortcut's key, or of Enter when the key code is 0. Modifiers are not carried
        // over: Ctrl+C starts as C down, C up. An existing macro is kept.
        const quint8 usage = key.shortcut.keyCode ? key.shortcut.keyCode : HIDUsage::enter;
        key.macro = {MacroStep(MacroAction::downKey, usage), MacroStep(MacroAction::upKey, usage)};
    }
    return withKey(key);
}

std::optional<QivletStudioDraft> StudioKeyBinding::withShortcut(const ShortcutBinding& shortcut) const
{
    QivletKeyDraft key = currentKey();
    key.shortcut = shortcut;
    return withKey(key);
}

std::optional<QivletStudioDraft> StudioKeyBinding::withMacro(const QList<MacroStep>& macro) const
{
    QivletKeyDraft key = currentKey();
    key.macro = macro;
    return withKey(key);
}

std::optional<QivletStudioDraft> StudioKeyBinding::withDescription(const QString& description) const
{
    QivletKeyDraft key = currentKey();
    key.description = UserPerceivedCharacters::prefix(description, kMaxDescriptionCharacters);
    return withKey(key);
}

std::optional<QivletStudioDraft> StudioKeyBinding::withVoicePreset(VoicePreset preset) const
{
    QivletKeyDraft key = currentKey();
    key.voicePreset = preset;
    // A preset with a trigger key replaces the whole shortcut, modifiers included; one without
    // leaves it as it was.
    if (const auto trigger = VoicePresets::triggerKeyCode(preset))
        key.shortcut = ShortcutBinding({}, *trigger);
    // Only an empty description is filled in, so the user's own text survives a change of preset.
    if (key.description.isEmpty())
        key.description = defaultDescription(key.role);
    return withKey(key);
}
