/*
 * Adds, removes and inspects this program's entries in Claude Code's settings, where "hooks" maps
 * an event to an array of groups and a group pairs a matcher with an array of entries. Installing
 * and removing load the whole object, edit copies in memory and touch the settings file only at
 * the end, so an early return leaves it as it was. Reading judges the file against the very
 * entries an install would write. All three walk the event list given to the constructor, so
 * entries under other events go unnoticed.
 */
#include "agentmanager/ClaudeHookInstaller.h"

#include "agentmanager/AgentManagerLog.h"
#include "agentmanager/HookCommandLine.h"
#include "agentmanager/JsonTypeMismatch.h"
#include "agentmanager/OwnHookEntries.h"
#include "agentmanager/ToolFileCheck.h"
#include "agentmanager/ToolFolder.h"
#include "agentmanager/ToolJsonFile.h"
#include "foundation/JsonObjectFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

namespace {

const QLatin1String kHooks("hooks");
const QLatin1String kMatcher("matcher");

// Strips own entries from every non-empty group whose "hooks" is an array, answering
// how many went. The groups stay, unless `dropEmptied`: then a group of nothing but
// a matcher and entries that were all ours goes too.
int stripGroups(QJsonArray& groups, bool dropEmptied)
{
    int removed = 0;
    // Runs backwards so that removeAt() does not shift the groups still to be visited.
    for (qsizetype i = groups.size() - 1; i >= 0; --i) {
        // Qt's JSON accessors return copies; the edits below reach `groups` only through
        // replace().
        QJsonObject group = groups.at(i).toObject();
        if (group.isEmpty() || !group.value(kHooks).isArray())
            continue;
        QJsonArray entries = group.value(kHooks).toArray();
        const int here = OwnHookEntries::strip(entries);
        removed += here;
        // Any further key keeps the group: {"matcher": "", "hooks": [ours]} can go, but with
        // another key beside them it stays with an empty array. `here > 0` spares a group that was
        // empty before.
        QJsonObject rest = group;
        rest.remove(kHooks);
        rest.remove(kMatcher);
        if (dropEmptied && here > 0 && entries.isEmpty() && rest.isEmpty()) {
            groups.removeAt(i);
            continue;
        }
        group.insert(kHooks, entries);
        groups.replace(i, group);
    }
    return removed;
}

qsizetype firstEmptyMatcherGroup(const QJsonArray& groups)
{
    // isString() matters because toString() is also empty for a missing or non-text matcher, which
    // must not match. With the matchers "Bash", "" the answer is 1.
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QJsonValue matcher = groups.at(i).toObject().value(kMatcher);
        if (groups.at(i).isObject() && matcher.isString() && matcher.toString().isEmpty())
            return i;
    }
    return -1;
}

}  // namespace

// reading() compares whole objects with this one, so any change to the keys or the command makes
// entries already on disk read as older until they are installed again.
QJsonObject ClaudeHookInstaller::entryFor(const QString& event) const
{
    return QJsonObject{
        {QStringLiteral("type"), QStringLiteral("command")},
        {QStringLiteral("command"), HookCommandLine::forEvent(m_agentBinaryPath, event)},
    };
}

// The command matters to install() alone, and there only by being empty or not.
ClaudeHookInstaller::ClaudeHookInstaller(QString agentBinaryPath, QStringList events, QString settingsPath,
                                         QString claudeCommand)
    : m_agentBinaryPath(std::move(agentBinaryPath))
    , m_events(std::move(events))
    , m_settingsPath(std::move(settingsPath))
    , m_claudeCommand(std::move(claudeCommand))
{
}

std::optional<QJsonObject> ClaudeHookInstaller::loadSettings() const { return ToolJsonFile::load(m_settingsPath); }

bool ClaudeHookInstaller::saveSettings(const QJsonObject& settings) const
{
    return ToolJsonFile::save(m_settingsPath, settings, "saveClaudeSettings");
}

