#pragma once

#include "agentmanager/AgentAlertText.h"
#include "agentmanager/BluetoothHandOverTexts.h"
#include "agentmanager/ClaudePermissionMode.h"
#include "agentmanager/CodexHookInstaller.h"
#include "agentmanager/LaunchAgentTexts.h"
#include "app/agent/AgentLinkControl.h"
#include "studio/StudioFactoryKeys.h"

#include <QStringList>

// A still agent link for screenshots: its flags come from a list of words
// ("installed", "running", "ble": the daemon is connected to the keyboard, "studio":
// the application is, "daemon", "busy", "missing", "claude", "cursor", "codex", "kimi",
// "alert"; "claudeOlder", "cursorOlder", "codexOlder", "kimiOlder": that tool's hooks from an
// earlier build; "noclaude", "nocursor", "nocodex", "nokimi", "notools": that tool (every tool) not on
// this machine; "fellback": the daemon is the owner but the application holds the keyboard;
// "anothercopy": another copy of the application on display :1 holds it (the link then
// connects nothing);
// "nosystemd": no user service manager answers; "lent": the keyboard lent for an edit; "startFailed": the alert of a start
// whose daemon did not come up, with the tool's output as its details;
// "installFailed": the alert of an install without a user service manager, the
// hooks' results as one line per tool in its details; "codexBroken": Codex's file is not TOML; "claudeAuto": Claude Code decides
// by itself, as its release does by default; "foreignSocket": another user holds the
// socket's path; "shippedKeys": the keyboard may still play its shipped reject key);
// every operation does nothing.
class ScreenshotAgentLink final : public AgentLinkControl {
public:
    explicit ScreenshotAgentLink(const QStringList& words)
        : m_words(words)
    {
    }

