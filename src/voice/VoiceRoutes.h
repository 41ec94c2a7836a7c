#pragma once

#include "studio/QivletModeSlot.h"
#include "studio/QivletStudioDraft.h"
#include "studio/ShortcutBinding.h"
#include "studio/VoicePreset.h"
#include "voice/VoiceModifierSet.h"
#include "voice/VoiceRoute.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// The voice route table: derived whole from the studio configuration, matched
// against live key events, named in the relay's summary and log. All pure.
namespace VoiceRoutes {

// Flag bits of a key event that count as modifiers; every other bit is ignored.
inline constexpr quint64 kControlFlag = 0x40000;
inline constexpr quint64 kOptionFlag = 0x80000;
inline constexpr quint64 kShiftFlag = 0x20000;
inline constexpr quint64 kCommandFlag = 0x100000;
inline constexpr quint64 kCapsLockFlag = 0x10000;
inline constexpr quint64 kSecondaryFnFlag = 0x800000;

inline constexpr auto kLegacyF18Label = u"旧版 F18 兼容";

// What a voice preset does with its shortcut; none for Codex and for a custom
// preset on anything but bare F19.
std::optional<VoiceRouteAction> actionFor(VoicePreset preset, const ShortcutBinding& shortcut);

// Per mode in slot order: the main route, then an F19 compatibility route for a
// relay not on bare F19, then (first mode only) an F18 compatibility route when
// the main binding is not bare F18.
QList<VoiceRoute> buildRoutes(const QivletStudioDraft& draft);

constexpr VoiceModifierSet normalizedModifierSet(quint64 flags)
{
    VoiceModifierSet set;
    if (flags & kControlFlag)
        set.insert(ShortcutModifier::control);
    if (flags & kOptionFlag)
        set.insert(ShortcutModifier::option);
    if (flags & kShiftFlag)
        set.insert(ShortcutModifier::shift);
    if (flags & kCommandFlag)
        set.insert(ShortcutModifier::command);
    return set;
}

// The routes on exactly this key and modifier set: the current mode's first, else
// the first in table order.
std::optional<VoiceRoute> matchingRoute(const QList<VoiceRoute>& routes, quint16 keyCode, VoiceModifierSet modifiers,
                                        QivletModeSlot workMode);

// "Mode 1 本机语音转写 ← F18 / Mode 2 F20 ← F19 · F20 F19 兼容"; "未配置语音软件。" when empty.
// The F19 compatibility route's label is LinuxWording's relayF19Compatibility.
QString summary(const QList<VoiceRoute>& routes);
inline constexpr auto kNoRoutesSummary = u"未配置语音软件。";

}  // namespace VoiceRoutes