QString ClaudeHookInstaller::install() const
{
    // Loaded with its status, since a missing file may be started afresh while one that fails to
    // load must not be overwritten.
    const JsonObjectFile::Contents contents = JsonObjectFile::load(m_settingsPath);
    std::optional<QJsonObject> settings;
    if (contents.loaded()) {
        settings = contents.object;
    } else if (contents.status == JsonObjectFile::Status::Missing) {
        const QString folder = QFileInfo(m_settingsPath).absolutePath();
        // Either sign of Claude Code is enough: the folder, or a command that has not made its
        // folder yet.
        if (!QFileInfo(folder).isDir() && m_claudeCommand.isEmpty())
            return QStringLiteral("Claude Hooks：未找到 Claude Code（没有 ~/.claude 文件夹，也没有 claude 命令），已跳过；"
                                  "装好 Claude Code 后再安装它的 Hook 即可。");
        QString error;
        if (!ToolFolder::create(folder, &error))
            return QStringLiteral("Claude Hooks：无法创建目录 ") + folder + QStringLiteral("：") + error;
        settings = QJsonObject();  // Claude Code's first run makes none
    } else {
        return QStringLiteral("Claude Hooks：") + ToolFileCheck::jsonProblem(m_settingsPath);
    }
    const auto mismatch = [this](const QString& where, JsonTypeMismatch::Expected expected) {
        return QStringLiteral("Claude Hooks：") + JsonTypeMismatch::text(m_settingsPath, where, expected);
    };

    const QJsonValue hooksValue = settings->value(kHooks);
    // A missing key is fine and becomes an empty object below. A null is present but no object, so
    // it is refused rather than replaced.
    if (!hooksValue.isUndefined() && !hooksValue.isObject())
        return mismatch(kHooks, JsonTypeMismatch::Expected::Object);
    QJsonObject hooks = hooksValue.toObject();

    for (const QString& event : m_events) {
        const QJsonValue groupsValue = hooks.value(event);
        if (!groupsValue.isUndefined() && !groupsValue.isArray())
            return mismatch(kHooks + QLatin1Char('.') + event, JsonTypeMismatch::Expected::Array);
        QJsonArray groups = groupsValue.toArray();
        // Our old entries go first, so installing twice leaves one entry per event, not two.
        // Emptied groups stay, so the entry can return to the same group.
        stripGroups(groups, false);

        const QJsonObject entry = entryFor(event);
        const qsizetype index = firstEmptyMatcherGroup(groups);
        if (index >= 0) {
            QJsonObject group = groups.at(index).toObject();
            const QJsonValue entriesValue = group.value(kHooks);
            // stripGroups() passes over a group whose "hooks" is no array, so the type has to be
            // checked here before appending. For the first group of Stop the place reads
            // "hooks.Stop[0].hooks".
            if (!entriesValue.isUndefined() && !entriesValue.isArray())
                return mismatch(QStringLiteral("hooks.%1[%2].hooks").arg(event).arg(index),
                                JsonTypeMismatch::Expected::Array);
            QJsonArray entries = entriesValue.toArray();
            entries.append(entry);
            group.insert(kHooks, entries);
            groups.replace(index, group);
        } else {
            // A group limited by a matcher is never borrowed; without one for the empty matcher, a
            // new group goes at the end and leaves the others' order alone.
            groups.append(QJsonObject{{kMatcher, QString()}, {kHooks, QJsonArray{entry}}});
        }
        hooks.insert(event, groups);
    }
    settings->insert(kHooks, hooks);

    if (!saveSettings(*settings))
        return QStringLiteral("Claude Hooks：无法写入 ") + m_settingsPath
               + QStringLiteral("。请检查该文件或父目录的权限/只读状态。");
    qCInfo(lcAgentManager, "Claude hooks 已写入 qivletconfig-agent hook 子命令");
    // Empty means success; the other returns carry a text for the user. remove() differs, as it
    // answers with a sentence on success too.
    return {};
}

const QStringList& ClaudeHookInstaller::events()
{
    // Removal walks this list as well: an event taken out of it would leave its installed entries
    // behind, and an event added makes existing installations read as older.
    static const QStringList events{
        QStringLiteral("Notification"), QStringLiteral("PermissionRequest"), QStringLiteral("PreToolUse"),
        QStringLiteral("PostToolUse"),  QStringLiteral("Stop"),              QStringLiteral("SubagentStop"),
        QStringLiteral("SessionStart"), QStringLiteral("SessionEnd"),        QStringLiteral("UserPromptSubmit"),
        QStringLiteral("TaskCompleted"), QStringLiteral("PreCompact"),
    };
    return events;
}

