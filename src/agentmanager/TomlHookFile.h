#pragma once

#include "agentmanager/HookReading.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A tool's TOML file read for its hooks: the text where the tool itself could read it,
// else the reading that says why there is none (no file, or unreadable in the check's words).
struct TomlHookFile {
    std::optional<QByteArray> bytes;
    HookReading reading;

    static TomlHookFile read(const QString& path);
};
