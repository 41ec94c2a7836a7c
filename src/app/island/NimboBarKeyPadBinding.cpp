/*
 * Turns a mode's key drafts into captions and symbols and lays them over the pad's command keys.
 * The current mode picks which draft of the stored record is read. The resulting list has one
 * entry per role and is indexed by the slot's role in bind, so the two orders must stay the same.
 */
#include "app/island/NimboBarKeyPadBinding.h"

#include "keyboard/HIDUsage.h"
#include "studio/KeyboardCanvasCaptions.h"
#include "studio/QivletStudioStore.h"
#include "studio/StudioSyncRecord.h"

namespace NimboBarKeyPadBinding {

namespace {

const QString kReturnSymbol = QStringLiteral("return");
const QString kBackspaceSymbol = QStringLiteral("delete.left");

QString symbol(const QivletKeyDraft& key)
{
    // Only a bare Enter or Backspace gets its own symbol; with a modifier, as in Shift+Enter, or
    // with a macro the key falls to the general one.
    if (!key.sendsMacro() && key.shortcut.modifiers.isEmpty()) {
        if (key.shortcut.keyCode == HIDUsage::enter)
            return kReturnSymbol;
        if (key.shortcut.keyCode == HIDUsage::backspace)
            return kBackspaceSymbol;
    }
    return QStringLiteral("keyboard");
}

}  // namespace

NimboBarBoundKeyList boundKeys(const QivletModeDraft& mode)
{
    NimboBarBoundKeyList keys;
    for (QivletKeyRole role : QivletKeyRoles::allCases) {
        const QivletKeyDraft key = mode.key(role);
        keys.append({KeyboardCanvasCaptions::key(key), symbol(key)});
    }
    return keys;
}

NimboBarBoundKeyList storedBoundKeys(UserDefaults& defaults, QivletModeSlot mode)
{
    const std::optional<StudioSyncRecord> record = QivletStudioStore(defaults).loadSyncRecord();
    return boundKeys((record ? record->draft : StudioSyncRecord::asShipped().draft).draft(mode));
}

QivletModeSlot currentMode(bool connected, int linkWorkMode, std::optional<int> daemonWorkMode)
{
    // While disconnected, a link value of 2 and a daemon value of 1 give 1; without a daemon value
    // the result is 2. A number that maps to no mode becomes mode0.
    const int raw = connected ? linkWorkMode : daemonWorkMode.value_or(linkWorkMode);
    return QivletModeSlots::fromRaw(raw).value_or(QivletModeSlot::mode0);
}

void bind(NimboBarCommandKey& key, const NimboBarKeyPadSlot& slot, const NimboBarBoundKeyList& bound)
{
    const auto index = qsizetype(slot.role);  // role order, as the keys are
    if (index >= bound.size())
        return;
    const NimboBarBoundKey& bindings = bound.at(index);
    // Compared by text, so a cap the user named exactly like the default takes the bound title
    // too.
    if (slot.title == NimboBarKeyPadRoles::title(slot.role))
        key.title = bindings.title;
    // The voice key's microphone says what it does, whatever key it sends.
    if (slot.role != NimboBarKeyPadRole::voice
        && (slot.systemImage == kReturnSymbol || slot.systemImage == kBackspaceSymbol))
        key.systemName = bindings.systemImage;
}

}  // namespace NimboBarKeyPadBinding
