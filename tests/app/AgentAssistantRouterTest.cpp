/*
 * Checks how free text is turned into an ordered list of intents, and how intents convert to and
 * from their raw names. A table pairs each request with its expected list, then each intent's own
 * chip title and natural phrase go back through the router and must yield that intent alone. Both
 * sides of a comparison are rendered as text first, so a failure prints intent names.
 */
#include "app/agent/AgentAssistantRouter.h"

#include <gtest/gtest.h>

namespace {

using I = AgentAssistantIntent;

// Order and duplicates survive in the text, so lists with the same intents in another order
// compare as different; an empty list becomes "[]".
std::string names(const QList<I>& intents)
{
    QStringList raw;
    for (I intent : intents)
        raw << RawValues::rawValue(intent);
    return QStringLiteral("[%1]").arg(raw.join(", ")).toStdString();
}

}  // namespace

TEST(AgentAssistantRouter, ResolvesRequestsToIntentsInTheRoutersOrder)
{
    struct Case {
        const char* text;
        QList<I> expected;
    };
    // Blank input, ideographic spaces included, resolves to nothing. The two sentences that join
    // stopping the Agent with returning Bluetooth differ in clause order but expect the same list,
    // with giveBluetoothToStudio first.
    const Case cases[] = {
        {"", {}},
        {"   \n\t ", {}},
        {"\u3000\u3000", {}},
        {"HELP", {I::help}},
        {"help", {I::help}},
        {"?", {I::help}},
        {"？", {I::help}},
        {"help me", {}},
        {"你能做什么", {I::help}},
        {"启动 Agent 并把蓝牙交给它", {I::enableLinkage}},
        {"启动联动", {I::startAgent}},
        {"启用联动", {I::enableLinkage}},
        {"把蓝牙交回 Studio 并停止 Agent", {I::giveBluetoothToStudio, I::stopAgent}},
        {"停止 Agent 并把蓝牙交回 Studio", {I::giveBluetoothToStudio, I::stopAgent}},
        {"装 cursor 和 claude 的 hook", {I::installCursorHook, I::installClaudeHook}},
        {"安装 agent", {I::installAgent}},
        {"安装 agent hook", {I::installCursorHook}},
        {"装个 hook", {I::installCursorHook}},
        {"蓝牙配置", {I::giveBluetoothToStudio}},
        {"ble 交给 agent", {I::giveBluetoothToAgent}},
        {"打开状态", {I::openStatusSection, I::status}},
        {"打开状态查一下", {I::status}},
        {"状态页", {I::openStatusSection}},
        {"voice", {}},
        {"语音", {}},
        {"voice key", {I::openVoiceKey}},
        {"语音设置", {I::openVoiceKey}},
        {"批准", {}},
        {"approve", {I::openApproveKey}},
        {"停掉 agent", {}},
        {"关掉守护", {I::stopAgent}},
        {"　 Kimi Hook\u3000", {I::installKimiHook}},
        // Latin keywords count only where a word starts; "disable" holds no "ble".
        {"disable agent", {}},
        {"装cursor的hook", {I::installCursorHook}},
        {"kimicode hook", {I::installKimiHook}},
        {"STOP agent", {I::stopAgent}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(AgentAssistantRouter::resolveAll(QString::fromUtf8(c.text))), names(c.expected)) << c.text;

    // Every chip, by its title or by the sentence it sends, asks for its own intent.
    for (I intent : RawValues::allCases<I>()) {
        for (const QString& text : {AgentAssistantIntents::chipTitle(intent), AgentAssistantIntents::naturalPhrase(intent)})
            EXPECT_EQ(names(AgentAssistantRouter::resolveAll(text)), names({intent})) << text.toStdString();
    }
    // Adding or removing an intent changes this count. Parsing is case-sensitive: a capital first
    // letter gives no value.
    EXPECT_EQ(RawValues::allCases<I>().size(), 17u);
    EXPECT_EQ(RawValues::parse<I>("openVoiceKey"), I::openVoiceKey);
    EXPECT_FALSE(RawValues::parse<I>("OpenVoiceKey").has_value());
}
