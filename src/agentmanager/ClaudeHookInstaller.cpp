#include "agentmanager/ClaudeHookInstaller.h"

#include "agentmanager/AgentManagerLog.h"
#include "agentmanager/HookCommandLine.h"
#include "agentmanager/JsonTypeMismatch.h"
#include "agentmanager/OwnHookEntries.h"
#include "agentmanager/ToolFileCheck.h"
#include "agentmanager/ToolFolder.h"
#include "agentmanager/ToolJsonFile.h"
#include "foundation/JsonObjectFile.h"

#include <QFileInfo>
#include <QJsonArray>

namespace {

const QLatin1String kHooks("hooks");
const QLatin1String kMatcher("matcher");

// Strips own entries from every non-empty group whose "hooks" is an array; groups
// themselves always stay.
void stripGroups(QJsonArray& groups)
{
    for (qsizetype i = 0; i < groups.size(); ++i) {
        QJsonObject group = groups.at(i).toObject();
        if (group.isEmpty() || !group.value(kHooks).isArray())
            continue;
        QJsonArray entries = group.value(kHooks).toArray();
        OwnHookEntries::strip(entries);
        group.insert(kHooks, entries);
        groups.replace(i, group);
    }
}

qsizetype firstEmptyMatcherGroup(const QJsonArray& groups)
{
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QJsonValue matcher = groups.at(i).toObject().value(kMatcher);
        if (groups.at(i).isObject() && matcher.isString() && matcher.toString().isEmpty())
            return i;
    }
    return -1;
}

}  // namespace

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
    const JsonObjectFile::Contents contents = JsonObjectFile::load(m_settingsPath);
    std::optional<QJsonObject> settings;
    if (contents.loaded()) {
        settings = contents.object;
    } else if (contents.status == JsonObjectFile::Status::Missing) {
        const QString folder = QFileInfo(m_settingsPath).absolutePath();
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
    if (!hooksValue.isUndefined() && !hooksValue.isObject())
        return mismatch(kHooks, JsonTypeMismatch::Expected::Object);
    QJsonObject hooks = hooksValue.toObject();

    for (const QString& event : m_events) {
        const QJsonValue groupsValue = hooks.value(event);
        if (!groupsValue.isUndefined() && !groupsValue.isArray())
            return mismatch(kHooks + QLatin1Char('.') + event, JsonTypeMismatch::Expected::Array);
        QJsonArray groups = groupsValue.toArray();
        stripGroups(groups);

        const QJsonObject entry{
            {QStringLiteral("type"), QStringLiteral("command")},
            {QStringLiteral("command"), HookCommandLine::forEvent(m_agentBinaryPath, event)},
        };
        const qsizetype index = firstEmptyMatcherGroup(groups);
        if (index >= 0) {
            QJsonObject group = groups.at(index).toObject();
            const QJsonValue entriesValue = group.value(kHooks);
            if (!entriesValue.isUndefined() && !entriesValue.isArray())
                return mismatch(QStringLiteral("hooks.%1[%2].hooks").arg(event).arg(index),
                                JsonTypeMismatch::Expected::Array);
            QJsonArray entries = entriesValue.toArray();
            entries.append(entry);
            group.insert(kHooks, entries);
            groups.replace(index, group);
        } else {
            groups.append(QJsonObject{{kMatcher, QString()}, {kHooks, QJsonArray{entry}}});
        }
        hooks.insert(event, groups);
    }
    settings->insert(kHooks, hooks);

    if (!saveSettings(*settings))
        return QStringLiteral("Claude Hooks：无法写入 ") + m_settingsPath
               + QStringLiteral("。请检查该文件或父目录的权限/只读状态。");
    qCInfo(lcAgentManager, "Claude hooks 已写入 qivletconfig-agent hook 子命令");
    return {};
}

void ClaudeHookInstaller::remove() const { removeReport(); }

QString ClaudeHookInstaller::removeReport() const
{
    if (const QString problem = ToolFileCheck::jsonProblem(m_settingsPath); !problem.isEmpty())
        return QStringLiteral("Claude Hooks：") + problem;
    std::optional<QJsonObject> settings = loadSettings();
    if (!settings)
        return QStringLiteral("未找到 ") + m_settingsPath + QStringLiteral("，无需移除 Claude Hooks。");
    const bool hadOwn = detect();
    if (!settings->value(kHooks).isObject())
        return QStringLiteral("在 ") + m_settingsPath + QStringLiteral(" 中未发现 Qivlet 的 Claude Hooks。");
    QJsonObject hooks = settings->value(kHooks).toObject();
    for (const QString& event : m_events) {
        if (!hooks.value(event).isArray())
            continue;
        QJsonArray groups = hooks.value(event).toArray();
        stripGroups(groups);
        hooks.insert(event, groups);
    }
    settings->insert(kHooks, hooks);
    if (!saveSettings(*settings)) {
        qCCritical(lcAgentManager, "removeClaudeHooks: 无法写回 settings");
        return QStringLiteral("无法写回 ") + m_settingsPath + QStringLiteral("，Claude Hooks 未移除。请检查该文件的权限。");
    }
    qCInfo(lcAgentManager, "Claude hooks 中 qivlet 条目已移除");
    if (!hadOwn)
        return QStringLiteral("在 ") + m_settingsPath + QStringLiteral(" 中未发现 Qivlet 的 Claude Hooks。");
    return QStringLiteral("已从 ") + m_settingsPath + QStringLiteral(" 移除 Qivlet 的 Claude Hooks。");
}

bool ClaudeHookInstaller::detect() const
{
    const std::optional<QJsonObject> settings = loadSettings();
    if (!settings)
        return false;
    const QJsonObject hooks = settings->value(kHooks).toObject();
    for (auto event = hooks.begin(); event != hooks.end(); ++event) {
        const QJsonArray groups = event.value().toArray();
        for (const QJsonValue& group : groups) {
            if (OwnHookEntries::containsOwn(group.toObject().value(kHooks).toArray()))
                return true;
        }
    }
    return false;
}
