/*
 * Decides which name a mode shows and what a rename stores. A rename to nothing or to the built-in
 * name yields no value, which QivletModeNameStore::saveName() takes as a removal, and the built-in
 * name then shows again.
 */
#include "studio/QivletModeNames.h"

#include "studio/UserPerceivedCharacters.h"

namespace QivletModeNames {

QString defaultName(QivletModeSlot slot)
{
    switch (slot) {
    case QivletModeSlot::mode0: return QStringLiteral("Claude");
    case QivletModeSlot::mode1: return QStringLiteral("Cursor");
    case QivletModeSlot::mode2: return QStringLiteral("Codex");
    case QivletModeSlot::mode3: return QStringLiteral("custom");
    }
    return {};
}

QString displayName(QivletModeSlot slot, const QMap<int, QString>& customNames)
{
    return customNames.value(QivletModeSlots::rawValue(slot), defaultName(slot));
}

std::optional<QString> storedName(QivletModeSlot slot, const QString& typed)
{
    // The cut comes first, so the comparison sees the name as it would be stored. "Claude" typed
    // for mode0 gives none, while "Claude" with a space after it counts as a custom name.
    const QString name = UserPerceivedCharacters::prefix(typed, kMaxLength);
    if (name.isEmpty() || name == defaultName(slot))
        return std::nullopt;
    return name;
}

}  // namespace QivletModeNames
