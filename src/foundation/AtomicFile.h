#pragma once

#include "base/FileContents.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Whole-file writes that readers never see half done: the bytes go to a temporary
// file beside the target, which then replaces it by rename.
namespace AtomicFile {

using NewFileMode = FileContents::NewFileMode;
using Options = FileContents::Options;

struct Result {
    bool ok = false;
    QString error;  // empty on success
    explicit operator bool() const { return ok; }
};

// Keeps the permission bits of a file that existed.
Result write(const QString& path, const QByteArray& bytes, const Options& options = {});

// Reads a whole regular file within `bound` (RegularFile::read); nothing when it is
// missing, cannot be read or is refused.
std::optional<QByteArray> read(const QString& path, QString* error = nullptr, const FileBound& bound = FileBound::document());

}  // namespace AtomicFile
