/*
 * Keeps one command entry per listed event in a Cursor hooks.json: install() writes them,
 * performRemoveUserMessage() takes them out, and reading() tells how those present compare with
 * what install() would write. OwnHookEntries decides which entries are ours; the others are put
 * back as they were. Both editing methods take the folder's lock before loading and hold it until
 * they return, so loading, editing and saving form one step among the holders of that lock.
 * reading() takes no lock and changes nothing.
 */
#include "agentmanager/CursorHookInstaller.h"

#include "agentmanager/AgentManagerLog.h"
#include "agentmanager/HookCommandLine.h"
#include "agentmanager/JsonTypeMismatch.h"
#include "agentmanager/OwnHookEntries.h"
#include "agentmanager/ToolFileCheck.h"
#include "agentmanager/ToolFolder.h"
#include "agentmanager/ToolJsonFile.h"
#include "agentmanager/ToolTextFile.h"
#include "foundation/FileLock.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

namespace {
const QLatin1String kHooksKey("hooks");
const QLatin1String kVersion("version");
}  // namespace

CursorHookInstaller::CursorHookInstaller(QString agentBinaryPath, QStringList events, QString hooksPath)
    : m_agentBinaryPath(std::move(agentBinaryPath)), m_events(std::move(events)), m_hooksPath(std::move(hooksPath))
{
}

// The other methods do not read this list: they go by m_events, which the constructor was given.
const QStringList& CursorHookInstaller::events()
{
    static const QStringList events{
        QStringLiteral("sessionStart"),      QStringLiteral("sessionEnd"),     QStringLiteral("preToolUse"),
        QStringLiteral("beforeShellExecution"), QStringLiteral("beforeMCPExecution"), QStringLiteral("beforeReadFile"),
        QStringLiteral("beforeSubmitPrompt"), QStringLiteral("postToolUse"),   QStringLiteral("stop"),
    };
    return events;
}

// reading() compares whole entries with this result, so a change to the command or the timeout
// makes hooks that are already installed read as older until the next install.
QJsonObject CursorHookInstaller::entryFor(const QString& event) const
{
    return QJsonObject{
        {QStringLiteral("command"), HookCommandLine::forEvent(m_agentBinaryPath, event)},
        {QStringLiteral("timeout"), timeoutFor(event)},
    };
}

int CursorHookInstaller::timeoutFor(const QString& event)
{
    if (event == QLatin1String("beforeSubmitPrompt"))
        return 30;
    static const QStringList twenty{
        QStringLiteral("preToolUse"),     QStringLiteral("beforeShellExecution"), QStringLiteral("beforeMCPExecution"),
        QStringLiteral("beforeReadFile"), QStringLiteral("sessionStart"),
    };
    // An event in neither group gets 10, so stop and postToolUse do, while preToolUse gets 20.
    return twenty.contains(event) ? 20 : 10;
}

std::optional<QJsonObject> CursorHookInstaller::loadSettings() const { return ToolJsonFile::load(m_hooksPath); }

bool CursorHookInstaller::saveSettings(const QJsonObject& settings) const
{
    return ToolJsonFile::save(m_hooksPath, settings, "saveCursorSettings");
}

QString CursorHookInstaller::unparseableText() const
{
    return QStringLiteral("Cursor Hooks：") + ToolFileCheck::jsonProblem(m_hooksPath);
}

