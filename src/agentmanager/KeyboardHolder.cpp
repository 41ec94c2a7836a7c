/*
 * Decides who holds the keyboard from three flags, and turns that holder into its text value or
 * the word shown to the user. fromText() searches by comparing with text(), so the two directions
 * cannot drift apart.
 */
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
    // A new case has to be added to this list too, or its text would not be read back.
    for (const KeyboardHolder holder :
         {KeyboardHolder::nobody, KeyboardHolder::qivletStudio, KeyboardHolder::agentDaemon, KeyboardHolder::anotherCopy})
        if (KeyboardHolders::text(holder) == text)
            return holder;
    return std::nullopt;
}

QString connectionWord(KeyboardHolder holder)
{
    switch (holder) {
    case KeyboardHolder::qivletStudio: return QStringLiteral("已连接");
    case KeyboardHolder::agentDaemon: return QStringLiteral("Agent 已连接");
    case KeyboardHolder::anotherCopy: return QStringLiteral("另一窗口已连接");
    case KeyboardHolder::nobody: break;
    }
    return QStringLiteral("未连接");
}

KeyboardHolder of(bool applicationConnected, bool daemonHoldsKeyboard, bool anotherCopyUsesKeyboard)
{
    // The first flag that is true wins: with the daemon and another copy both reported, the result
    // is agentDaemon.
    if (applicationConnected)
        return KeyboardHolder::qivletStudio;
    if (daemonHoldsKeyboard)
        return KeyboardHolder::agentDaemon;
    return anotherCopyUsesKeyboard ? KeyboardHolder::anotherCopy : KeyboardHolder::nobody;
}

}  // namespace KeyboardHolders
