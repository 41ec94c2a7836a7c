/*
 * Expands each mode's voice key draft into routes, picks the route for a pressed key and words the
 * table as one line. Each route built here carries its mode, which lets several modes share one
 * key: the lookup settles the clash by the current work mode. The order in which routes are
 * appended matters, because the lookup falls back to the earliest match and the summary prints in
 * that order.
 */
#include "voice/VoiceRoutes.h"

#include "foundation/LinuxWording.h"
#include "studio/QivletKeyRole.h"
#include "voice/VoiceKeyCodes.h"

#include <QStringList>

namespace VoiceRoutes {

std::optional<VoiceRouteAction> actionFor(VoicePreset preset, const ShortcutBinding& shortcut)
{
    switch (preset) {
    case VoicePreset::macOSNative:
    case VoicePreset::claudeCode:
    case VoicePreset::kimiCode: return VoiceRouteAction::dictation();
    case VoicePreset::typeless:
    case VoicePreset::wechat:
    case VoicePreset::doubao: return VoiceRouteAction::relay(LinuxWording::text(LinuxWording::Text::relayedKey));
    case VoicePreset::codex: return std::nullopt;
    case VoicePreset::custom:
        // The draft stores HID usages, so this compares with the HID constant and not with the key
        // event code used in the routes. F19 with any modifier yields no action.
        if (shortcut.keyCode == VoiceKeyCodes::kHidF19 && shortcut.modifiers.isEmpty())
            return VoiceRouteAction::relay(LinuxWording::text(LinuxWording::Text::relayedKey));
        return std::nullopt;
    }
    return std::nullopt;
}

QList<VoiceRoute> buildRoutes(const QivletStudioDraft& draft)
{
    const VoiceTriggerBinding bareF19{VoiceKeyCodes::kF19, {}};
    const VoiceTriggerBinding bareF18{VoiceKeyCodes::kF18, {}};
    QList<VoiceRoute> routes;
    for (QivletModeSlot slot : QivletModeSlots::allCases) {
        const QivletKeyDraft key = draft.draft(slot).key(QivletKeyRole::voice);
        // A mode without a route adds nothing, not even compatibility rows; the same holds for the
        // two checks below.
        if (!key.voicePreset || *key.voicePreset == VoicePreset::codex)
            continue;
        const std::optional<VoiceRouteAction> action = actionFor(*key.voicePreset, key.shortcut);
        if (!action)
            continue;
        const std::optional<quint16> keyCode = VoiceKeyCodes::fromHidUsage(key.shortcut.keyCode);
        if (!keyCode)
            continue;
        // For example, a relay on bare F18 in the first mode gives F18 and then F19, while
        // dictation on bare F19 there gives F19 and then F18.
        const VoiceTriggerBinding main{*keyCode, VoiceModifierSet::of(key.shortcut.modifiers)};
        routes.append({main, *action, slot, std::nullopt});
        if (action->kind == VoiceRouteAction::Kind::functionRelay && main != bareF19)
            routes.append({bareF19, *action, slot, LinuxWording::text(LinuxWording::Text::relayF19Compatibility)});
        if (slot == QivletModeSlot::mode0 && main != bareF18)
            routes.append({bareF18, *action, slot, QString::fromUtf16(kLegacyF18Label)});
    }
    return routes;
}

std::optional<VoiceRoute> matchingRoute(const QList<VoiceRoute>& routes, quint16 keyCode, VoiceModifierSet modifiers,
                                        QivletModeSlot workMode)
{
    // Remembers the earliest match while the scan goes on, since a later row may belong to the
    // current mode.
    const VoiceRoute* first = nullptr;
    for (const VoiceRoute& route : routes) {
        if (route.binding.keyCode != keyCode || route.binding.modifiers != modifiers)
            continue;
        if (route.mode == workMode)
            return route;
        if (!first)
            first = &route;
    }
    if (first)
        return *first;
    return std::nullopt;
}

QString summary(const QList<VoiceRoute>& routes)
{
    if (routes.isEmpty())
        return QString::fromUtf16(kNoRoutesSummary);
    QStringList lines;
    for (const VoiceRoute& route : routes) {
        // The last two texts go in through one arg call, so a percent sign in the action's name is
        // not taken for a placeholder.
        QString line = QStringLiteral("Mode %1 %2 ← %3")
                           .arg(QivletModeSlots::rawValue(route.mode) + 1)
                           .arg(route.action.displayName(), route.binding.displayLabel());
        if (route.compatibilityLabel)
            line += QStringLiteral(" · ") + *route.compatibilityLabel;
        lines.append(line);
    }
    return lines.join(QStringLiteral(" / "));
}

}  // namespace VoiceRoutes
