/*
 * Converts Qt paths, bytes and error texts to and from the standard-library types of FileContents,
 * which does the actual reading and writing.
 */
#include "foundation/AtomicFile.h"

#include <QFile>

namespace AtomicFile {

Result write(const QString& path, const QByteArray& bytes, const Options& options)
{
    const FileContents::Result result = FileContents::write(QFile::encodeName(path).toStdString(), bytes.toStdString(), options);
    return {result.ok, QString::fromStdString(result.error)};
}

std::optional<QByteArray> read(const QString& path, QString* error, const FileBound& bound)
{
    std::string reason;
    std::optional<std::string> bytes = FileContents::read(QFile::encodeName(path).toStdString(), &reason, bound);
    if (!bytes) {
        // `error` is written only on failure, so a text the caller left there survives a
        // successful read.
        if (error)
            *error = QString::fromUtf8(reason);
        return std::nullopt;
    }
    return QByteArray::fromStdString(*bytes);
}

}  // namespace AtomicFile