QString CursorHookInstaller::install() const
{
    const QString folder = QFileInfo(m_hooksPath).absolutePath();
    QString folderError;
    if (!ToolFolder::create(folder, &folderError))
        return QStringLiteral("Cursor Hooks：无法创建目录 ") + folder + QStringLiteral("：") + folderError;
    const FileLock lock(FileLock::folderLockPath(folder));
    if (!lock.held())
        return QStringLiteral("Cursor Hooks：") + ToolTextFile::notLocked(lock, m_hooksPath);

    QJsonObject settings;
    // exists() follows links and is false for a link whose target is gone. The second test sends
    // such a link to loadSettings() instead of treating it as a missing file and starting from
    // empty settings.
    if (QFileInfo::exists(m_hooksPath) || QFileInfo(m_hooksPath).isSymLink()) {
        std::optional<QJsonObject> loaded = loadSettings();
        if (!loaded)
            return unparseableText();
        settings = std::move(*loaded);
    }
    const auto mismatch = [this](const QString& where, JsonTypeMismatch::Expected expected) {
        return QStringLiteral("Cursor Hooks：") + JsonTypeMismatch::text(m_hooksPath, where, expected);
    };

    const QJsonValue hooksValue = settings.value(kHooksKey);
    // A missing key is fine and starts as an empty object. A value of another type stops the
    // install, because toObject() would turn it into an empty object and the user's value would be
    // lost on saving.
    if (!hooksValue.isUndefined() && !hooksValue.isObject())
        return mismatch(kHooksKey, JsonTypeMismatch::Expected::Object);
    QJsonObject hooks = hooksValue.toObject();
    for (const QString& event : m_events) {
        // The same check for each listed event, made before any entry is changed.
        const QJsonValue entriesValue = hooks.value(event);
        if (!entriesValue.isUndefined() && !entriesValue.isArray())
            return mismatch(kHooksKey + QLatin1Char('.') + event, JsonTypeMismatch::Expected::Array);
    }
    // Ours under an event no longer listed go too, as the removal takes them.
    for (const QString& event : hooks.keys()) {
        // A value that is no array under an unlisted event is not ours to judge and stays as it
        // is.
        if (m_events.contains(event) || !hooks.value(event).isArray())
            continue;
        QJsonArray entries = hooks.value(event).toArray();
        // The event goes only if stripping emptied it; a list that was empty before is kept.
        if (OwnHookEntries::strip(entries) > 0 && entries.isEmpty())
            hooks.remove(event);
        else
            hooks.insert(event, entries);
    }
    for (const QString& event : m_events) {
        QJsonArray entries = hooks.value(event).toArray();
        // Stripping before appending leaves exactly one entry of ours, placed after the user's
        // own. A list with two of ours ends up with one, and a second install gives the same
        // result as the first.
        OwnHookEntries::strip(entries);
        entries.append(entryFor(event));
        hooks.insert(event, entries);
    }
    settings.insert(kHooksKey, hooks);
    // A version the file already has is kept, whatever its value.
    if (!settings.contains(kVersion))
        settings.insert(kVersion, 1);

    if (!saveSettings(settings))
        return QStringLiteral("Cursor Hooks：无法写入 ") + m_hooksPath + QStringLiteral("。请检查权限或磁盘空间。");
    qCInfo(lcAgentManager, "Cursor hooks 已写入");
    return {};
}

