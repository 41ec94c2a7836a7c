/*
 * Adds fixed allowances to Cursor's two permission files and answers what happened as a text for
 * the user. Both merges take the same path: create the folder, take its lock, load, check and back
 * up the file, extend the parsed object in memory, then save it whole. The helpers answer the
 * empty text when the merge may go on, and any other text ends the merge as its answer. The lock
 * is held until the merge returns, so the load, the backup and the save form one step for other
 * holders of that lock.
 */
#include "agentmanager/CursorPermissionMerges.h"

#include "agentmanager/AgentManagerLog.h"
#include "agentmanager/JsonTypeMismatch.h"
#include "agentmanager/ToolFolder.h"
#include "agentmanager/ToolJsonFile.h"
#include "agentmanager/ToolTextFile.h"
#include "foundation/FileLock.h"
#include "foundation/JsonObjectFile.h"

#include <QFileInfo>
#include <QJsonArray>

#include <functional>

namespace {

// Used by the type checks and by the edits alike, so that the member checked is the member
// changed.
const QLatin1String kPermissions("permissions");
const QLatin1String kAllow("allow");
const QLatin1String kTerminalAllowlist("terminalAllowlist");

QString backupPathOf(const QString& path) { return path + QStringLiteral(".qivlet.bak"); }

// The first part of both merges, run under the folder's lock: read the file (a missing
// one is the empty object), refuse one that is not a JSON object or that fails the
// merge's own check, then keep its bytes as they were in the backup. The empty text
// when the merge may go on; nothing is written before it does.
QString loadAndBackUp(const QString& path, QJsonObject& object, const std::function<QString(const QJsonObject&)>& check,
                      const std::function<QString(const QString& backup, const QString& error)>& backupFailure)
{
    JsonObjectFile::Contents contents = JsonObjectFile::load(path);
    // A missing file has nothing to check or back up: the object stays empty, and a backup from an
    // earlier run stays as it was.
    if (contents.status == JsonObjectFile::Status::Missing)
        return {};
    if (!contents.loaded())
        return QStringLiteral("无法解析 ") + path
               + QStringLiteral("（无法读取、非合法 JSON 或顶层不是对象），未修改该文件，也未覆盖原有备份。请用编辑器打开修正后再试。");
    // The check comes before the copy, so a refused file does not replace the previous backup.
    if (QString refused = check(contents.object); !refused.isEmpty())
        return refused;
    // Written whole and atomically, so a failed copy leaves the previous backup in place.
    AtomicFile::Options options;
    options.createParentDirs = false;
    options.replaceUnreadable = true;
    const QString backup = backupPathOf(path);
    // The bytes come from the same read as the parsed object, so the backup is exactly what the
    // merge starts from, with the user's own layout.
    if (const AtomicFile::Result copied = AtomicFile::write(backup, contents.bytes, options); !copied)
        return backupFailure(backup, copied.error);
    object = std::move(contents.object);
    return {};
}

// Runs before the lock is taken, so a merge that fails later can leave a new, empty folder behind.
QString createFolder(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    QString error;
    if (ToolFolder::create(folder, &error))
        return {};
    return QStringLiteral("无法创建目录 ") + folder + QStringLiteral("：") + error;
}

// Appends each of the texts that the list does not hold yet; answers how many.
int appendMissing(QJsonArray& list, const QStringList& texts)
{
    // Taken once, before the loop, so the texts must differ among themselves: one given twice
    // would be appended twice. The comparison is exact and case-sensitive; elements that are not
    // strings are passed over here but stay in the list. With "git" and "ls" present,
    // terminalPrefixes() adds 19 of its 21 entries.
    const QStringList present = CursorPermissionMerges::stringArrayValue(QJsonValue(list));
    int added = 0;
    for (const QString& text : texts) {
        if (present.contains(text))
            continue;
        list.append(text);
        ++added;
    }
    return added;
}

}  // namespace

// The rules are compared as whole texts, so "Shell(*)" in the user's list does not stop the
// narrower ones from being appended.
const QStringList& CursorPermissionMerges::shellAllowRules()
{
    static const QStringList rules{
        QStringLiteral("Shell(*)"),       QStringLiteral("Shell(cd)"),  QStringLiteral("Shell(swift)"),
        QStringLiteral("Shell(xcodebuild)"), QStringLiteral("Shell(git)"), QStringLiteral("Shell(python3)"),
        QStringLiteral("Shell(npm)"),     QStringLiteral("Shell(cargo)"), QStringLiteral("Shell(curl)"),
        QStringLiteral("Shell(ls)"),
    };
    return rules;
}

