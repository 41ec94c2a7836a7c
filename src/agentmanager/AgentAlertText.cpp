/*
 * Builds the Chinese sentences that tell how the installation of the agent and its hooks went.
 * tools() picks the hooked or the unhooked names, hookClause() joins both lists and detailsNote()
 * closes the sentence; installed() and hooksAfterFailure() differ in what they put in front.
 * hookLines() gives the reports tool by tool.
 */
#include "agentmanager/AgentAlertText.h"

#include <QRegularExpression>
#include <QStringList>

namespace AgentAlertText {

namespace {

QString tools(const QList<HookOutcome>& hooks, bool installed)
{
    QStringList names;
    for (const HookOutcome& hook : hooks)
        if (!hook.absent && hook.installed == installed)
            names << hook.tool;
    return names.join(QStringLiteral("、"));
}

// ", and for A、B installed the hooks; C's were not" — empty parts left out.
QString hookClause(const QList<HookOutcome>& hooks, const QString& lead)
{
    QString clause;
    if (const QString done = tools(hooks, true); !done.isEmpty())
        clause += lead + done + QStringLiteral(" 安装了 Hook");
    // The semicolon is needed just when hooked tools came first; with failures alone the clause
    // starts with the tool names, and installed() relies on that difference.
    if (const QString missing = tools(hooks, false); !missing.isEmpty())
        clause += (clause.isEmpty() ? QString() : QStringLiteral("；")) + missing + QStringLiteral(" 的 Hook 没有装上");
    return clause;
}

// The closing parenthesis: where the results are, and the one step a tool still waits for.
QString detailsNote(const QList<HookOutcome>& hooks, const QString& where)
{
    QStringList waiting;
    for (const HookOutcome& hook : hooks)
        if (hook.installed && hook.awaitsTrust)
            waiting << hook.tool;
    if (waiting.isEmpty())
        return QStringLiteral("（") + where + QStringLiteral("）。");
    return QStringLiteral("（") + where + QStringLiteral("；") + waiting.join(QStringLiteral("、"))
           + QStringLiteral(" 要先信任一次这些 Hook 才会运行：重启它，在“Hooks need review”中选“Trust all and continue”）。");
}

}  // namespace

QString plain(QString text)
{
    text.remove(QStringLiteral("**"));
    text.remove(QLatin1Char('`'));
    return text;
}

QString hookLines(const QList<HookOutcome>& hooks)
{
    static const QRegularExpression breaks(QStringLiteral("\\s*\\n+\\s*"));
    QStringList lines;
    for (const HookOutcome& hook : hooks) {
        // Trimmed once the marks are gone, so a note of nothing but marks or blanks counts as
        // empty and gets a fixed sentence instead.
        const QString note = plain(hook.note).trimmed().replace(breaks, QStringLiteral(" "));
        lines << hook.tool + QStringLiteral("：")
                     + (!note.isEmpty() ? note : hook.installed ? QStringLiteral("Hook 已安装。") : QStringLiteral("Hook 未安装。"));
    }
    return lines.join(QLatin1Char('\n'));
}

QString installed(bool daemonEnabled, const QList<HookOutcome>& hooks)
{
    const QString daemon = daemonEnabled ? QStringLiteral("已安装并启用守护进程") : QStringLiteral("已安装守护进程");
    const QString clause = hookClause(hooks, QStringLiteral("，并为 "));
    // A clause with hooked tools brings its own comma; one with failures alone gets a semicolon,
    // as in 已安装守护进程；Codex 的 Hook 没有装上. When every tool is absent the clause is empty, yet the note
    // about the details still follows.
    return daemon + (clause.startsWith(QStringLiteral("，")) || clause.isEmpty() ? clause : QStringLiteral("；") + clause)
           + (hooks.isEmpty() ? QStringLiteral("。") : detailsNote(hooks, QStringLiteral("各工具的结果见「详情」")));
}

QString hooksAfterFailure(const QList<HookOutcome>& hooks)
{
    const QString clause = hookClause(hooks, QStringLiteral("已照常为 "));
    return clause.isEmpty() ? QString() : clause + detailsNote(hooks, QStringLiteral("见「详情」"));
}

}  // namespace AgentAlertText
