#include "studio/StudioKeyBinding.h"

#include "studio/StudioPartTable.h"

namespace {

constexpr quint8 kReturnUsage = 0x28;

}  // namespace

QivletKeyDraft StudioKeyBinding::currentKey() const
{
    const QivletKeyRole role = StudioPartTable::keyRole(m_part).value_or(QivletKeyRole::voice);
    return m_draft.draft(m_mode).key(role);
}

StudioKeyBinding::Mode StudioKeyBinding::bindingMode() const
{
    return currentKey().macro.isEmpty() ? Mode::shortcut : Mode::macro;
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
        key.macro.clear();
    } else if (key.macro.isEmpty()) {
        if (m_mode == QivletModeSlot::mode0 && key.role == QivletKeyRole::reject) {
            for (const MacroStep& step : QivletModeDraft::claudeNoMacroSteps())
                key.macro.append(MacroStep(step.action, step.param));
        } else {
            const quint8 usage = key.shortcut.keyCode ? key.shortcut.keyCode : kReturnUsage;
            key.macro = {MacroStep(MacroAction::downKey, usage), MacroStep(MacroAction::upKey, usage)};
        }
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
