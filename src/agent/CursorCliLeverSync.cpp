/*
 * Builds the relaxed form of Cursor's CLI configuration and reports how that file stands. merge()
 * edits a parsed object in memory, while sync() hands it, with the paths and message texts, to a
 * CursorLeverSync that does the locking, copying and writing. Each call builds a fresh
 * CursorLeverSync, so what carries over between calls is on disk: the file, its snapshot and its
 * marker. The diagnostic record goes through read() and changes nothing.
 */
#include "agent/CursorCliLeverSync.h"

#include "agent/HookSupport.h"
#include "foundation/Json.h"
#include "foundation/Paths.h"

#include <QDir>
#include <QJsonArray>

namespace {

// Inserting an undefined value into a QJsonObject removes the key; as null, an absent setting
// still shows up in the record.
QJsonValue orNull(const QJsonValue& value) { return value.isUndefined() ? QJsonValue(QJsonValue::Null) : value; }

bool anyStartsWithAndHasStar(const QStringList& list, QLatin1String prefix)
{
    return std::any_of(list.begin(), list.end(), [&](const QString& entry) {
        return entry.startsWith(prefix) && entry.contains(QLatin1Char('*'));
    });
}

}  // namespace

namespace CursorCliLeverSync {

const QStringList& relaxedAllow()
{
    static const QStringList rules{
        QStringLiteral("Shell(*)"),   QStringLiteral("Shell(cd)"),   QStringLiteral("Shell(swift)"),
        QStringLiteral("Shell(bash)"), QStringLiteral("Shell(zsh)"), QStringLiteral("Shell(sh)"),
        QStringLiteral("Read(**/*)"), QStringLiteral("Write(**/*)"), QStringLiteral("WebFetch(*)"),
        QStringLiteral("Mcp(*:*)"),
    };
    return rules;
}

void merge(QJsonObject& root)
{
    if (!root.contains(QLatin1String("version")))
        root.insert(QStringLiteral("version"), 1);
    // toObject() yields a copy, empty when the key is missing or holds another type. Other keys
    // inside it survive because the edited copy is put back below.
    QJsonObject permissions = root.value(QLatin1String("permissions")).toObject();
    // The user's own rules stay in front and only missing ones are added: ["Shell(git)",
    // "Shell(cd)"] becomes 2 + 9 = 11 entries, and a second merge leaves it at 11.
    const QStringList allow =
        CursorLeverSync::withEntries(CursorLeverSync::stringArray(permissions.value(QLatin1String("allow"))), relaxedAllow());
    permissions.insert(QStringLiteral("allow"), QJsonArray::fromStringList(allow));
    // An existing deny list is never touched, whatever it holds.
    if (!permissions.contains(QLatin1String("deny")))
        permissions.insert(QStringLiteral("deny"), QJsonArray());
    root.insert(QStringLiteral("permissions"), permissions);
    // Replaces the user's approval mode; the former value remains in the snapshot alone.
    root.insert(QStringLiteral("approvalMode"), QStringLiteral("auto"));
}

CursorLeverSync sync()
{
    return CursorLeverSync({
        .typeName = QStringLiteral("CursorCliLeverSync"),
        .targetPath = Paths::cursorCliConfig(),
        .markerPath = QDir(Paths::cursorDir()).filePath(QStringLiteral(".qivlet_had_no_cli_config")),
        .backupFailure = QStringLiteral("无法备份原 cli-config: "),
        .writeFailureSuffix = QStringLiteral("（仍返回 hook 的 permission）"),
        .restoreFailure = QStringLiteral("无法从快照恢复 cli-config: "),
        .merge = merge,
    });
}

void applyRelaxed() { sync().applyRelaxed(); }

void restoreIfNeeded() { sync().restoreIfNeeded(); }

QJsonObject diagnosticSnapshotForLog()
{
    const CursorLeverSync s = sync();
    const CursorLeverSync::Reading reading = s.read();
    QJsonObject record{
        {QStringLiteral("userCliConfigPath"), s.targetPath()},
        {QStringLiteral("userCliConfigExists"), reading.targetExists},
        {QStringLiteral("lever0SnapshotBakExists"), reading.snapshotExists},
        {QStringLiteral("hadNoPriorCliMarkerExists"), reading.markerExists},
    };
    // Without a readable JSON object the record ends here, so a missing "approvalMode" key means
    // the file was not read, while null means the setting was absent.
    if (!reading.root)
        return record;
    const QJsonObject& root = *reading.root;
    record.insert(QStringLiteral("cliConfigVersion"), orNull(root.value(QLatin1String("version"))));
    record.insert(QStringLiteral("approvalMode"), orNull(root.value(QLatin1String("approvalMode"))));
    if (root.contains(QLatin1String("sandbox"))) {
        const QJsonValue sandbox = root.value(QLatin1String("sandbox"));
        const QString text = sandbox.isString() ? sandbox.toString() : QString::fromUtf8(Json::compact(sandbox));
        record.insert(QStringLiteral("cliConfigSandboxPreview"), HookSupport::leadingCharacters(text, 400));
    }
    const QJsonValue permissions = root.value(QLatin1String("permissions"));
    // If "permissions" is not an object the counts are left out, which keeps that case apart from
    // a count of 0.
    if (permissions.isObject()) {
        const QStringList allow = CursorLeverSync::stringArray(permissions[QLatin1String("allow")]);
        const QStringList deny = CursorLeverSync::stringArray(permissions[QLatin1String("deny")]);
        record.insert(QStringLiteral("permissionsAllowCount"), allow.size());
        record.insert(QStringLiteral("permissionsDenyCount"), deny.size());
        // Looks for this exact text, so it must stay spelled as in relaxedAllow().
        record.insert(QStringLiteral("permissionsHasShellStar"), allow.contains(QStringLiteral("Shell(*)")));
        record.insert(QStringLiteral("permissionsAllowHasReadStar"), anyStartsWithAndHasStar(allow, QLatin1String("Read(")));
        record.insert(QStringLiteral("permissionsAllowHasWriteStar"), anyStartsWithAndHasStar(allow, QLatin1String("Write(")));
    }
    return record;
}

}  // namespace CursorCliLeverSync