const QStringList& CursorPermissionMerges::terminalPrefixes()
{
    static const QStringList prefixes{
        QStringLiteral("cd"),      QStringLiteral("swift"), QStringLiteral("swift build"), QStringLiteral("xcodebuild"),
        QStringLiteral("git"),     QStringLiteral("npm"),   QStringLiteral("yarn"),        QStringLiteral("pnpm"),
        QStringLiteral("bun"),     QStringLiteral("deno"),  QStringLiteral("node"),        QStringLiteral("make"),
        QStringLiteral("cargo"),   QStringLiteral("go"),    QStringLiteral("python3"),     QStringLiteral("python"),
        QStringLiteral("bash"),    QStringLiteral("zsh"),   QStringLiteral("sh"),          QStringLiteral("curl"),
        QStringLiteral("ls"),
    };
    return prefixes;
}

// Elements that are not strings are dropped, so the result can be shorter than the array: ["a", 1,
// "b"] gives "a" and "b".
QStringList CursorPermissionMerges::stringArrayValue(const std::optional<QJsonValue>& value)
{
    QStringList texts;
    if (!value || !value->isArray())
        return texts;
    const QJsonArray array = value->toArray();
    for (const QJsonValue& element : array) {
        if (element.isString())
            texts.append(element.toString());
    }
    return texts;
}

CursorPermissionMerges::CursorPermissionMerges(QString cliConfigPath, QString permissionsPath)
    : m_cliConfigPath(std::move(cliConfigPath)), m_permissionsPath(std::move(permissionsPath))
{
}

std::optional<QJsonObject> CursorPermissionMerges::loadCursorCliConfig() const { return ToolJsonFile::load(m_cliConfigPath); }

bool CursorPermissionMerges::saveCursorCliConfig(const QJsonObject& config) const
{
    return ToolJsonFile::save(m_cliConfigPath, config, "saveCursorCliConfig");
}

std::optional<QJsonObject> CursorPermissionMerges::loadCursorPermissionsJson() const
{
    return ToolJsonFile::load(m_permissionsPath);
}

bool CursorPermissionMerges::saveCursorPermissionsJson(const QJsonObject& permissions) const
{
    return ToolJsonFile::save(m_permissionsPath, permissions, "saveCursorPermissionsJson");
}

