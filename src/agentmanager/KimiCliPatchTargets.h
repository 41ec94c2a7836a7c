#pragma once

#include <QString>

#include <optional>

// The two source files of an installed Kimi CLI that the dial-control patch edits,
// and where the installation was found (for the log).
struct KimiCliPatchTargets {
    QString approvalPyPath;  // .../site-packages/kimi_cli/soul/approval.py
    QString slashPyPath;     // .../site-packages/kimi_cli/soul/slash.py
    QString sourceHint;      // the kimi launcher, or the tool environment folder
    QString release;         // the installed release (its kimi_cli-<release>.dist-info); empty when unknown

    // The `kimi` on the search path (see CodexCliPathRepair::executablePathOnPath),
    // else the uv tool environment ~/.local/share/uv/tools/kimi-cli.
    static std::optional<KimiCliPatchTargets> resolve(const std::optional<QString>& searchPath);
    // The environment behind a launcher script whose first line is #!<interpreter>.
    static std::optional<KimiCliPatchTargets> fromKimiEntryPath(const QString& path);
    // The first lib/python* folder (ascending by name) whose site-packages holds both files.
    static std::optional<KimiCliPatchTargets> fromEnvRoot(const QString& envRoot, const QString& sourceHint);
};
