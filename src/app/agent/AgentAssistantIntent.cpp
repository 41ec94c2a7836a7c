/*
 * Maps each assistant intent to two fixed Chinese texts, a short chip title and a fuller phrase.
 * Both public functions read the same table in texts(), so the two wordings of an intent sit side
 * by side and change together.
 */
#include "app/agent/AgentAssistantIntent.h"

namespace {

// The pointers are to string literals, which live as long as the program, so the struct can be
// returned by value without copying any text.
struct IntentTexts {
    const char* chipTitle;
    const char* naturalPhrase;
};

IntentTexts texts(AgentAssistantIntent intent)
{
    switch (intent) {
    case AgentAssistantIntent::status: return {"查联动状态", "帮我查一下联动状态"};
    case AgentAssistantIntent::help: return {"能做什么", "你能做什么"};
    case AgentAssistantIntent::enableLinkage: return {"一键启用联动", "一键启用联动"};
    case AgentAssistantIntent::installCursorHook: return {"装 Cursor Hook", "帮我装一下 Cursor 的 hook"};
    case AgentAssistantIntent::installClaudeHook: return {"装 Claude Hook", "帮我装一下 Claude 的 hook"};
    case AgentAssistantIntent::installCodexHook: return {"装 Codex Hook", "帮我装一下 Codex 的 hook"};
    case AgentAssistantIntent::installKimiHook: return {"装 Kimi Hook", "帮我装一下 Kimi 的 hook"};
    case AgentAssistantIntent::giveBluetoothToAgent: return {"蓝牙交给 Agent", "把蓝牙交给 Agent"};
    case AgentAssistantIntent::giveBluetoothToStudio: return {"蓝牙交回 Studio", "把蓝牙交回 Studio"};
    case AgentAssistantIntent::openMyDevices: return {"打开我的设备", "打开我的设备"};
    case AgentAssistantIntent::openApproveKey: return {"去改批准键", "打开批准键设置"};
    case AgentAssistantIntent::openVoiceKey: return {"去改语音键", "打开语音键设置"};
    case AgentAssistantIntent::openHardwareMode: return {"去切 Mode", "去硬件切换 Mode"};
    case AgentAssistantIntent::openStatusSection: return {"打开联动页", "打开联动页"};
    case AgentAssistantIntent::installAgent: return {"安装守护进程", "帮我安装守护进程"};
    case AgentAssistantIntent::startAgent: return {"启动 Agent", "启动 Agent"};
    case AgentAssistantIntent::stopAgent: return {"停止 Agent", "停止 Agent"};
    }
    // Empty strings rather than null pointers, so a value without a case gives an empty text.
    return {"", ""};
}

}  // namespace

namespace AgentAssistantIntents {

// The literals hold UTF-8 bytes, so they are decoded as such; read as Latin-1, the Chinese would
// come out garbled.
QString chipTitle(AgentAssistantIntent intent) { return QString::fromUtf8(texts(intent).chipTitle); }
QString naturalPhrase(AgentAssistantIntent intent) { return QString::fromUtf8(texts(intent).naturalPhrase); }

}  // namespace AgentAssistantIntents
