#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

// The one-shot merges, on the user's request, of fixed allowances into Cursor's two
// permission files: Shell rules and the automatic approval mode into cli-config.json,
// terminal command prefixes into permissions.json. Each keeps the file as it was just
// before in "<file>.qivlet.bak" and answers a text for the user. The agent's lever
// sync edits the same files, so each merge runs under the lock of their folder.
class CursorPermissionMerges {
public:
    static inline constexpr const char* kCliPermissionsReferenceUrl = "https://cursor.com/docs/cli/reference/permissions";
    static inline constexpr const char* kPermissionsReferenceUrl = "https://cursor.com/docs/agent/terminal";

    // The Shell(...) rules of the CLI merge and the terminal prefixes of the
    // permissions merge, in the order they are appended.
    static const QStringList& shellAllowRules();
    static const QStringList& terminalPrefixes();

    // The strings of an array, in order; anything else, or nothing, as an empty list.
    static QStringList stringArrayValue(const std::optional<QJsonValue>& value);

    CursorPermissionMerges(QString cliConfigPath, QString permissionsPath);

    QString mergeUserCursorCliConfigForShellAutoApprove() const;
    QString mergeUserCursorPermissionsJsonForAgentTUI() const;

    std::optional<QJsonObject> loadCursorCliConfig() const;
    bool saveCursorCliConfig(const QJsonObject& config) const;
    std::optional<QJsonObject> loadCursorPermissionsJson() const;
    bool saveCursorPermissionsJson(const QJsonObject& permissions) const;

private:
    QString m_cliConfigPath;
    QString m_permissionsPath;
};
