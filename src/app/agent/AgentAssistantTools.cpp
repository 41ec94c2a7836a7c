/*
 * Turns resolved intents into calls on the agent link or the navigation router and builds the
 * Chinese replies. Control runs from runAll to run, which refreshes the link and then branches on
 * the intent. Link operations are only requested here, so many replies send the user to the status
 * query for the outcome. The status summary and the hook installs instead read the link back and
 * word their reply from what it says.
 */
#include "app/agent/AgentAssistantTools.h"

#include "agentmanager/BluetoothHandOverTexts.h"
#include "app/agent/AgentLinkControl.h"
#include "app/agent/AgentLinkage.h"
#include "keyboard/QivletBLEManager.h"
#include "keyboard/QivletLiveState.h"
#include "navigation/StudioNavigationRouter.h"

#include <QStringList>

QString AgentAssistantTools::run(AgentAssistantIntent intent)
{
    using I = AgentAssistantIntent;
    // The branches below test isInstalled(), so the installation is re-read first. In a compound
    // request this happens before each intent, but the daemon's hold on the keyboard arrives later
    // and may still be the earlier one.
    m_control.refresh();
    switch (intent) {
    case I::status:
        return statusSummary();
    case I::help:
        return helpText();
    case I::enableLinkage:
        return enableLinkage();
    case I::installCursorHook: return installHooks(QStringLiteral("cursor"));
    case I::installClaudeHook: return installHooks(QStringLiteral("claude"));
    case I::installCodexHook: return installHooks(QStringLiteral("codex"));
    case I::installKimiHook: return installHooks(QStringLiteral("kimi"));
    case I::giveBluetoothToAgent:
        // Without the unit file the owner stays as it is, and the reply points to the one-step
        // linkage, which installs first.
        if (!m_control.isInstalled())
            return QStringLiteral("还没装守护进程。可以说「一键启用联动」，装好后再把蓝牙交给它。");
        m_control.setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon);
        return QStringLiteral("已将蓝牙占用切换为 Agent。Studio 会释放连接，由 Agent 接管灯条与拨杆联动。");
    case I::giveBluetoothToStudio:
        m_control.setBluetoothConnectionOwner(BluetoothConnectionOwner::qivletStudio);
        return QStringLiteral("已将蓝牙交回 Qivlet Studio，可以去「硬件设备」改键或同步配置。");
    case I::openMyDevices:
        StudioNavigationRouter::openDeviceManagement(true);
        return QStringLiteral("已打开「我的设备」详情，可在那里改名、看电量与系统控制。");
    case I::openApproveKey:
        openHardware(QivletStudioPart::key2);
        return QStringLiteral("已打开硬件设备 · Key 2（批准）。请在右侧 Inspector 修改绑定。");
    case I::openVoiceKey:
        openHardware(QivletStudioPart::key1);
        return QStringLiteral("已打开硬件设备 · Key 1（语音）。请在右侧 Inspector 修改绑定。");
    case I::openHardwareMode:
        StudioNavigationRouter::selectSettingsTab(QivletSettingsTab::hardware);
        return QStringLiteral("已打开「硬件设备」。请在画布下方的 Agent 模式分段切换 Claude / Cursor / Codex / custom。");
    case I::openStatusSection:
        StudioNavigationRouter::selectAgentSection(QivletAgentConfigSection::status);
        return QStringLiteral("已切换到「联动」页，可在那里一键启用、切蓝牙与管理 Hook。");
    case I::installAgent:
        if (m_control.isInstalled())
            return QStringLiteral("守护进程已经安装。可以说「一键启用联动」或「把蓝牙交给 Agent」。");
        m_control.install();
        return QStringLiteral("已开始安装并启用 Agent（含 Hook）。稍候可以说「查一下联动状态」确认。");
    case I::startAgent:
        // Only the install is requested in this case; neither the hand-over nor start() follows.
        if (!m_control.isInstalled()) {
            m_control.install();
            return QStringLiteral("检测到未安装，已开始安装并启用 Agent（含 Hook）。装好后会尝试启动。");
        }
        m_control.setBluetoothConnectionOwner(BluetoothConnectionOwner::agentDaemon);
        // Setting the current owner again normally does nothing, so this call is what brings up a
        // stopped daemon that already owns the keyboard.
        m_control.start();
        return QStringLiteral("已请求启动 Agent，并尽量把蓝牙交给它。可以说「查一下联动状态」确认是否在跑。");
    case I::stopAgent:
        m_control.stop();
        return QStringLiteral("已请求停止 Agent 守护进程。若要改键，可再说「把蓝牙交回 Studio」。");
    }
    // Reached only by a value outside the enumeration. The switch has no default, which lets the
    // compiler warn when a new intent lacks a case.
    return {};
}

QString AgentAssistantTools::runAll(const QList<AgentAssistantIntent>& intents)
{
    if (intents.isEmpty())
        return QStringLiteral("还没听懂。可以说「你能做什么」，或试试：「一键启用联动」「帮我查一下联动状态」「把蓝牙交给 Agent」。");
    if (intents.size() == 1)
        return run(intents.front());
    QStringList lines;
    // A refused intent does not stop the rest: if the hand-over to the agent is turned down, the
    // next intent still runs and gets its own number.
    for (qsizetype i = 0; i < intents.size(); ++i)
        lines << QString::number(i + 1) + QStringLiteral(". ") + run(intents.at(i));
    return lines.join(QLatin1Char('\n'));
}

