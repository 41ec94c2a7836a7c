#pragma once

#include "foundation/AtomicFile.h"
#include "foundation/FileLock.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// A text file of an AI tool or of the user's shell, read whole as UTF-8 and written
// back whole and atomically, keeping its mode. A file that exists but cannot be
// read (no regular file, larger than a configuration may be) or is not UTF-8 counts
// as unreadable and is never replaced.
namespace ToolTextFile {

struct Read {
    enum class Status { Missing, Unreadable, Ok };
    Status status = Status::Missing;
    QByteArray bytes;
    QString error;  // unreadable: why
};

Read read(const QString& path);

// The user's text for a change not made because the folder's lock was not had
// (`lock` not held): busy, or a lock file that cannot be used. Nothing is ever
// changed without it.
QString notLocked(const FileLock& lock, const QString& path);

// New files are private (0600); the folder must exist.
AtomicFile::Result write(const QString& path, const QByteArray& bytes);

// The install of the system's own lines in a tool's file: creates its folder, and
// under the folder's lock reads it (missing: the empty text), hands the text to
// `edit` and writes what comes back when it differs. `edit` answers the new text,
// or nothing and the user's text of why not. The empty text on success, else the
// text for the user, whose messages begin with "<tool> Hooks："; the file is then
// left as it was.
struct Edited {
    std::optional<QByteArray> text;
    QString refusal;
};
QString installOwnLines(const QString& path, const QString& tool, const std::function<Edited(const QByteArray&)>& edit,
                        const char* operation);

// The removal of the system's own lines from a tool's file, with its texts for the
// user: `notFound` (no file), `nothingFound` (nothing to take away) and `removed`,
// each followed by the path's place in it ("%1"). Under the lock of the file's folder.
// When `dropsFile` answers true for the stripped text, the file held nothing but
// what an install made, and it is deleted rather than written.
struct Removal {
    QString notFound;
    QString nothingFound;
    QString removed;
    const char* logLine;
    std::function<bool(const QByteArray&)> dropsFile = {};
};
QString removeOwnLines(const QString& path, const std::function<QByteArray(const QByteArray&)>& strip, const Removal& texts);

}  // namespace ToolTextFile
