/*
 * Finds the approval.py and slash.py of the Kimi CLI installed on this machine. resolve() starts
 * from the kimi launcher, whose first line names the interpreter and so the environment, and falls
 * back to the uv tool folder. Both ways end in fromEnvRoot(), which looks through the
 * environment's Python folders for the package.
 */
#include "agentmanager/KimiCliPatchTargets.h"

#include "agentmanager/CodexCliPathRepair.h"
#include "foundation/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

std::optional<KimiCliPatchTargets> KimiCliPatchTargets::resolve(const std::optional<QString>& searchPath)
{
    // A kimi that is no script, or whose environment lacks the files, does not end the search; the
    // uv folder is still tried.
    if (const std::optional<QString> kimi = CodexCliPathRepair::executablePathOnPath(QStringLiteral("kimi"), searchPath)) {
        if (std::optional<KimiCliPatchTargets> targets = fromKimiEntryPath(*kimi))
            return targets;
    }
    const QString envRoot = QDir(Paths::home()).filePath(QStringLiteral(".local/share/uv/tools/kimi-cli"));
    return fromEnvRoot(envRoot, envRoot);
}

std::optional<KimiCliPatchTargets> KimiCliPatchTargets::fromKimiEntryPath(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Only the first line matters; a launcher is small, a binary may not be.
    const QString firstLine = QString::fromUtf8(file.readLine(4096));
    if (!firstLine.startsWith(QLatin1String("#!")))
        return std::nullopt;
    const QString command = firstLine.mid(2).trimmed();
    if (command.isEmpty())
        return std::nullopt;
    // Arguments after the interpreter are dropped. The folders are then cut from the path as text,
    // without following links, since a virtual environment's python is often a link to an
    // interpreter elsewhere.
    const QString interpreter = command.split(QRegularExpression(QStringLiteral("\\s+"))).first();
    // The interpreter's folder's parent: <env>/bin/python -> <env>.
    const QString envRoot = QFileInfo(QFileInfo(interpreter).path()).path();
    return fromEnvRoot(envRoot, path);
}

std::optional<KimiCliPatchTargets> KimiCliPatchTargets::fromEnvRoot(const QString& envRoot, const QString& sourceHint)
{
    const QDir lib(QDir(envRoot).filePath(QStringLiteral("lib")));
    if (!lib.exists())
        return std::nullopt;
    QStringList entries = lib.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Sorted as text, not by version: python3.10 comes before python3.9. The first folder with
    // both files wins.
    std::stable_sort(entries.begin(), entries.end());
    for (const QString& entry : std::as_const(entries)) {
        if (!entry.startsWith(QLatin1String("python")))
            continue;
        const QDir package(lib.filePath(entry + QStringLiteral("/site-packages/kimi_cli")));
        const QString approval = package.filePath(QStringLiteral("soul/approval.py"));
        const QString slash = package.filePath(QStringLiteral("soul/slash.py"));
        if (!QFileInfo::exists(approval) || !QFileInfo::exists(slash))
            continue;
        const QStringList info = QDir(lib.filePath(entry + QStringLiteral("/site-packages")))
                                     .entryList({QStringLiteral("kimi_cli-*.dist-info")}, QDir::Dirs);
        // Cuts the 9 characters of kimi_cli- and the 10 of .dist-info: kimi_cli-1.2.3.dist-info
        // leaves 1.2.3. The name filter guarantees both parts, so the cuts stay in range.
        const QString release = info.isEmpty() ? QString()
                                               : info.first().mid(9).chopped(10);  // kimi_cli-<release>.dist-info
        return KimiCliPatchTargets{approval, slash, sourceHint, release};
    }
    return std::nullopt;
}
