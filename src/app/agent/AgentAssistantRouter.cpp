/*
 * Resolves a sentence by running keyword predicates over one normalised request. Help and the
 * one-step linkage are tested first and answer alone. The remaining predicates are independent, so
 * one sentence can yield several intents, in the order of the table in resolveAll. A hook request
 * without a tool name is considered only when that table gave nothing.
 */
#include "app/agent/AgentAssistantRouter.h"

#include <initializer_list>

namespace {

// ASCII only on purpose: Unicode counts Chinese characters as letters too, and then "cursor" in
// "装cursor" would not stand at the start of a word.
bool isAsciiAlphanumeric(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

// The normalised request: trimmed, lower case, ideographic spaces made ASCII.
class Request {
public:
    // Keywords are compared as written, so Latin ones must be given in lower case. The replaced
    // space lets a keyword holding an ASCII space, such as "启用 agent", match text typed with a
    // Chinese input method.
    explicit Request(const QString& text) : m_text(text.trimmed().toLower().replace(QChar(0x3000), QLatin1Char(' '))) {}

    bool isEmpty() const { return m_text.isEmpty(); }
    bool is(const char* keyword) const { return m_text == QString::fromUtf8(keyword); }

    // The keyword must not be empty, as its first character picks the rule. Only the start of a
    // Latin word is checked, so "agents" still has "agent".
    bool has(const char* keyword) const
    {
        const QString word = QString::fromUtf8(keyword);
        if (!isAsciiAlphanumeric(word.front()))
            return m_text.contains(word);
        // A hit inside a word does not end the search: in "restart start" the hit at 2 follows an
        // "e" and is passed over, the one at 8 follows a space and counts.
        for (qsizetype at = m_text.indexOf(word); at >= 0; at = m_text.indexOf(word, at + 1))
            if (at == 0 || !isAsciiAlphanumeric(m_text.at(at - 1)))
                return true;
        return false;
    }

    bool hasAny(std::initializer_list<const char*> keywords) const
    {
        for (const char* keyword : keywords)
            if (has(keyword))
                return true;
        return false;
    }

private:
    QString m_text;
};

bool matchesHelp(const Request& r)
{
    // The bare words must be the whole request; the Chinese phrases count anywhere in it.
    return r.is("help") || r.is("?") || r.is("？") || r.hasAny({"能做什么", "你会什么", "怎么用", "帮助", "有哪些"});
}

bool matchesEnableLinkage(const Request& r)
{
    // "开启联动" would also pass matchesStart; it becomes the one-step linkage because resolveAll asks
    // here first.
    return r.has("一键启用") || (r.has("启用") && r.has("联动")) || r.has("开启联动") || r.has("启用 agent");
}

bool matchesStart(const Request& r)
{
    return r.hasAny({"启动", "开启", "start", "跑起来"}) && r.hasAny({"agent", "守护", "联动"});
}

bool matchesGiveBluetoothToAgent(const Request& r)
{
    // The excluded words keep "把蓝牙交回 studio" from also counting as a hand-over to the agent.
    return r.hasAny({"蓝牙", "ble", "占用"}) && !r.hasAny({"studio", "交回", "还给"})
           && r.hasAny({"agent", "交给", "给 agent", "联动"});
}

// The verb alone is enough beside a tool name: "装 claude" installs its hooks without the word
// hook.
bool namesHookInstall(const Request& r) { return r.hasAny({"hook", "钩子", "安装", "装"}); }

bool matchesInstallTool(const Request& r, const char* tool) { return r.has(tool) && namesHookInstall(r); }

bool matchesInstallKimi(const Request& r) { return r.hasAny({"kimi", "kimicode"}) && namesHookInstall(r); }

bool matchesGiveBluetoothToStudio(const Request& r)
{
    return r.hasAny({"蓝牙", "ble", "占用"}) && r.hasAny({"studio", "交回", "还给", "配置"});
}

bool matchesInstallAgent(const Request& r)
{
    // "安装 agent 的 hook" is about hooks, so the word hook rules out the agent unless the daemon is
    // named outright.
    return r.hasAny({"安装", "装一下"}) && (r.hasAny({"守护", "daemon"}) || (r.has("agent") && !r.has("hook")));
}

bool matchesStop(const Request& r)
{
    // "联动" counts as the thing to stop, so "关闭联动" stops the daemon.
    return r.hasAny({"停止", "关闭", "stop", "关掉"}) && r.hasAny({"agent", "守护", "联动"});
}

bool matchesOpenMyDevices(const Request& r) { return r.hasAny({"我的设备", "设备管理", "设备信息", "设备详情"}); }

bool matchesOpenApprove(const Request& r)
{
    return r.hasAny({"批准键", "approve"}) || (r.has("批准") && r.hasAny({"键", "设置", "改", "打开"}));
}

bool matchesOpenVoice(const Request& r)
{
    return r.has("语音键") || (r.has("voice") && r.hasAny({"键", "key"})) || (r.has("语音") && r.hasAny({"键", "设置", "改"}));
}

bool matchesOpenMode(const Request& r)
{
    return r.hasAny({"mode", "模式"}) && r.hasAny({"切", "换", "打开", "去", "硬件"});
}

bool namesStatusPage(const Request& r) { return r.hasAny({"状态与联动", "状态页", "联动页"}); }

bool matchesOpenStatusSection(const Request& r)
{
    // Words of asking or enabling turn the sentence away from navigation: "打开联动" opens the page,
    // but with "查" in it the request is for a report.
    return namesStatusPage(r) || (r.has("打开") && r.has("联动") && !r.has("启用") && !r.has("查"))
           || (r.has("打开") && r.has("状态") && !r.has("查") && !r.has("好了"));
}

bool matchesStatus(const Request& r)
{
    // A page name such as "状态页" contains "状态" itself; without this test, opening the page would
    // also produce a status report.
    if (namesStatusPage(r) || matchesEnableLinkage(r))
        return false;
    return r.hasAny({"状态", "status", "好了吗", "连上了吗"}) || (r.has("联动") && r.hasAny({"查", "看", "怎么样"}))
           || r.hasAny({"检查", "诊断一下"});
}

bool matchesGenericInstallHook(const Request& r) { return r.hasAny({"hook", "钩子"}) && r.hasAny({"安装", "装"}); }

}  // namespace

namespace AgentAssistantRouter {

QList<AgentAssistantIntent> resolveAll(const QString& text)
{
    using I = AgentAssistantIntent;
    const Request r(text);
    if (r.isEmpty())
        return {};
    if (matchesHelp(r))
        return {I::help};
    if (matchesEnableLinkage(r))
        return {I::enableLinkage};
    // Starting the agent and handing it the keyboard is the one-step linkage.
    if (matchesStart(r) && matchesGiveBluetoothToAgent(r))
        return {I::enableLinkage};

    // Row order is the order in which the intents are carried out and numbered: "停止 agent，把蓝牙还给
    // studio" gives the hand-back first, then the stop. All predicates are evaluated while the
    // array is built, so none may rely on an earlier one having failed.
    const std::pair<bool, I> tests[] = {
        {matchesInstallTool(r, "cursor"), I::installCursorHook},
        {matchesInstallTool(r, "claude"), I::installClaudeHook},
        {matchesInstallTool(r, "codex"), I::installCodexHook},
        {matchesInstallKimi(r), I::installKimiHook},
        {matchesGiveBluetoothToStudio(r), I::giveBluetoothToStudio},
        {matchesGiveBluetoothToAgent(r), I::giveBluetoothToAgent},
        {matchesInstallAgent(r), I::installAgent},
        {matchesStart(r), I::startAgent},
        {matchesStop(r), I::stopAgent},
        {matchesOpenMyDevices(r), I::openMyDevices},
        {matchesOpenApprove(r), I::openApproveKey},
        {matchesOpenVoice(r), I::openVoiceKey},
        {matchesOpenMode(r), I::openHardwareMode},
        {matchesOpenStatusSection(r), I::openStatusSection},
        {matchesStatus(r), I::status},
    };
    QList<I> intents;
    for (const auto& [holds, intent] : tests)
        if (holds && !intents.contains(intent))
            intents << intent;
    // A hook request that names no tool installs Cursor's.
    if (intents.isEmpty() && matchesGenericInstallHook(r))
        intents << I::installCursorHook;
    return intents;
}

}  // namespace AgentAssistantRouter
