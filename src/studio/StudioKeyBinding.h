#pragma once

#include "studio/QivletKeyDraft.h"
#include "studio/QivletModeSlot.h"
#include "studio/QivletStudioDraft.h"
#include "studio/QivletStudioPart.h"

#include <optional>

// The key inspector's view of the selected key: which key it edits, whether it
// binds a shortcut or a macro, and the configuration after an edit of either.
// The edits apply only while a key part is selected; for any other part they
// give nothing.
class StudioKeyBinding {
public:
    enum class Mode { shortcut, macro };

    static constexpr qsizetype kMaxDescriptionCharacters = 20;

    // "Record", "Accept", "Reject", "Backspace".
    static QString defaultDescription(QivletKeyRole role);

    StudioKeyBinding(const QivletStudioDraft& draft, QivletModeSlot mode, QivletStudioPart part)
        : m_draft(draft), m_mode(mode), m_part(part) {}

    // The selected mode's key of the part's role; the voice key for a part that is no key.
    QivletKeyDraft currentKey() const;
    // Macro exactly while the key's macro has a step.
    Mode bindingMode() const;
    // The shortcut / macro choice is fixed while a voice key follows a preset that is
    // not custom (custom being also what codex and no preset show as).
    bool isBindingModeLocked() const { return isBindingModeLocked(currentKey()); }
    static bool isBindingModeLocked(const QivletKeyDraft& key);

    // Shortcut empties the macro. Macro keeps a macro that has steps and gives an
    // empty one default steps: the first mode's reject key a fresh copy of the
    // built-in steps, every other key a press and release of its shortcut's key
    // (Return when it has none).
    std::optional<QivletStudioDraft> withBindingMode(Mode mode) const;
    std::optional<QivletStudioDraft> withShortcut(const ShortcutBinding& shortcut) const;
    // The key with these steps; an empty list binds the key to its shortcut again.
    std::optional<QivletStudioDraft> withMacro(const QList<MacroStep>& macro) const;
    // Keeps the first 20 user-perceived characters as typed; what the keyboard cannot
    // show is left for the write to drop.
    std::optional<QivletStudioDraft> withDescription(const QString& description) const;
    // Stores the preset, binds the key to the preset's trigger key without modifiers
    // (custom keeps the shortcut) and gives an empty description the role's default.
    // The macro stays.
    std::optional<QivletStudioDraft> withVoicePreset(VoicePreset preset) const;

private:
    std::optional<QivletStudioDraft> withKey(const QivletKeyDraft& key) const;

    const QivletStudioDraft& m_draft;
    QivletModeSlot m_mode;
    QivletStudioPart m_part;
};