// With writeAndLog false it counts and reports but leaves the file alone. preferCompact gives an
// empty text for success only; failures and the cases with nothing to remove still return their
// message.
QString CursorHookInstaller::performRemoveUserMessage(bool writeAndLog, bool preferCompact) const
{
    if (!QFileInfo::exists(m_hooksPath) && !QFileInfo(m_hooksPath).isSymLink())
        return QStringLiteral("未找到用户级 ") + m_hooksPath
               + QStringLiteral("。\n\n若你只在**项目**里合并过 `.cursor/hooks.json`，需在该项目根目录中手动编辑或删除 Qivlet "
                                "相关条目，用户级里本来就没有可卸内容。");
    const FileLock lock(FileLock::folderLockPath(QFileInfo(m_hooksPath).absolutePath()));
    if (!lock.held())
        return ToolTextFile::notLocked(lock, m_hooksPath);
    std::optional<QJsonObject> settings = loadSettings();
    if (!settings)
        return unparseableText();
    const QJsonValue hooksValue = settings->value(kHooksKey);
    if (settings->isEmpty() || !hooksValue.isObject() || hooksValue.toObject().isEmpty())
        return QStringLiteral("hooks.json 中无「hooks」或为空，没有可移除的 Qivlet 项。");

    QJsonObject hooks = hooksValue.toObject();
    int removed = 0;
    for (const QString& event : hooks.keys()) {
        if (!hooks.value(event).isArray())
            continue;
        QJsonArray entries = hooks.value(event).toArray();
        // strip() edits the array in place and returns how many entries it took out.
        const int here = OwnHookEntries::strip(entries);
        removed += here;
        if (here > 0 && entries.isEmpty())
            hooks.remove(event);
        else
            hooks.insert(event, entries);
    }
    // Returns before any writing, so a file without entries of ours keeps its bytes.
    if (removed == 0)
        return QStringLiteral("在 ") + m_hooksPath
               + QStringLiteral(" 中**未发现**包含 `qivletconfig-agent` 或 `qivlet-state` 的 `command`。\n\n若 Hook 在**项目级** "
                                "`.cursor/hooks.json`，请在该仓库内手动删除；本按钮只改用户级 `~/.cursor/hooks.json`。");
    // An empty hooks object is dropped, which also lets the check for a file with nothing but the
    // version succeed.
    if (hooks.isEmpty())
        settings->remove(kHooksKey);
    else
        settings->insert(kHooksKey, hooks);
    // Nothing left but the version an install adds to a file it makes: the file goes.
    const QFileInfo file(m_hooksPath);
    // Matches just what install() adds by itself: a different version number or one more key keeps
    // the file.
    const bool onlyVersion = settings->keys() == QStringList{kVersion} && settings->value(kVersion) == QJsonValue(1);

    // The deletion comes last in the condition, so it runs only when all the other tests hold. If
    // it fails, the branch below saves the reduced settings instead. A link is never deleted; its
    // content is rewritten.
    if (writeAndLog && onlyVersion && file.isFile() && !file.isSymLink() && QFile::remove(m_hooksPath)) {
        qCInfo(lcAgentManager, "Cursor hooks: removed %ld qivlet command(s) and the file they alone filled", static_cast<long>(removed));
    } else if (writeAndLog) {
        if (!saveSettings(*settings)) {
            qCCritical(lcAgentManager, "removeCursorHooks: 无法写回 hooks.json");
            return QStringLiteral("已删除内存中的 Qivlet 条目，但**无法写回** ") + m_hooksPath
                   + QStringLiteral("。请检查对「用户目录下 .cursor」的写权限，或关闭占用该文件的其他应用后重试。");
        }
        qCInfo(lcAgentManager, "Cursor hooks: removed %ld qivlet command(s)", static_cast<long>(removed));
    }
    if (preferCompact)
        return {};
    return QStringLiteral("已从用户级 Cursor Hooks 中移除 Qivlet 相关条目（共 ") + QString::number(removed)
           + QStringLiteral(" 条子命令）。\n\n文件：") + m_hooksPath
           + QStringLiteral("\n\n若某仓库仍有**项目级** `.cursor/hooks.json` 且其中含有本工具，其优先级可能更高，需在该项目内同步删除或合并。");
}

HookReading CursorHookInstaller::reading() const
{
    HookReading reading = HookReading::noneIn(m_hooksPath);
    if (const QString problem = ToolFileCheck::jsonProblem(m_hooksPath); !problem.isEmpty()) {
        reading.state = HookState::unreadable;
        reading.problem = problem;
        return reading;
    }
    const std::optional<QJsonObject> settings = loadSettings();
    if (!settings)
        return reading;
    const QJsonObject hooks = settings->value(kHooksKey).toObject();
    bool any = false;
    // Stays true only if what is found equals what install() would write: our entries stand under
    // listed events alone, each is identical to entryFor(), and each listed event has one.
    bool exact = true;
    for (auto event = hooks.begin(); event != hooks.end(); ++event) {
        const bool listed = m_events.contains(event.key());
        int own = 0;
        for (const QJsonValue& entry : event.value().toArray()) {
            if (!OwnHookEntries::isOwn(entry))
                continue;
            any = true;
            ++own;
            exact = exact && listed && entry.toObject() == entryFor(event.key());
            const QString command = entry.toObject().value(QLatin1String("command")).toString();
            // One command that belongs to another installation is enough to make the result
            // foreign; with several, the last one found is reported.
            if (const std::optional<QString> other = HookCommandLine::otherInstallation(command, m_agentBinaryPath))
                reading.program = *other;
        }
        // Two equal entries of ours under stop give own == 2, which reads as older although each
        // entry matches.
        exact = exact && (!listed || own == 1);
    }
    // The loop above visits only events the file has, so a listed event that is missing altogether
    // is caught here.
    for (const QString& event : m_events)
        exact = exact && hooks.value(event).isArray();
    if (!any)
        return reading;
    // Another installation's program outweighs the comparison: the state is foreign even where
    // some entries match.
    reading.state = !reading.program.isEmpty() ? HookState::foreign : exact ? HookState::current : HookState::older;
    reading.line = OwnHookEntries::firstLine(m_hooksPath);
    return reading;
}
