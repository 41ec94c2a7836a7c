#pragma once

#include "agentmanager/AiTool.h"

// Claude Code: its hooks in ~/.claude/settings.json (ClaudeHookInstaller), on this
// machine when ~/.claude exists or its command is found; its own permission mode is
// the page's note (ClaudePermissionMode).
class ClaudeCodeTool : public AiTool {
public:
    explicit ClaudeCodeTool(AiToolContext context) : m_context(std::move(context)) {}

    QString id() const override { return QStringLiteral("claude"); }
    QString name() const override { return QStringLiteral("Claude Code"); }
    QString badgeName() const override { return QStringLiteral("Claude"); }
    bool present() const override;
    HookReading hooks() const override;
    QString note() const override;
    void install(QObject* context, Completion done) const override;
    QString installedText() const override;
    // Also deletes the script of the earliest builds, ~/.claude/hooks/qivlet-state.sh.
    QString remove() const override;

    // The claude command, on the search path or in ~/.local/bin (where its own
    // installer puts it, and which a desktop session's search path may lack).
    static QString command();

private:
    AiToolContext m_context;
};