    bool isInstalled() const override { return has("installed"); }
    bool isRunning() const override { return has("running"); }
    bool isAgentBLEConnected() const override { return has("ble"); }
    QList<AiToolStatus> tools() const override
    {
        const auto tool = [this](const char* id, const char* name, const char* badge) {
            const QString key = QString::fromLatin1(id);
            const bool absent = has("notools") || m_words.contains(QStringLiteral("no") + key);
            AiToolStatus status{key, QString::fromLatin1(name), QString::fromLatin1(badge), !absent, {}, {}, {}};
            if (absent)
                return status;
            const QString file = QStringLiteral("/home/you/.%1/%2").arg(key, key == QLatin1String("cursor") ? QStringLiteral("hooks.json")
                                                                        : key == QLatin1String("claude") ? QStringLiteral("settings.json")
                                                                                                         : QStringLiteral("config.toml"));
            status.hooks = HookReading::noneIn(file);
            if (m_words.contains(key))
                status.hooks = {HookState::current, file, 40, {}, {}};
            else if (m_words.contains(key + QStringLiteral("Older")))
                status.hooks = {HookState::older, file, 40, {}, {}};
            if (status.hooks.hooked() && key == QLatin1String("codex"))
                status.trusted = !has("untrusted");
            return status;
        };
        AiToolStatus claude = tool("claude", "Claude Code", "Claude");
        if (claude.present && has("claudeAuto"))
            claude.note = ClaudePermissionMode::sentence({}, QString::fromLatin1(ClaudePermissionMode::kAutoByDefaultRelease));
        AiToolStatus codex = tool("codex", "Codex", "Codex");
        if (codex.present && has("codexBroken"))
            codex.hooks = {HookState::unreadable, QStringLiteral("/home/you/.codex/config.toml"), 12,
                           QStringLiteral("/home/you/.codex/config.toml 第 12 行：同一个表被定义了两次，不是有效的 TOML。"
                                          "为免工具读不了自己的配置，文件未作任何改动；请修正后再试。"),
                           {}};
        return {claude, tool("cursor", "Cursor", "Cursor"), codex, tool("kimi", "Kimi CLI", "Kimi")};
    }
    QString keyboardKeysProblem() const override
    {
        return has("shippedKeys") ? StudioFactoryKeys::problem(QivletStudioDraft::defaultDraft(), StudioFactoryKeys::shippedDraft())
                                  : QString();
    }
    QString socketProblem() const override
    {
        return has("foreignSocket") ? LaunchAgentTexts::socketHeldByOtherUser(QStringLiteral("/tmp/qivlet.sock"), 1001) : QString();
    }
    BluetoothConnectionOwner bluetoothConnectionOwner() const override
    {
        return has("daemon") ? BluetoothConnectionOwner::agentDaemon : BluetoothConnectionOwner::qivletStudio;
    }
    BluetoothConnectionOwner bluetoothHolder() const override
    {
        return has("fellback") ? BluetoothConnectionOwner::qivletStudio : bluetoothConnectionOwner();
    }
    KeyboardHolder keyboardHolder() const override
    {
        return has("studio")        ? KeyboardHolder::qivletStudio
               : has("ble")         ? KeyboardHolder::agentDaemon
               : has("anothercopy") ? KeyboardHolder::anotherCopy
                                    : KeyboardHolder::nobody;
    }
    std::optional<KeyboardClaim::Holder> anotherCopy() const override
    {
        if (!has("anothercopy"))
            return std::nullopt;
        KeyboardClaim::Holder holder;
        holder.display = QStringLiteral(":1");
        return holder;
    }
    QString keyboardProblem() const override
    {
        return anotherCopy() ? BluetoothHandOverTexts::anotherCopyHolds(*anotherCopy()) : QString();
    }
    bool isKeyboardLent() const override { return has("lent"); }
    QString serviceManagerProblem() const override
    {
        return has("nosystemd") ? LaunchAgentTexts::serviceManagerMissing(QStringLiteral("systemctl --user"), kHandStart)
                                : QString();
    }
    bool isAgentOperationInProgress() const override { return has("busy"); }
    bool agentExecutablePresent() const override { return !has("missing"); }
    std::optional<QString> agentUserAlert() const override
    {
        if (has("installFailed"))
            return LaunchAgentTexts::serviceManagerMissing(QStringLiteral("systemctl --user"), kHandStart)
                   + AgentAlertText::hooksAfterFailure(installedHooks());
        if (has("startFailed"))
            return LaunchAgentTexts::notRunning(QStringLiteral("systemctl --user"), QStringLiteral("/run/user/1000/qivlet.sock"),
                                                logFilePath());
        return has("alert") ? std::optional<QString>(QStringLiteral("已安装 Cursor Hooks。")) : std::nullopt;
    }
    QString agentUserAlertDetails() const override
    {
        if (has("installFailed"))
            return LaunchAgentTexts::details({{QStringLiteral("systemctl --user"), QStringLiteral("Failed to connect to bus: No medium found")}})
                   + QStringLiteral("\n\n") + AgentAlertText::hookLines(installedHooks());
        if (!has("startFailed"))
            return {};
        return LaunchAgentTexts::details(
            {{QStringLiteral("systemctl --user enable --now"), QStringLiteral("Failed to enable unit: Unit file lab.morvu.qivletconfig.agent.service does not exist.")},
             {QStringLiteral("systemctl --user start"), QStringLiteral("Job for lab.morvu.qivletconfig.agent.service failed because the control process exited with error code.")}});
    }
    QList<AgentAlertText::HookOutcome> installedHooks() const
    {
        return {{QStringLiteral("Claude Code"), {}, true},
                {QStringLiteral("Cursor"), {}, true},
                {QStringLiteral("Codex"), QStringLiteral("Codex Hooks 已写入 ~/.codex/config.toml。") + CodexHookInstaller::trustOnceText(), true,
                 has("untrusted")},
                {QStringLiteral("Kimi CLI"), QStringLiteral("未找到可修补的 kimi-cli，已跳过。"), true}};
    }
    QString agentBinaryPath() const override { return QStringLiteral("/opt/qivlet/qivletconfig-agent"); }
    QString logFilePath() const override { return QStringLiteral("/tmp/agent.log"); }

    void dismissAgentUserAlert() override {}
    void presentAgentUserAlert(const QString&) override {}
    void refresh() override {}
    void install() override {}
    void start() override {}
    void stop() override {}
    void uninstall() override {}
    void setBluetoothConnectionOwner(BluetoothConnectionOwner) override {}
    void installToolHooks(const QString&) override {}
    void removeToolHooks(const QString&) override {}
    void bringToolsToCurrent() override {}
    QString mergeUserCursorCliConfigForShellAutoApprove() override { return {}; }
    QString mergeUserCursorPermissionsJsonForAgentTUI() override { return {}; }

private:
    static inline const QString kHandStart = QStringLiteral("/opt/qivlet/qivletconfig-agent --socket /run/user/1000/qivlet.sock");
    bool has(const char* word) const { return m_words.contains(QLatin1String(word)); }
    QStringList m_words;
};
