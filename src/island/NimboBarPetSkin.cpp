/*
 * Supplies the label texts of the pet skins and the glyph a skin shows for an agent status. glyph
 * passes classicEmoji on to petEmoji and answers the rest from its own switch, so minimalDot with
 * approval gives U+25B2, a triangle.
 */
#include "island/NimboBarPetSkin.h"

namespace NimboBarPetSkins {

QString title(NimboBarPetSkin skin)
{
    switch (skin) {
    case NimboBarPetSkin::minimalDot: return QStringLiteral("极简圆点");
    case NimboBarPetSkin::classicEmoji: return QStringLiteral("状态 emoji");
    }
    return {};
}

QString detail(NimboBarPetSkin skin)
{
    switch (skin) {
    case NimboBarPetSkin::minimalDot: return QStringLiteral("默认 · 色点 + 符号");
    case NimboBarPetSkin::classicEmoji: return QStringLiteral("可选 · 图标可自定义");
    }
    return {};
}

QString glyph(NimboBarPetSkin skin, NimboBarAgentStatus status)
{
    if (skin == NimboBarPetSkin::classicEmoji)
        return NimboBarAgentStatuses::petEmoji(status);
    // Only skins other than classicEmoji get here, so a new skin would show these marks until it
    // has its own branch.
    switch (status) {
    case NimboBarAgentStatus::idle: return QStringLiteral("\u25CF");
    case NimboBarAgentStatus::listening: return QStringLiteral("\u25C9");
    case NimboBarAgentStatus::thinking: return QStringLiteral("\u25CE");
    case NimboBarAgentStatus::searching: return QStringLiteral("\u25CC");
    case NimboBarAgentStatus::coding: return QStringLiteral("\u25C6");
    case NimboBarAgentStatus::approval: return QStringLiteral("\u25B2");
    case NimboBarAgentStatus::completed: return QStringLiteral("\u2605");
    case NimboBarAgentStatus::error: return QStringLiteral("\u2715");
    }
    return {};
}

}  // namespace NimboBarPetSkins
