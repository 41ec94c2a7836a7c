#pragma once

#include <QString>

// The folder of an AI tool's files (~/.cursor, ...).
namespace ToolFolder {

// Creates the folder with its missing parents; an existing folder is success. False
// with the file system's reason otherwise.
bool create(const QString& folder, QString* error);

}  // namespace ToolFolder