QString AgentAssistantTools::helpText()
{
    // The compound sentence at the end resolves to the one-step linkage alone, as it passes both
    // the start test and the hand-over test of the router.
    return QStringLiteral("我是设备联动管家，可以用自然语言让我做事（本版不接云端大模型），例如：\n"
                          "· 「一键启用联动」（安装/启动守护进程并交蓝牙）\n"
                          "· 「帮我查一下联动状态」\n"
                          "· 「装一下 Cursor / Claude / Codex / Kimi 的 hook」\n"
                          "· 「把蓝牙交给 Agent」或「交回 Studio」\n"
                          "· 「打开联动页」「打开我的设备」「打开批准键 / 语音键」\n"
                          "也可以说复合句，比如「启动 Agent 并把蓝牙交给它」。");
}

// Only reads the link, relying on run() having refreshed it. Each part leaves its last sentence
// open, and the next part begins with the full stop and line break, so a part moved or dropped
// must keep that chain.
QString AgentAssistantTools::statusSummary() const
{
    const AgentLinkControl& c = m_control;
    QString text = QStringLiteral("守护进程：") + (c.isInstalled() ? QStringLiteral("已安装") : QStringLiteral("未安装"))
                   + QStringLiteral("，") + (c.isRunning() ? QStringLiteral("运行中") : QStringLiteral("未运行"));
    // This is who should have the keyboard, which can be the application after a failed hand-over;
    // who is really connected follows separately.
    text += QStringLiteral("。\n蓝牙占用：")
            + (c.bluetoothHolder() == BluetoothConnectionOwner::agentDaemon ? QStringLiteral("qivletconfig-agent")
                                                                                      : QStringLiteral("Qivlet Studio"))
            + QStringLiteral("；");
    // Who is connected, as every view says it.
    switch (c.keyboardHolder()) {
    case KeyboardHolder::agentDaemon: text += QStringLiteral("Agent 已连键盘"); break;
    case KeyboardHolder::qivletStudio: text += QStringLiteral("Studio 正连着键盘"); break;
    // The other copy may be unknown by now, so an empty holder stands in for it.
    case KeyboardHolder::anotherCopy:
        text += QStringLiteral("键盘") + BluetoothHandOverTexts::anotherCopyShort(c.anotherCopy().value_or(KeyboardClaim::Holder{}));
        break;
    case KeyboardHolder::nobody: text += QStringLiteral("键盘未连接"); break;
    }

    QStringList hooks;
    for (const AiToolStatus& tool : c.tools())
        if (tool.hooked())
            hooks << tool.badgeName;
    text += QStringLiteral("。\n")
            + (hooks.isEmpty() ? QStringLiteral("尚未安装任何 Hook") : QStringLiteral("Hook：") + hooks.join(QStringLiteral(" · ")));

    // The lever that counts (the keyboard's own while the application holds it, else
    // the daemon's); an unknown lever is never reported as automatic approval.
    const std::optional<int> lever = m_link ? m_link->liveState()->effectiveSwitchState() : std::nullopt;
    // Three outcomes: no value is unknown, 0 is automatic, and any other number is manual.
    text += QStringLiteral("。\n拨杆语义：")
            + (!lever ? QStringLiteral("未知") : *lever == 0 ? QStringLiteral("自动批准") : QStringLiteral("手动批准"))
            + QStringLiteral("（只读上报）。");
    if (!c.keyboardKeysProblem().isEmpty())
        text += QStringLiteral("\n") + c.keyboardKeysProblem();
    // A daemon started by hand can run without a service manager, so the problem is told only
    // while none runs. It then takes the place of the suggestion below.
    if (!c.serviceManagerProblem().isEmpty() && !c.isRunning())
        text += QStringLiteral("\n") + c.serviceManagerProblem();
    else if (!AgentLinkage::isReady(c))
        text += QStringLiteral("\n建议：可以说「一键启用联动」。");
    return text;
}

QString AgentAssistantTools::installHooks(const QString& id)
{
    m_control.installToolHooks(id);
    // An id that matches no tool gives an empty name here, not a failure.
    const QString tool = m_control.tool(id).value_or(AiToolStatus{}).badgeName;
    // Still running: its outcome comes as the link's alert, on the linkage page.
    if (m_control.isAgentOperationInProgress())
        return QStringLiteral("正在安装 %1 Hooks，结果会在「联动」页提示。").arg(tool);
    // Done at once: the manager's own words (what was written, or what was skipped
    // and why) are said here, in place of its alert.
    if (const std::optional<QString> outcome = m_control.agentUserAlert(); outcome && !outcome->isEmpty()) {
        // The outcome is a local copy, so clearing the alert does not lose the text returned next.
        m_control.dismissAgentUserAlert();
        return *outcome;
    }
    // Finished without an alert: whether the tool now holds hooks decides the reply.
    return m_control.hooked(id) ? QStringLiteral("%1 Hooks 已安装。").arg(tool)
                                    : QStringLiteral("没有装上 %1 Hooks，也没有得到原因；可到「联动」页查看日志。").arg(tool);
}

QString AgentAssistantTools::enableLinkage()
{
    // This step is also returned when the agent already holds the keyboard and the daemon was at
    // most started.
    if (AgentLinkage::enable(m_control) == AgentLinkage::Step::handOver)
        return QStringLiteral("已请求启用联动：蓝牙交给 Agent，并确保守护进程在跑。可以说「查一下联动状态」确认。");
    return QStringLiteral("已开始安装并启用联动（守护进程 + Hook）。装好后会尽量把蓝牙交给 Agent；可以说「查一下联动状态」确认。");
}

void AgentAssistantTools::openHardware(QivletStudioPart part)
{
    StudioNavigationRouter::openHardwarePart(QivletStudioParts::rawValue(part));
}
