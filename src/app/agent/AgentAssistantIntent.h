/*
 * Names the requests the assistant can act on, so that typed text, chips and the code that
 * performs them share one vocabulary. The router turns a sentence into these values and the tools
 * switch over them to act and reply. A chip takes the opposite way: its intent is turned into a
 * sentence, which is then handled like typed text.
 */
#pragma once

#include "navigation/RawValues.h"

#include <QString>

// What the device assistant can do: each case carries the short title of its chip
// and the sentence a chip sends as if the user had typed it.
enum class AgentAssistantIntent {
    status,
    help,
    enableLinkage,
    installCursorHook,
    installClaudeHook,
    installCodexHook,
    installKimiHook,
    giveBluetoothToAgent,
    giveBluetoothToStudio,
    openMyDevices,
    openApproveKey,
    openVoiceKey,
    openHardwareMode,
    openStatusSection,
    installAgent,
    startAgent,
    stopAgent,
};

template <>
struct RawValueTable<AgentAssistantIntent> {
    // The count is written out: an eighteenth row without raising it does not compile, while a
    // missing row does, leaving an entry of the first enumerator with a null text.
    static constexpr std::array<std::pair<AgentAssistantIntent, const char*>, 17> entries{{
        {AgentAssistantIntent::status, "status"},
        {AgentAssistantIntent::help, "help"},
        {AgentAssistantIntent::enableLinkage, "enableLinkage"},
        {AgentAssistantIntent::installCursorHook, "installCursorHook"},
        {AgentAssistantIntent::installClaudeHook, "installClaudeHook"},
        {AgentAssistantIntent::installCodexHook, "installCodexHook"},
        {AgentAssistantIntent::installKimiHook, "installKimiHook"},
        {AgentAssistantIntent::giveBluetoothToAgent, "giveBluetoothToAgent"},
        {AgentAssistantIntent::giveBluetoothToStudio, "giveBluetoothToStudio"},
        {AgentAssistantIntent::openMyDevices, "openMyDevices"},
        {AgentAssistantIntent::openApproveKey, "openApproveKey"},
        {AgentAssistantIntent::openVoiceKey, "openVoiceKey"},
        {AgentAssistantIntent::openHardwareMode, "openHardwareMode"},
        {AgentAssistantIntent::openStatusSection, "openStatusSection"},
        {AgentAssistantIntent::installAgent, "installAgent"},
        {AgentAssistantIntent::startAgent, "startAgent"},
        {AgentAssistantIntent::stopAgent, "stopAgent"},
    }};
};

namespace AgentAssistantIntents {

QString chipTitle(AgentAssistantIntent intent);
// Since the phrase is handled as typed text, its wording has to keep keywords that the router
// resolves to this same intent.
QString naturalPhrase(AgentAssistantIntent intent);

}  // namespace AgentAssistantIntents
