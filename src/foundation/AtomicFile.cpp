#include "foundation/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace AtomicFile {

Result write(const QString& path, const QByteArray& bytes, const Options& options)
{
    const QByteArray native = QFile::encodeName(path);
    mode_t mode = options.newFileMode == NewFileMode::Private ? 0600 : 0644;

    struct stat st {};
    if (::stat(native.constData(), &st) == 0) {
        mode = st.st_mode & 07777;
        if (!options.replaceUnreadable && ::access(native.constData(), R_OK) != 0)
            return {false, QStringLiteral("%1 exists but cannot be read; left as it is").arg(path)};
    } else if (errno != ENOENT) {
        return {false, QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)))};
    }

    const QString parent = QFileInfo(path).absolutePath();
    if (options.createParentDirs && !QDir().mkpath(parent))
        return {false, QStringLiteral("cannot create folder %1").arg(parent)};

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {false, QStringLiteral("cannot write %1: %2").arg(path, file.errorString())};
    if (::fchmod(file.handle(), mode) != 0) {
        file.cancelWriting();
        return {false, QStringLiteral("cannot set the mode of %1").arg(path)};
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return {false, QStringLiteral("cannot write %1: %2").arg(path, file.errorString())};
    }
    if (!file.commit())
        return {false, QStringLiteral("cannot replace %1: %2").arg(path, file.errorString())};
    return {true, {}};
}

std::optional<QByteArray> read(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return file.readAll();
}

}  // namespace AtomicFile
