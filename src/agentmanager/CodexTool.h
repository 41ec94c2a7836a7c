#pragma once

#include "agentmanager/AiTool.h"

// Codex: its hook block in ~/.codex/config.toml (CodexHookInstaller), on this machine
// when ~/.codex exists or its command is found. It runs our hooks only once the user
// trusts them in its own review; after each install the Codex command is made usable
// from a terminal where it is not (CodexCliPathRepair).
class CodexTool : public AiTool {
public:
    explicit CodexTool(AiToolContext context) : m_context(std::move(context)) {}

    QString id() const override { return QStringLiteral("codex"); }
    QString name() const override { return QStringLiteral("Codex"); }
    QString badgeName() const override { return QStringLiteral("Codex"); }
    bool present() const override;
    HookReading hooks() const override;
    std::optional<bool> trusted() const override;
    // Never answers the empty text: it says whether Codex must trust the hooks (again).
    void install(QObject* context, Completion done) const override;
    QString installedText() const override;
    QString remove() const override;
    // Codex keeps asking: the top-level approval_policy = "on-request" (ManualLeverSettings).
    void leaveManual() const override;

private:
    AiToolContext m_context;
};
