#pragma once

#include "agent/CursorLeverSync.h"

#include <QJsonObject>
#include <QStringList>

// The lever sync of Cursor's permissions file, ~/.cursor/permissions.json: relaxed,
// its "terminalAllowlist" holds the command prefixes below.
namespace CursorPermissionsJsonLeverSync {

// "cd" ... "ls", in the order they are appended.
const QStringList& relaxedTerminalPrefixes();

// The sync of the file in the current home folder.
CursorLeverSync sync();

void merge(QJsonObject& root);
void applyRelaxed();
void restoreIfNeeded();
// The file, its snapshot and marker, and the allowlist, for the debug record.
QJsonObject diagnosticSnapshotForLog();

}  // namespace CursorPermissionsJsonLeverSync
