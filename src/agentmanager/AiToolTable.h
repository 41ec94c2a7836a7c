#pragma once

#include "agentmanager/AgentAlertText.h"
#include "agentmanager/AiTool.h"
#include "agentmanager/AiToolStatus.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QObject;

// The AI tools the linkage knows, in the order the views show them: Claude Code,
// Cursor, Codex, Kimi CLI. Everything the application does for a tool goes through
// its entry (AiTool); the table only reads them all and runs one step for each.
class AiToolTable {
public:
    explicit AiToolTable(const AiToolContext& context);
    ~AiToolTable();

    const std::vector<std::unique_ptr<AiTool>>& tools() const { return m_tools; }
    const AiTool* find(const QString& id) const;

    // Each tool read now; a tool not on this machine keeps its files unread.
    QList<AiToolStatus> read() const;
    static AiToolStatus read(const AiTool& tool);

    using Outcomes = QList<AgentAlertText::HookOutcome>;
    // Brings every tool on this machine to current, one after another: installs
    // where there are none of our hooks, renews older or foreign ones, leaves current
    // ones and files their tool could not read alone. `done` gets one outcome per
    // tool, in table order, with the tool as it reads afterwards, on the context's
    // thread unless `context` has gone.
    void bringToCurrent(QObject* context, std::function<void(Outcomes)> done) const;

    // Takes our hooks out of every tool's file and leaves each as the manual lever does.
    void removeAllAndLeaveManual() const;

    // The files and folders whose changes a shown page follows (Codex records its
    // trust in its configuration while the user works in it).
    static QStringList watchedPaths();

private:
    void bringFrom(std::size_t index, QObject* context, std::shared_ptr<Outcomes> outcomes,
                   std::function<void(Outcomes)> done) const;

    std::vector<std::unique_ptr<AiTool>> m_tools;
};
