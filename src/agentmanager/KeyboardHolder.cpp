#include "agentmanager/KeyboardHolder.h"

namespace KeyboardHolders {

QString text(KeyboardHolder holder)
{
    switch (holder) {
    case KeyboardHolder::nobody: return QStringLiteral("nobody");
    case KeyboardHolder::qivletStudio: return QStringLiteral("qivletStudio");
    case KeyboardHolder::agentDaemon: return QStringLiteral("agentDaemon");
    case KeyboardHolder::anotherCopy: return QStringLiteral("anotherCopy");
    }
    return {};
}

std::optional<KeyboardHolder> fromText(const QString& text)
{
    for (const KeyboardHolder holder :
         {KeyboardHolder::nobody, KeyboardHolder::qivletStudio, KeyboardHolder::agentDaemon, KeyboardHolder::anotherCopy})
        if (KeyboardHolders::text(holder) == text)
            return holder;
    return std::nullopt;
}

KeyboardHolder of(bool applicationConnected, bool daemonHoldsKeyboard, bool anotherCopyHoldsClaim)
{
    if (applicationConnected)
        return KeyboardHolder::qivletStudio;
    if (daemonHoldsKeyboard)
        return KeyboardHolder::agentDaemon;
    return anotherCopyHoldsClaim ? KeyboardHolder::anotherCopy : KeyboardHolder::nobody;
}

}  // namespace KeyboardHolders
