#pragma once

#include <QString>

// Cursor's files under HOME that the lever syncs and the hook touch, and the
// markers and snapshots they leave beside them.
namespace CursorTestFiles {

inline const QString cli = QStringLiteral(".cursor/cli-config.json");
inline const QString cliSnapshot = QStringLiteral(".cursor/cli-config.json.qivlet.lever0.bak");
inline const QString cliMarker = QStringLiteral(".cursor/.qivlet_had_no_cli_config");
inline const QString permissions = QStringLiteral(".cursor/permissions.json");
inline const QString permissionsSnapshot = QStringLiteral(".cursor/permissions.json.qivlet.lever0.bak");
inline const QString permissionsMarker = QStringLiteral(".cursor/.qivlet_had_no_permissions_json");

}  // namespace CursorTestFiles
