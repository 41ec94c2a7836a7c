/*
 * Owns the AI tools and runs the steps that span them. Bringing them to current is a chain rather
 * than a loop, because an install may finish later: each tool's outcome is recorded before the
 * next tool starts. The steps share one outcome list, which goes to `done` at the end. Callbacks
 * keep the table and its tools by address, so the table must outlive a chain under way.
 */
#include "agentmanager/AiToolTable.h"

#include "agentmanager/AiToolTexts.h"
#include "agentmanager/ClaudeCodeTool.h"
#include "agentmanager/CodexHookInstaller.h"
#include "agentmanager/CodexTool.h"
#include "agentmanager/CursorTool.h"
#include "agentmanager/KimiTool.h"
#include "foundation/Paths.h"

#include <QObject>
#include <QPointer>

AiToolTable::AiToolTable(const AiToolContext& context)
{
    m_tools.push_back(std::make_unique<ClaudeCodeTool>(context));
    m_tools.push_back(std::make_unique<CursorTool>(context));
    m_tools.push_back(std::make_unique<CodexTool>(context));
    m_tools.push_back(std::make_unique<KimiTool>(context));
}

AiToolTable::~AiToolTable() = default;

const AiTool* AiToolTable::find(const QString& id) const
{
    for (const auto& tool : m_tools)
        if (tool->id() == id)
            return tool.get();
    return nullptr;
}

AiToolStatus AiToolTable::read(const AiTool& tool)
{
    AiToolStatus status{tool.id(), tool.name(), tool.badgeName(), tool.present(), {}, std::nullopt, {}};
    if (!status.present)
        return status;
    status.hooks = tool.hooks();
    // Trust is asked for only where hooks are found; otherwise `trusted` stays empty, which does
    // not mean refused.
    if (status.hooks.hooked())
        status.trusted = tool.trusted();
    status.note = tool.note();
    return status;
}

QList<AiToolStatus> AiToolTable::read() const
{
    QList<AiToolStatus> statuses;
    for (const auto& tool : m_tools)
        statuses << read(*tool);
    return statuses;
}

void AiToolTable::bringToCurrent(QObject* context, std::function<void(Outcomes)> done) const
{
    bringFrom(0, context, std::make_shared<Outcomes>(), std::move(done));
}

void AiToolTable::bringFrom(std::size_t index, QObject* context, std::shared_ptr<Outcomes> outcomes,
                            std::function<void(Outcomes)> done) const
{
    // With four tools, index 4 ends the chain. If no tool needed an install, this runs before
    // bringToCurrent() returns.
    if (index == m_tools.size()) {
        done(*outcomes);
        return;
    }
    const AiTool& tool = *m_tools[index];
    const AiToolStatus before = read(tool);
    // Reads the tool again, so that the outcome shows what its file holds now and not what the
    // install reported.
    const auto record = [&tool, outcomes](const QString& note) {
        const AiToolStatus after = read(tool);
        outcomes->append({tool.name(), note, after.hooked(), after.trusted == false, !after.present});
    };
    const auto next = [this, index, context, outcomes, done] { bringFrom(index + 1, context, outcomes, done); };
    // A tool that is not here answers why it was skipped, and writes nothing.
    if (before.present && (before.hooks.state == HookState::unreadable || before.hooks.state == HookState::current)) {
        // Current hooks without trust come here too: they are not installed again, and the note
        // says what the user still has to do.
        QString note;
        if (before.hooks.state == HookState::unreadable)
            note = before.hooks.problem;
        else if (before.hooks.state == HookState::current)
            note = before.trusted == false ? QStringLiteral("Hook 已是最新，未改动；") + CodexHookInstaller::trustOnceText()
                                           : QStringLiteral("Hook 已是最新，未改动。");
        record(note);
        next();
        return;
    }
    // If the context has gone, or was null from the start, the chain stops at this install and
    // `done` is never called.
    QPointer<QObject> alive(context);
    tool.install(context, [&tool, before, record, next, alive](const QString& text) {
        if (!alive)
            return;
        // A plain first install needs no words of its own ("Hook 已安装").
        const QString replaced = AiToolTexts::replaced(before.hooks);
        // Older hooks and an empty text give the replacement sentence followed by installedText();
        // a text from the install takes the place of installedText().
        record(text.isEmpty() && replaced.isEmpty() ? QString() : replaced + (text.isEmpty() ? tool.installedText() : text));
        next();
    });
}

void AiToolTable::removeAllAndLeaveManual() const
{
    // The manual lever first: what a lever sync set gives way to what the install
    // left, which the removal then puts back as the user had it.
    for (const auto& tool : m_tools) {
        tool->leaveManual();
        tool->remove();
    }
}

QStringList AiToolTable::watchedPaths()
{
    return {Paths::codexDir(), Paths::codexConfig(), Paths::claudeDir(), Paths::claudeSettings()};
}
