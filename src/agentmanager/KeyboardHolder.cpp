#include "agentmanager/KeyboardHolder.h"

namespace KeyboardHolders {

QString text(KeyboardHolder holder)
{
    switch (holder) {
    case KeyboardHolder::nobody: return QStringLiteral("nobody");
    case KeyboardHolder::qivletStudio: return QStringLiteral("qivletStudio");
    case KeyboardHolder::agentDaemon: return QStringLiteral("agentDaemon");
    }
    return {};
}

std::optional<KeyboardHolder> fromText(const QString& text)
{
    for (const KeyboardHolder holder : {KeyboardHolder::nobody, KeyboardHolder::qivletStudio, KeyboardHolder::agentDaemon})
        if (KeyboardHolders::text(holder) == text)
            return holder;
    return std::nullopt;
}

KeyboardHolder of(bool applicationConnected, bool daemonHoldsKeyboard)
{
    if (applicationConnected)
        return KeyboardHolder::qivletStudio;
    return daemonHoldsKeyboard ? KeyboardHolder::agentDaemon : KeyboardHolder::nobody;
}

}  // namespace KeyboardHolders
