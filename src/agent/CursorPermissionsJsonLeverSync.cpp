/*
 * Supplies the terminal allowlist for Cursor's permissions file and reports how that file stands.
 * merge() changes the parsed object, and sync() binds it to the paths and messages of a
 * CursorLeverSync, which carries out the relaxing and restoring. A new CursorLeverSync is made for
 * each call, so the state between calls is the file and its restore record on disk.
 */
#include "agent/CursorPermissionsJsonLeverSync.h"

#include "foundation/Paths.h"

#include <QDir>
#include <QJsonArray>

namespace CursorPermissionsJsonLeverSync {

const QStringList& relaxedTerminalPrefixes()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList prefixes{
        QStringLiteral("cd"),     QStringLiteral("swift"), QStringLiteral("swift build"), QStringLiteral("xcodebuild"),
        QStringLiteral("git"),    QStringLiteral("npm"),   QStringLiteral("yarn"),        QStringLiteral("pnpm"),
        QStringLiteral("bun"),    QStringLiteral("deno"),  QStringLiteral("node"),        QStringLiteral("make"),
        QStringLiteral("cargo"),  QStringLiteral("go"),    QStringLiteral("python3"),     QStringLiteral("python"),
        QStringLiteral("ruby"),   QStringLiteral("bash"),  QStringLiteral("zsh"),         QStringLiteral("sh"),
        QStringLiteral("curl"),   QStringLiteral("ls"),
    };
    return prefixes;
}

void merge(QJsonObject& root)
{
    // The user's prefixes keep their place at the front and missing ones follow: ["git", "docker"]
    // grows by 21 of the 22 to 23 entries. A missing or non-array value counts as empty and
    // receives all 22. Other keys of the root are left alone.
    const QStringList list = CursorLeverSync::withEntries(
        CursorLeverSync::stringArray(root.value(QLatin1String("terminalAllowlist"))), relaxedTerminalPrefixes());
    root.insert(QStringLiteral("terminalAllowlist"), QJsonArray::fromStringList(list));
}

CursorLeverSync sync()
{
    // The marker has a name of its own, apart from the CLI configuration's, so each file can be
    // relaxed and restored independently of the other.
    return CursorLeverSync({
        .typeName = QStringLiteral("CursorPermissionsJsonLeverSync"),
        .targetPath = Paths::cursorPermissions(),
        .markerPath = QDir(Paths::cursorDir()).filePath(QStringLiteral(".qivlet_had_no_permissions_json")),
        .backupFailure = QStringLiteral("无法备份原 permissions.json: "),
        .writeFailureSuffix = {},
        .restoreFailure = QStringLiteral("无法从快照恢复 permissions.json: "),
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
        {QStringLiteral("permissionsJsonPath"), s.targetPath()},
        {QStringLiteral("permissionsJsonExists"), reading.targetExists},
        {QStringLiteral("lever0SnapshotBakExists"), reading.snapshotExists},
        {QStringLiteral("hadNoPriorMarkerExists"), reading.markerExists},
    };
    // An absent or unreadable file leaves just the path and the three flags, so a missing count is
    // not the same as a count of 0.
    if (!reading.root)
        return record;
    const QStringList list = CursorLeverSync::stringArray(reading.root->value(QLatin1String("terminalAllowlist")));
    // The prefix carries its separator to avoid matching longer words: "swift" and "swift build"
    // count for swift, "swiftlint" does not; "cd" and "cd:*" count for cd, "cdk" does not.
    const auto hasEntry = [&](const QString& exact, const QString& prefix) {
        return std::any_of(list.begin(), list.end(),
                           [&](const QString& entry) { return entry == exact || entry.startsWith(prefix); });
    };
    record.insert(QStringLiteral("terminalAllowlistCount"), list.size());
    record.insert(QStringLiteral("terminalAllowlistHasPrefix_cd"), hasEntry(QStringLiteral("cd"), QStringLiteral("cd:")));
    record.insert(QStringLiteral("terminalAllowlistHasPrefix_swift"), hasEntry(QStringLiteral("swift"), QStringLiteral("swift ")));
    // Tests for the key alone, so even a null or empty value is reported as defined.
    record.insert(QStringLiteral("mcpAllowlistDefined"), reading.root->contains(QLatin1String("mcpAllowlist")));
    return record;
}

}  // namespace CursorPermissionsJsonLeverSync
