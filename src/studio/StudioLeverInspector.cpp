/*
 * Turns the state of the keyboard link and the agent manager into the texts, colours and flags of
 * the lever inspector. The constructor joins the signals of both sources into the single
 * changed(), after which views read everything again. isReady() is the centre: the readiness
 * texts, the checklist and the visibility of the buttons all derive from it, while the actions
 * only pass on to the agent manager or the studio.
 */
#include "studio/StudioLeverInspector.h"

#include "foundation/LinuxWording.h"
#include "keyboard/QivletBLEManager.h"
#include "keyboard/QivletLiveState.h"
#include "studio/QivletStudioViewModel.h"
#include "studio/StudioAgentControl.h"
#include "studio/StudioCanvasInputs.h"

StudioLeverInspector::StudioLeverInspector(QivletStudioViewModel& studio) : QObject(&studio), m_studio(studio)
{
    QivletBLEManager& link = studio.bleManager();
    connect(&link, &QivletBLEManager::switchStateChanged, this, &StudioLeverInspector::changed);
    connect(link.liveState(), &QivletLiveState::liveKeyboardSwitchStateChanged, this, &StudioLeverInspector::changed);
    // The shown lever reads the keyboard's byte only while connected.
    connect(&link, &QivletBLEManager::isConnectedChanged, this, &StudioLeverInspector::changed);
    // agent() looks the manager up on every call, but the signals are connected only here, so the
    // manager must be in the services before this object is built.
    if (StudioAgentControl* control = agent()) {
        for (auto signal : {&StudioAgentControl::isInstalledChanged, &StudioAgentControl::isRunningChanged,
                            &StudioAgentControl::hooksInstalledChanged, &StudioAgentControl::bluetoothOwnerChanged})
            connect(control, signal, this, &StudioLeverInspector::changed);
    }
}

StudioAgentControl* StudioLeverInspector::agent() const { return m_studio.services().agent; }

QString StudioLeverInspector::positionTitle() const { return m_studio.canvas()->switchTitle(); }

QString StudioLeverInspector::positionDotColor() const
{
    // The dot follows the studio's lever value, whereas showsAutoApprovalWarning() reads the
    // link's own byte; the two are separate sources and can differ.
    return m_studio.liveKeyboardSwitchState() == 0 ? QStringLiteral("green") : QStringLiteral("indigo");
}

bool StudioLeverInspector::showsAutoApprovalWarning() const { return m_studio.bleManager().switchState() == 0; }

bool StudioLeverInspector::isReady() const
{
    const StudioAgentControl* control = agent();
    // Without an agent manager the answer is false, never an error.
    return control && control->isInstalled() && control->isRunning() && control->hooksInstalled();
}

QString StudioLeverInspector::readinessSymbol() const
{
    return isReady() ? QStringLiteral("checkmark.seal.fill") : QStringLiteral("exclamationmark.circle.fill");
}

QString StudioLeverInspector::readinessColor() const
{
    return isReady() ? QStringLiteral("green") : QStringLiteral("orange");
}

QString StudioLeverInspector::readinessText() const
{
    return isReady() ? QStringLiteral("Agent 就绪：Claude / Cursor / Codex / Kimi 可随拨杆走批准。")
                     : QStringLiteral("需先安装 Agent 与 Hook，并把蓝牙交给 Agent；否则仅为状态显示。");
}

QList<StudioLeverInspector::ChecklistRow> StudioLeverInspector::checklist() const
{
    if (isReady())
        return {};
    const StudioAgentControl* control = agent();
    // The rows test the same three conditions as isReady(), so at least one is unticked whenever
    // the list shows. A condition added to one belongs in the other as well.
    return {{LinuxWording::text(LinuxWording::Text::agentServiceInstalledRow), control && control->isInstalled()},
            {QStringLiteral("Agent 已连接蓝牙"), control && control->isRunning()},
            {QStringLiteral("Claude / Cursor / Codex / Kimi Hook 已配置"), control && control->hooksInstalled()}};
}

QVariantList StudioLeverInspector::checklistRows() const
{
    QVariantList rows;
    for (const ChecklistRow& row : checklist())
        rows.append(QVariantMap{{QStringLiteral("label"), row.label}, {QStringLiteral("ok"), row.ok}});
    return rows;
}

bool StudioLeverInspector::showsInstallButton() const
{
    const StudioAgentControl* control = agent();
    // A missing manager counts as not installed.
    return !isReady() && !(control && control->isInstalled());
}

bool StudioLeverInspector::showsStartButton() const
{
    const StudioAgentControl* control = agent();
    // Needs an installed agent, so it never shows together with the install button. Installed and
    // running but without hooks, neither shows and only the device information button is left.
    return !isReady() && control && control->isInstalled() && !control->isRunning();
}

bool StudioLeverInspector::startButtonEnabled() const
{
    const StudioAgentControl* control = agent();
    // Ownership affects only this flag and its help text, not showsStartButton(), so the button
    // can be visible yet disabled.
    return control && !control->isBluetoothOwnedByStudio();
}

QString StudioLeverInspector::startButtonHelp() const
{
    // The other text also covers a missing manager, but the start button is hidden in that case.
    if (startButtonEnabled())
        return LinuxWording::text(LinuxWording::Text::agentServiceStartHelp);
    return QStringLiteral("当前由本 App 占用蓝牙。请打开下方「设备信息…」，在「蓝牙连接」里选「由 Agent 占用」后再启 "
                          "Agent；与设备信息里「启动」按钮规则一致。");
}

void StudioLeverInspector::install()
{
    if (StudioAgentControl* control = agent())
        control->install();
}

void StudioLeverInspector::start()
{
    // Bluetooth ownership is not tested here; callers go by startButtonEnabled() first.
    if (StudioAgentControl* control = agent())
        control->start();
}

void StudioLeverInspector::showDeviceInfo() { m_studio.showDeviceInfo(); }
