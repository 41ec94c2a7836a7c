/*
 * Reduces the two facts about the keyboard link to a yes or no and to a label.
 */
#include "island/NimboBarOtherHolder.h"

namespace NimboBarOtherHolders {

bool linked(bool keyboardConnected, NimboBarOtherHolder other) { return keyboardConnected || other != NimboBarOtherHolder::none; }

QString linkText(bool keyboardConnected, NimboBarOtherHolder other)
{
    // The own link is tested first, so it hides another holder: true with agent reads "Connected".
    if (keyboardConnected)
        return QStringLiteral("Connected");
    switch (other) {
    case NimboBarOtherHolder::agent: return QStringLiteral("Via Agent");
    case NimboBarOtherHolder::otherWindow: return QStringLiteral("Other window");
    case NimboBarOtherHolder::none: break;
    }
    return QStringLiteral("Offline");
}

}  // namespace NimboBarOtherHolders