QString ClaudeHookInstaller::remove() const
{
    // Unusable files end here, so that an empty result from loadSettings() can be told as a file
    // not found.
    if (const QString problem = ToolFileCheck::jsonProblem(m_settingsPath); !problem.isEmpty())
        return QStringLiteral("Claude Hooks：") + problem;
    std::optional<QJsonObject> settings = loadSettings();
    if (!settings)
        return QStringLiteral("未找到 ") + m_settingsPath + QStringLiteral("，无需移除 Claude Hooks。");
    const QString nothing = QStringLiteral("在 ") + m_settingsPath + QStringLiteral(" 中未发现 Qivlet 的 Claude Hooks。");
    if (!settings->value(kHooks).isObject())
        return nothing;
    QJsonObject hooks = settings->value(kHooks).toObject();
    int removed = 0;
    for (const QString& event : m_events) {
        if (!hooks.value(event).isArray())
            continue;
        QJsonArray groups = hooks.value(event).toArray();
        const int here = stripGroups(groups, true);
        removed += here;
        // The event's key goes only when our removal emptied it; an array that was already empty
        // is kept.
        if (here > 0 && groups.isEmpty())
            hooks.remove(event);
        else
            hooks.insert(event, groups);
    }
    // Returns before any write, so a file without our entries is not reformatted.
    if (removed == 0)
        return nothing;
    if (hooks.isEmpty())
        settings->remove(kHooks);
    else
        settings->insert(kHooks, hooks);
    // Nothing left but what the install wrote into a file it made: the file goes too.
    const QFileInfo file(m_settingsPath);
    // isFile() follows links, so the link test is needed to keep a linked settings file from
    // losing its link. When the deletion fails, the condition is false and the empty object is
    // saved instead.
    if (settings->isEmpty() && file.isFile() && !file.isSymLink() && QFile::remove(m_settingsPath)) {
        qCInfo(lcAgentManager, "Claude hooks 已移除；settings.json 只剩下它们，已删除");
        return QStringLiteral("已从 ") + m_settingsPath + QStringLiteral(" 移除 Qivlet 的 Claude Hooks；文件里只剩下它们，已一并删除。");
    }
    if (!saveSettings(*settings)) {
        qCCritical(lcAgentManager, "removeClaudeHooks: 无法写回 settings");
        return QStringLiteral("无法写回 ") + m_settingsPath + QStringLiteral("，Claude Hooks 未移除。请检查该文件的权限。");
    }
    qCInfo(lcAgentManager, "Claude hooks 中 qivlet 条目已移除");
    return QStringLiteral("已从 ") + m_settingsPath + QStringLiteral(" 移除 Qivlet 的 Claude Hooks。");
}

HookReading ClaudeHookInstaller::reading() const
{
    HookReading reading = HookReading::noneIn(m_settingsPath);
    if (const QString problem = ToolFileCheck::jsonProblem(m_settingsPath); !problem.isEmpty()) {
        reading.state = HookState::unreadable;
        reading.problem = problem;
        return reading;
    }
    const std::optional<QJsonObject> settings = loadSettings();
    if (!settings)
        return reading;
    // Values of the wrong type become empty here and count as no hooks, whereas install() reports
    // them.
    const QJsonObject hooks = settings->value(kHooks).toObject();
    bool any = false;
    // Stays true only while every event has exactly one entry of ours, equal to the wanted one and
    // in the first group with an empty matcher, which is how install() leaves it.
    bool exact = true;
    for (const QString& event : m_events) {
        const QJsonArray groups = hooks.value(event).toArray();
        const qsizetype first = firstEmptyMatcherGroup(groups);
        const QJsonObject wanted = entryFor(event);
        int own = 0;
        for (qsizetype i = 0; i < groups.size(); ++i) {
            for (const QJsonValue& entry : groups.at(i).toObject().value(kHooks).toArray()) {
                if (!OwnHookEntries::isOwn(entry))
                    continue;
                any = true;
                ++own;
                // Without such a group `first` is -1, which no index equals, so the entry counts
                // as not exact.
                exact = exact && i == first && entry.toObject() == wanted;
                const QString command = entry.toObject().value(QLatin1String("command")).toString();
                // With several other installations, the last one met is the one named.
                if (const std::optional<QString> other = HookCommandLine::otherInstallation(command, m_agentBinaryPath))
                    reading.program = *other;
            }
        }
        // Also catches events without an entry: ten of eleven installed reads as older, not as
        // current.
        exact = exact && own == 1;
    }
    if (!any)
        return reading;
    // Another installation's program outranks the rest, so entries naming one are foreign even if
    // their layout is otherwise right.
    reading.state = !reading.program.isEmpty() ? HookState::foreign : exact ? HookState::current : HookState::older;
    reading.line = OwnHookEntries::firstLine(m_settingsPath);
    return reading;
}
