#pragma once

#include "agentmanager/HookReading.h"
#include "agentmanager/TomlMarkedBlock.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// A tool's TOML file read for its hooks: the text where the tool itself could read it,
// else the reading that says why there is none (no file, or unreadable in the check's words).
struct TomlHookFile {
    std::optional<QByteArray> bytes;
    HookReading reading;

    static TomlHookFile read(const QString& path);

    // The record line a block holds when its install made the file: the removal
    // that leaves nothing else in it deletes the file.
    static constexpr char kMadeFileRecord[] = "# Before Qivlet: no file";
    // Whether a file at `path` is there now (also a link that leads nowhere).
    static bool exists(const QString& path);
    // Whether the block `range` of `doc` holds the record.
    static bool madeFile(const TomlLines& doc, const TomlMarkedBlock::LineRange& range);
    // Whether `rest`, the file without the system's lines, holds nothing but blank
    // lines and lines that read as one of `alsoNothing` once trimmed.
    static bool holdsNothing(const QByteArray& rest, const QList<QByteArray>& alsoNothing = {});
};
