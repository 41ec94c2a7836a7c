/*
 * Supplies the factory look of a key cap: for each role a title, a symbol name and a tint.
 * NimboBarKeyPadSlot::makeDefault takes all three, and the repair in NimboBarKeyPadSettings falls
 * back on the title and symbol when a cap has none.
 */
#include "island/NimboBarKeyPadRole.h"

namespace NimboBarKeyPadRoles {

QString title(NimboBarKeyPadRole role)
{
    switch (role) {
    // NimboBarKeyPadSettings::updateSlot compares a cap's title with this exact text, so the two
    // must change together.
    case NimboBarKeyPadRole::voice: return QStringLiteral("Voice");
    case NimboBarKeyPadRole::approve: return QStringLiteral("Approve");
    case NimboBarKeyPadRole::reject: return QStringLiteral("Reject");
    case NimboBarKeyPadRole::submit: return QStringLiteral("Submit");
    }
    return {};
}

QString defaultSystemImage(NimboBarKeyPadRole role)
{
    switch (role) {
    case NimboBarKeyPadRole::voice: return QStringLiteral("mic");
    case NimboBarKeyPadRole::approve: return QStringLiteral("checkmark.circle.fill");
    case NimboBarKeyPadRole::reject: return QStringLiteral("xmark.circle.fill");
    case NimboBarKeyPadRole::submit: return QStringLiteral("return");
    }
    return {};
}

QString defaultTintHex(NimboBarKeyPadRole role)
{
    switch (role) {
    case NimboBarKeyPadRole::voice: return QStringLiteral("#BF59F2");
    case NimboBarKeyPadRole::approve: return QStringLiteral("#42E86B");
    case NimboBarKeyPadRole::reject: return QStringLiteral("#FF7359");
    case NimboBarKeyPadRole::submit: return QStringLiteral("#56C2FF");
    }
    return {};
}

}  // namespace NimboBarKeyPadRoles
