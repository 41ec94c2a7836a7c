#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Read-modify-write of an AI tool's configuration file by a lever sync. The file
// is never created, a file that cannot be read (or is not UTF-8) is left alone,
// and a rewrite is atomic and keeps the file's mode. Just before the replace the
// file is read again: when another process changed it meanwhile, the edit is
// made on its new text, so that change is not lost.
namespace LeverConfigFile {

// The new text for a text, or nothing to leave the file as it is.
using Edit = std::function<std::optional<QByteArray>(const QByteArray& text)>;

struct Read {
    enum class Status { Missing, Unreadable, Ok };
    Status status = Status::Missing;
    QByteArray bytes;
};

struct Written {
    bool attempted = false;  // false: the edit left the file alone
    bool ok = false;
    qsizetype bytes = 0;
    QString error;
};

Read read(const QString& path);
bool isUtf8(const QByteArray& bytes);

// Applies `edit` to `original` (what read() gave) and replaces the file.
Written rewrite(const QString& path, const QByteArray& original, const Edit& edit);

}  // namespace LeverConfigFile
