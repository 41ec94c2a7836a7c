/*
 * Answers questions about the AI tools by searching the list from tools() on every call, so
 * nothing is cached here.
 */
#include "app/agent/AgentLinkControl.h"

#include <QStringList>

#include <algorithm>

std::optional<AiToolStatus> AgentLinkControl::tool(const QString& id) const
{
    for (const AiToolStatus& status : tools())
        if (status.id == id)
            return status;
    return std::nullopt;
}

bool AgentLinkControl::hooksInstalled() const
{
    // tools() returns by value: both iterators must come from this one copy, since two calls would
    // give iterators of different lists.
    const QList<AiToolStatus> all = tools();
    return std::any_of(all.cbegin(), all.cend(), [](const AiToolStatus& tool) { return tool.hooked(); });
}

QString AgentLinkControl::hookFileProblem() const
{
    QStringList problems;
    for (const AiToolStatus& tool : tools())
        if (tool.present && tool.hooks.state == HookState::unreadable)
            problems << tool.name + QStringLiteral("：") + tool.hooks.problem;
    return problems.join(QLatin1Char('\n'));
}
