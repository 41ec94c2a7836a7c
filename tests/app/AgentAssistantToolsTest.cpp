/*
 * Runs intents through the assistant's tools and checks three results together: the reply text,
 * the calls recorded on a fake agent link, and the navigation notifications posted. The fixture
 * owns the recording link and a private notification centre, and hands the same link to a new
 * tools object on each run. Table-driven tests set the link's state, run one intent and compare
 * exact strings, so a reworded reply has to be changed here as well. The status test also supplies
 * a simulated keyboard link, because the lever's position is read from it.
 */
#include "app/agent/AgentAssistantRouter.h"
#include "app/agent/AgentAssistantTools.h"
#include "foundation/NotificationCenter.h"
#include "navigation/PendingStudioSelection.h"
#include "navigation/StudioNavigationRouter.h"

#include "RecordingAgentLinkControl.h"
#include "keyboard/SimulatedLink.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>

namespace {

using I = AgentAssistantIntent;
using Owner = BluetoothConnectionOwner;

// Compared as a whole with the reply to the help intent, line breaks and bullets included.
const QString kHelp = QStringLiteral(
    "我是设备联动管家，可以用自然语言让我做事（本版不接云端大模型），例如：\n"
    "· 「一键启用联动」（安装/启动守护进程并交蓝牙）\n"
    "· 「帮我查一下联动状态」\n"
    "· 「装一下 Cursor / Claude / Codex / Kimi 的 hook」\n"
    "· 「把蓝牙交给 Agent」或「交回 Studio」\n"
    "· 「打开联动页」「打开我的设备」「打开批准键 / 语音键」\n"
    "也可以说复合句，比如「启动 Agent 并把蓝牙交给它」。");

// The tools on a recording agent link, the navigation posts on a centre of the
// test's own, and optionally the application's link on the simulated keyboard.
class AgentAssistantToolsTest : public ::testing::Test {
protected:
    AgentAssistantToolsTest()
    {
        // The router's centre and the pending selection are reached through static calls and so
        // outlive a single test. Both are set up here and undone in the destructor, to keep one
        // test from affecting the next.
        StudioNavigationRouter::setCenter(&center);
        // Each notification is kept as one string, its name, a space, then its pairs, which lets a
        // table row state an expected post as plain text.
        QObject::connect(&center, &NotificationCenter::posted,
                         [this](const QString& name, const QVariantMap& info) { posts << name + " " + describe(info); });
        PendingStudioSelection::clear();
    }
    ~AgentAssistantToolsTest() override
    {
        // The centre is a member of this fixture, so the router must let go of it before it is
        // destroyed.
        StudioNavigationRouter::setCenter(nullptr);
        PendingStudioSelection::clear();
    }

    // QVariantMap iterates in key order, so the text does not depend on insertion order: a post
    // with tab and agentSection always reads "agentSection=status,tab=agent". Booleans get a
    // "(bool)" mark because a true flag and the string "true" would otherwise look alike.
    static QString describe(const QVariantMap& info)
    {
        QStringList pairs;
        for (auto it = info.begin(); it != info.end(); ++it)
            pairs << it.key() + "=" + it.value().toString() + (it.value().typeId() == QMetaType::Bool ? "(bool)" : "");
        return pairs.join(",");
    }

    void setState(bool installed, bool running, Owner owner)
    {
        control.installed = installed;
        control.running = running;
        control.owner = owner;
    }

    // The tools object lives for one call only, so whatever carries over between runs sits in the
    // recording link. Leaving out the link argument means the application has no keyboard link.
    QString run(const QList<I>& intents, const QivletBLEManager* link = nullptr)
    {
        return AgentAssistantTools(control, link).runAll(intents);
    }

