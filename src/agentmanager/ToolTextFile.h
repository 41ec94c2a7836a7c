#pragma once

#include "foundation/AtomicFile.h"

#include <QByteArray>
#include <QString>

// A text file of an AI tool or of the user's shell, read whole as UTF-8 and written
// back whole and atomically, keeping its mode. A file that exists but cannot be
// read, or is not UTF-8, counts as unreadable and is never replaced.
namespace ToolTextFile {

struct Read {
    enum class Status { Missing, Unreadable, Ok };
    Status status = Status::Missing;
    QByteArray bytes;
    QString error;  // unreadable: why
};

Read read(const QString& path);

// New files are private (0600); the folder must exist.
AtomicFile::Result write(const QString& path, const QByteArray& bytes);

}  // namespace ToolTextFile