// For a missing file the result is version 1, the ten rules under permissions.allow, an empty
// permissions.deny and approvalMode "auto". A second run adds 0 rules but still backs up and
// saves, so the backup then holds the outcome of the first run.
QString CursorPermissionMerges::mergeUserCursorCliConfigForShellAutoApprove() const
{
    const QString& file = m_cliConfigPath;
    if (QString failure = createFolder(file); !failure.isEmpty())
        return failure;
    const FileLock lock(FileLock::folderLockPath(QFileInfo(file).absolutePath()));
    if (!lock.held())
        return ToolTextFile::notLocked(lock, file);

    // The values this merge extends must be of the expected types; any other value is
    // the user's and stays, so nothing is written then.
    const auto check = [&file](const QJsonObject& current) -> QString {
        // A missing member is undefined and passes; an explicit null is a value of the wrong type
        // and is refused.
        const QJsonValue permissions = current.value(kPermissions);
        if (!permissions.isUndefined() && !permissions.isObject())
            return JsonTypeMismatch::text(file, kPermissions, JsonTypeMismatch::Expected::Object);
        // toObject() of a missing "permissions" is an empty object, so "allow" is then undefined
        // and passes too.
        const QJsonValue allow = permissions.toObject().value(kAllow);
        if (!allow.isUndefined() && !allow.isArray())
            return JsonTypeMismatch::text(file, QStringLiteral("permissions.allow"), JsonTypeMismatch::Expected::Array);
        return {};
    };
    QJsonObject config;
    // From here on the backup exists if the file did, and the types of "permissions" and "allow"
    // are known.
    if (QString failure = loadAndBackUp(file, config, check,
                                        [&file](const QString& backup, const QString& error) {
                                            return QStringLiteral("已存在 ") + file + QStringLiteral(" 但无法复制备份到 ")
                                                   + backup + QStringLiteral("：") + error;
                                        });
        !failure.isEmpty())
        return failure;

    if (!config.contains(QLatin1String("version")))
        config.insert(QStringLiteral("version"), 1);
    // A missing member becomes an empty object or array here. Only the check above makes these
    // conversions harmless: without it, a value of another type would also turn empty and be
    // overwritten.
    QJsonObject permissions = config.value(kPermissions).toObject();
    QJsonArray allow = permissions.value(kAllow).toArray();
    const int added = appendMissing(allow, shellAllowRules());
    // QJsonObject hands out copies, so the list goes back into "permissions" and that back into
    // the config; without both inserts the added rules would not reach the file.
    permissions.insert(kAllow, allow);
    // An existing "deny" stays whatever it holds, as its type is not checked.
    if (!permissions.contains(QLatin1String("deny")))
        permissions.insert(QStringLiteral("deny"), QJsonArray());
    config.insert(kPermissions, permissions);
    // Unlike the lists, this value is replaced and not merged; an earlier mode is then found only
    // in the backup.
    config.insert(QStringLiteral("approvalMode"), QStringLiteral("auto"));

    if (!saveCursorCliConfig(config))
        return QStringLiteral("合并后的 JSON 无法写回：") + file;
    qCInfo(lcAgentManager, "cli-config: merged Shell allow + approvalMode=auto at %s", qUtf8Printable(file));
    return QStringLiteral("已写回：") + file + QStringLiteral("\n（此前若存在同路径文件，已备份为 ") + backupPathOf(file)
           + QStringLiteral("）\n\n本次在 permissions.allow 中新增合并 ") + QString::number(added)
           + QStringLiteral(" 条常见 Shell(...) 规则（已有规则保留）；approvalMode 已设为 auto。\n\n若某版本仍弹窗，请把仍被拦的命令首词对照文档自行追加白名单：\n")
           + QLatin1String(kCliPermissionsReferenceUrl) + QStringLiteral("\n或检查工作区 .cursor/cli.json 是否另有限制。");
}

// The same steps as the CLI merge with one list at the top level, and no other member is touched.
// A missing file becomes an object with terminalAllowlist alone, holding the 21 prefixes.
QString CursorPermissionMerges::mergeUserCursorPermissionsJsonForAgentTUI() const
{
    const QString& file = m_permissionsPath;
    if (QString failure = createFolder(file); !failure.isEmpty())
        return failure;
    const FileLock lock(FileLock::folderLockPath(QFileInfo(file).absolutePath()));
    if (!lock.held())
        return ToolTextFile::notLocked(lock, file);

    const auto check = [&file](const QJsonObject& current) -> QString {
        const QJsonValue list = current.value(kTerminalAllowlist);
        if (!list.isUndefined() && !list.isArray())
            return JsonTypeMismatch::text(file, kTerminalAllowlist, JsonTypeMismatch::Expected::Array);
        return {};
    };
    QJsonObject permissions;
    if (QString failure = loadAndBackUp(file, permissions, check,
                                        [](const QString& backup, const QString& error) {
                                            return QStringLiteral("已存在 permissions.json 但无法备份到 ") + backup
                                                   + QStringLiteral("：") + error;
                                        });
        !failure.isEmpty())
        return failure;

    // The check let only an array or a missing member through, so an empty list here means there
    // was nothing to lose.
    QJsonArray list = permissions.value(kTerminalAllowlist).toArray();
    const int added = appendMissing(list, terminalPrefixes());
    permissions.insert(kTerminalAllowlist, list);

    // A failed save is reported after the backup was already replaced, so the backup matches the
    // file as it was loaded by this run.
    if (!saveCursorPermissionsJson(permissions))
        return QStringLiteral("无法写回：") + file;
    qCInfo(lcAgentManager, "permissions.json: merged terminalAllowlist at %s", qUtf8Printable(file));
    return QStringLiteral("已写回：") + file + QStringLiteral("（备份为 ") + backupPathOf(file)
           + QStringLiteral("）\n\n本次在 terminalAllowlist 中新增合并 ") + QString::number(added)
           + QStringLiteral(" 条前缀；用于 Agent 内「Not in allowlist」层，与 cli-config 的 Shell(...) 是两套。文档：\n")
           + QLatin1String(kPermissionsReferenceUrl);
}