    RecordingAgentLinkControl control;
    NotificationCenter center;
    QStringList posts;
};

TEST_F(AgentAssistantToolsTest, EachIntentRefreshesThenActsAndAnswersItsReply)
{
    struct Case {
        I intent;
        bool installed;
        bool running;
        QStringList calls;  // after the refresh
        QStringList posts;
        QString reply;
    };
    const QString tab = QStringLiteral("lab.morvu.qivletconfig.settingsSelectTab ");
    const QString part = QStringLiteral("lab.morvu.qivletconfig.studioSelectPart part=");
    // An intent appears more than once where the installed or running flag could matter. For
    // example, startAgent on an installed daemon switches the owner and then starts it, while
    // without one it only calls install. The post prefixes above are completed per row: part +
    // "key2" gives "... part=key2".
    const Case cases[] = {
        {I::help, false, false, {}, {}, kHelp},
        {I::enableLinkage, false, false, {"install"}, {},
         "已开始安装并启用联动（守护进程 + Hook）。装好后会尽量把蓝牙交给 Agent；可以说「查一下联动状态」确认。"},
        {I::enableLinkage, true, false, {"bringToolsToCurrent", "setBluetoothConnectionOwner:agentDaemon"}, {},
         "已请求启用联动：蓝牙交给 Agent，并确保守护进程在跑。可以说「查一下联动状态」确认。"},
        {I::enableLinkage, true, true, {"bringToolsToCurrent", "setBluetoothConnectionOwner:agentDaemon"}, {},
         "已请求启用联动：蓝牙交给 Agent，并确保守护进程在跑。可以说「查一下联动状态」确认。"},
        {I::giveBluetoothToAgent, true, false, {"setBluetoothConnectionOwner:agentDaemon"}, {},
         "已将蓝牙占用切换为 Agent。Studio 会释放连接，由 Agent 接管灯条与拨杆联动。"},
        {I::giveBluetoothToAgent, false, false, {}, {}, "还没装守护进程。可以说「一键启用联动」，装好后再把蓝牙交给它。"},
        {I::giveBluetoothToStudio, true, true, {"setBluetoothConnectionOwner:qivletStudio"}, {},
         "已将蓝牙交回 Qivlet Studio，可以去「硬件设备」改键或同步配置。"},
        {I::openMyDevices, false, false, {}, {"lab.morvu.qivletconfig.openMyDevices openDeviceDetail=true(bool)"},
         "已打开「我的设备」详情，可在那里改名、看电量与系统控制。"},
        {I::openApproveKey, false, false, {}, {tab + "tab=hardware", part + "key2"},
         "已打开硬件设备 · Key 2（批准）。请在右侧 Inspector 修改绑定。"},
        {I::openVoiceKey, false, false, {}, {tab + "tab=hardware", part + "key1"},
         "已打开硬件设备 · Key 1（语音）。请在右侧 Inspector 修改绑定。"},
        {I::openHardwareMode, false, false, {}, {tab + "tab=hardware"},
         "已打开「硬件设备」。请在画布下方的 Agent 模式分段切换 Claude / Cursor / Codex / custom。"},
        {I::openStatusSection, false, false, {}, {tab + "agentSection=status,tab=agent"},
         "已切换到「联动」页，可在那里一键启用、切蓝牙与管理 Hook。"},
        {I::installAgent, false, false, {"install"}, {},
         "已开始安装并启用 Agent（含 Hook）。稍候可以说「查一下联动状态」确认。"},
        {I::installAgent, true, false, {}, {}, "守护进程已经安装。可以说「一键启用联动」或「把蓝牙交给 Agent」。"},
        {I::startAgent, true, false, {"setBluetoothConnectionOwner:agentDaemon", "start"}, {},
         "已请求启动 Agent，并尽量把蓝牙交给它。可以说「查一下联动状态」确认是否在跑。"},
        {I::startAgent, false, false, {"install"}, {},
         "检测到未安装，已开始安装并启用 Agent（含 Hook）。装好后会尝试启动。"},
        {I::stopAgent, true, true, {"stop"}, {}, "已请求停止 Agent 守护进程。若要改键，可再说「把蓝牙交回 Studio」。"},
    };
    for (const Case& c : cases) {
        const std::string label = RawValues::rawValue(c.intent).toStdString() + (c.installed ? " installed" : "")
                                  + (c.running ? " running" : "");
        // The fixture lives through the whole loop, so calls and posts of earlier rows would
        // otherwise pile up into this one.
        control.calls.clear();
        posts.clear();
        setState(c.installed, c.running, Owner::qivletStudio);
        EXPECT_EQ(run({c.intent}), c.reply) << label;
        // The refresh must come first and happen once, even for intents such as help that call
        // nothing else on the link.
        EXPECT_EQ(control.calls, QStringList{"refresh"} + c.calls) << label;
        EXPECT_EQ(posts, c.posts) << label;
        // What a reply tells the user to say, the assistant understands.
        static const QRegularExpression said(QStringLiteral("说((?:「[^「」]+」[或、]?)+)"));
        // The first pattern captures a run of quoted phrases directly after 说, joined by 或 or 、;
        // this one takes the run apart. From 可以说「一键启用联动」或「把蓝牙交给 Agent」 both phrases are checked,
        // whereas a quoted page name such as 「硬件设备」 that does not follow 说 is skipped.
        static const QRegularExpression phrase(QStringLiteral("「([^「」]+)」"));
        for (const QRegularExpressionMatch& sentence : said.globalMatch(c.reply))
            for (const QRegularExpressionMatch& each : phrase.globalMatch(sentence.captured(1)))
                EXPECT_FALSE(AgentAssistantRouter::resolveAll(each.captured(1)).isEmpty())
                    << label << ": " << each.captured(1).toStdString();
    }
}

TEST_F(AgentAssistantToolsTest, AHookInstallSaysWhatHappenedAndWhyInPlaceOfTheAlert)
{
    struct Case {
        const char* name;
        I intent;
        const char* call;
        bool installs;     // the tool's hooks are in afterwards
        bool stillRunning; // the install goes on after the call
        const char* alert; // the manager's outcome; nullptr: none
        QString reply;
        QStringList calls; // after the refresh and the install
    };
    // The rows cover three ways to a reply. An install still running gets a fixed notice and keeps
    // its alert; a finished one with an alert repeats that text and dismisses it; a finished one
    // without an alert is judged by whether the hooks are in. The Kimi row shows that the alert
    // wins over hooks already present.
    const Case cases[] = {
        {"nothing installed, with the reason", I::installClaudeHook, "installToolHooks:claude", false, false,
         "Claude Hooks：未找到 ~/.claude/settings.json，已跳过。使用 Claude Code 并生成该文件后，可再点「安装 Claude Hooks」。",
         "Claude Hooks：未找到 ~/.claude/settings.json，已跳过。使用 Claude Code 并生成该文件后，可再点「安装 Claude Hooks」。",
         {"dismissAgentUserAlert"}},
        {"installed", I::installCursorHook, "installToolHooks:cursor", true, false, "Cursor Hooks 已写入 ~/.cursor/hooks.json。",
         "Cursor Hooks 已写入 ~/.cursor/hooks.json。", {"dismissAgentUserAlert"}},
        {"a file that cannot be written, though hooks of an earlier install are in", I::installKimiHook,
         "installToolHooks:kimi", true, false, "Kimi Hooks：无法写入 /home/u/.kimi/config.toml。",
         "Kimi Hooks：无法写入 /home/u/.kimi/config.toml。", {"dismissAgentUserAlert"}},
        {"no word from the manager, nothing in", I::installCodexHook, "installToolHooks:codex", false, false, nullptr,
         "没有装上 Codex Hooks，也没有得到原因；可到「联动」页查看日志。", {}},
        {"no word from the manager, the hooks in", I::installClaudeHook, "installToolHooks:claude", true, false, nullptr,
         "Claude Hooks 已安装。", {}},
        {"still running: its alert is left for the linkage page", I::installCodexHook, "installToolHooks:codex", false, true,
         "Codex Hooks：正在检查", "正在安装 Codex Hooks，结果会在「联动」页提示。", {}},
    };
    for (const Case& c : cases) {
        // Hooks, alert and progress flag are put back to nothing before each row, as the previous
        // row's handler changed them.
        control.calls.clear();
        control.alert.reset();
        control.operationInProgress = false;
        control.claudeHooks = control.cursorHooks = control.codexHooks = control.kimiHooks = false;
        // Plays the manager's part: the outcome appears only while the install call is made. A
        // reply that matches must therefore come from state read after that call, not from the
        // refresh before it. Other calls, such as the refresh and the dismissal, change nothing.
        control.onCall = [&](const QString& call) {
            if (call != QLatin1String(c.call))
                return;
            control.claudeHooks = control.cursorHooks = control.codexHooks = control.kimiHooks = c.installs;
            control.operationInProgress = c.stillRunning;
            if (c.alert)
                control.alert = QString::fromUtf8(c.alert);
        };
        EXPECT_EQ(run({c.intent}), c.reply) << c.name;
        EXPECT_EQ(control.calls, QStringList({"refresh", c.call}) + c.calls) << c.name;
    }
    // The handler refers to the loop's row by reference, so it must not stay installed once the
    // loop is over.
    control.onCall = nullptr;
}

TEST_F(AgentAssistantToolsTest, NoIntentDoesNothingAndSeveralAnswerNumberedLines)
{
    // An empty list is answered without even a refresh, as the empty call list shows.
    EXPECT_EQ(run({}), "还没听懂。可以说「你能做什么」，或试试：「一键启用联动」「帮我查一下联动状态」「把蓝牙交给 Agent」。");
    EXPECT_TRUE(control.calls.isEmpty());
    EXPECT_TRUE(posts.isEmpty());

    EXPECT_EQ(run({I::giveBluetoothToStudio, I::stopAgent}),
              "1. 已将蓝牙交回 Qivlet Studio，可以去「硬件设备」改键或同步配置。\n"
              "2. 已请求停止 Agent 守护进程。若要改键，可再说「把蓝牙交回 Studio」。");
    // Intents run in list order with a refresh for each, which makes four calls for two intents.
    EXPECT_EQ(control.calls, (QStringList{"refresh", "setBluetoothConnectionOwner:qivletStudio", "refresh", "stop"}));

    // Each intent reads the link afresh: the summary sees the hooks the first one installed.
    control.onCall = [this](const QString& call) {
        if (call == "installToolHooks:cursor")
            control.cursorHooks = true;
    };
    const QStringList lines = run({I::installCursorHook, I::status}).split('\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(lines[1].startsWith("2. 守护进程：")) << lines[1].toStdString();
    EXPECT_EQ(lines[3], "Hook：Cursor。");
}

TEST_F(AgentAssistantToolsTest, StatusSummaryReadsTheLinkAndTheKnownLever)
{
    struct Case {
        const char* name;
        bool installed, running, agentHolds;
        Owner owner;
        bool claude, cursor, codex, kimi;
        // With none the tools get a null link, with idle a link that exists but is not connected.
        enum { none, idle, connected } link;
        int lever;
        QString summary;
    };
    // The lever's meaning is expected only where the application's link is connected; the idle row
    // also has lever 0 but reads 未知. The closing suggestion is absent only in the row where the
    // daemon is installed, running and holding the keyboard.
    const Case cases[] = {
        {"installed, stopped, studio connected, two hooks, automatic", true, false, false, Owner::qivletStudio, true, true,
         false, false, Case::connected, 0,
         "守护进程：已安装，未运行。\n蓝牙占用：Qivlet Studio；Studio 正连着键盘。\nHook：Claude · Cursor。\n"
         "拨杆语义：自动批准（只读上报）。\n建议：可以说「一键启用联动」。"},
        {"ready, every hook, manual", true, true, true, Owner::agentDaemon, true, true, true, true, Case::connected, 1,
         "守护进程：已安装，运行中。\n蓝牙占用：qivletconfig-agent；Agent 已连键盘。\nHook：Claude · Cursor · Codex · Kimi。\n"
         "拨杆语义：手动批准（只读上报）。"},
        {"nothing installed, no keyboard, no lever known", false, true, false, Owner::agentDaemon, false, false, false,
         false, Case::idle, 0,
         "守护进程：未安装，运行中。\n蓝牙占用：qivletconfig-agent；键盘未连接。\n尚未安装任何 Hook。\n"
         "拨杆语义：未知（只读上报）。\n建议：可以说「一键启用联动」。"},
        {"no link at all", true, true, false, Owner::qivletStudio, false, false, true, false, Case::none, 0,
         "守护进程：已安装，运行中。\n蓝牙占用：Qivlet Studio；键盘未连接。\nHook：Codex。\n"
         "拨杆语义：未知（只读上报）。\n建议：可以说「一键启用联动」。"},
    };
    // A problem text here can add a line to the summary, as the last check shows, which would
    // break the exact comparisons.
    control.serviceProblem.clear();
    for (const Case& c : cases) {
        setState(c.installed, c.running, c.owner);
        control.agentBLEConnected = c.agentHolds;
        // Who is connected is the agent link's answer, as on every view.
        control.keyboard = c.link == Case::connected && !c.agentHolds ? std::optional(KeyboardHolder::qivletStudio) : std::nullopt;
        control.claudeHooks = c.claude;
        control.cursorHooks = c.cursor;
        control.codexHooks = c.codex;
        control.kimiHooks = c.kimi;
        control.codexTrusted = true;
        // The application's link: connected (its keyboard's lever known), or idle
        // while the daemon owns the keyboard and has written no live state.
        SimulatedLink sim(c.link == Case::connected ? QStringLiteral("qivletStudio") : QStringLiteral("agentDaemon"));
        // Each row gets its own simulated keyboard, and the lever is in position before the link
        // is requested below.
        sim.keyboard.moveLever(c.lever);
        const QivletBLEManager* link = nullptr;
        if (c.link == Case::connected)
            link = &sim.connected();
        else if (c.link == Case::idle)
            link = &sim.create();
        if (link) {
            // Confirms the set-up itself, so that a wrong summary is not blamed on the tools when
            // the simulated link came up in the wrong state.
            ASSERT_EQ(link->isConnected(), c.link == Case::connected) << c.name;
        }
        EXPECT_EQ(run({I::status}, link), c.summary) << c.name;
    }

    // Where no unit can run and no daemon answers, the summary ends with what to do.
    setState(false, false, Owner::agentDaemon);
    // Clears what the last table row left behind, so that neither the agent nor the studio counts
    // as holding the keyboard.
    control.agentBLEConnected = false;
    control.keyboard.reset();
    control.serviceProblem = "没有用户级 systemd：请手动运行守护进程。";
    // Only the tail is compared: the problem must stand on a line of its own, after a finished
    // sentence, with nothing following it.
    EXPECT_TRUE(run({I::status}, nullptr).endsWith("。\n没有用户级 systemd：请手动运行守护进程。"));
    control.serviceProblem.clear();
}

}  // namespace
