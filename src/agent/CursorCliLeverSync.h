#pragma once

#include "agent/CursorLeverSync.h"

#include <QJsonObject>
#include <QStringList>

// The lever sync of Cursor's CLI configuration, ~/.cursor/cli-config.json: relaxed,
// it holds the allow rules below and the approval mode "auto".
namespace CursorCliLeverSync {

// "Shell(*)" ... "Mcp(*:*)", in the order they are appended.
const QStringList& relaxedAllow();

// The sync of the file in the current home folder.
CursorLeverSync sync();

void merge(QJsonObject& root);
void applyRelaxed();
void restoreIfNeeded();
// The file, its snapshot and marker, and the permission rules, for the debug record.
QJsonObject diagnosticSnapshotForLog();

}  // namespace CursorCliLeverSync
