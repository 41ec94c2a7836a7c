/*
 * Visits a folder tree depth first under limits on entries and bytes, and copies such a tree by
 * running the same walk with a visitor that writes. Each entry is judged by its own lstat before
 * the visitor sees it. Every refusal, file error or cancellation is thrown, which ends the walk at
 * once. A copy ended that way leaves what it has written so far in the target, so clearing it
 * falls to the caller.
 */
#include "plugins/PluginTreeWalker.h"

#include "plugins/PluginFileHandle.h"
#include "plugins/PluginPackageError.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One walk's state: both counters run on through the recursion, so the limits hold for the whole
// tree and not for each folder.
struct Walk {
    const std::atomic<bool>* cancel;
    const PluginTreeWalker::Visitor& visit;
    qint64 count = 0;
    qint64 total = 0;

    void folder(const QString& path, const QString& relative)
    {
        // Hidden and System make sure that dot files, sockets, pipes and broken links are listed
        // too; left out, they would be passed over silently instead of being counted or refused.
        const QFileInfoList entries =
            QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& entry : entries) {
            if (PluginTreeWalker::isCancelled(cancel))
                throw PluginPackageError::cancelled();
            if (count >= PluginTreeWalker::maxEntries)
                throw PluginPackageError::tooManyEntries(PluginTreeWalker::maxEntries + 1, PluginTreeWalker::maxEntries);
            const QString itemPath = entry.filePath();
            const QString itemRelative = relative.isEmpty() ? entry.fileName() : relative + QLatin1Char('/') + entry.fileName();
            struct stat info {};
            if (::lstat(QFile::encodeName(itemPath).constData(), &info) != 0)
                PluginTreeWalker::throwFileError(itemPath, errno);
            if (S_ISLNK(info.st_mode))
                throw PluginPackageError::symbolicLinkNotAllowed(itemPath);
            if (S_ISREG(info.st_mode)) {
                // Subtracting from the limit keeps the check itself from overflowing, as total
                // never exceeds the limit. With 100 bytes left, a file of 100 passes and one of
                // 101 is refused.
                if (info.st_size > PluginTreeWalker::maxExpandedBytes - total)
                    throw PluginPackageError::expandedPackageTooLarge(total + info.st_size, PluginTreeWalker::maxExpandedBytes);
                total += info.st_size;
                ++count;
                visit({itemPath, itemRelative, PluginTreeWalker::Kind::File, qint64(info.st_size), unsigned(info.st_mode & 07777)});
            } else if (S_ISDIR(info.st_mode)) {
                ++count;
                visit({itemPath, itemRelative, PluginTreeWalker::Kind::Folder, 0, unsigned(info.st_mode & 07777)});
                // Only after the visit, since copy() creates the folder there and its contents
                // need it.
                folder(itemPath, itemRelative);
            } else {
                throw PluginPackageError::unsafeEntry(QStringLiteral("不支持的文件类型：") + itemPath);
            }
        }
    }
};

}  // namespace

void PluginTreeWalker::throwFileError(const QString& path, int error)
{
    throw std::runtime_error((path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error))).toStdString());
}

void PluginTreeWalker::walk(const QString& root, const std::atomic<bool>* cancel, const Visitor& visit)
{
    Walk walk{cancel, visit};
    walk.folder(root, QString());
}

void PluginTreeWalker::copy(const QString& from, const QString& to, const std::atomic<bool>* cancel)
{
    // The walk checks what lies inside the root but not the root itself, so a link given as `from`
    // has to be caught here.
    struct stat rootInfo {};
    if (::lstat(QFile::encodeName(from).constData(), &rootInfo) != 0)
        throwFileError(from, errno);
    if (S_ISLNK(rootInfo.st_mode))
        throw PluginPackageError::symbolicLinkNotAllowed(from);
    // mkdir fails if `to` exists, so nothing is merged into an older folder. Only the owner has
    // access until the final mode is set at the end.
    if (::mkdir(QFile::encodeName(to).constData(), 0700) != 0)
        throwFileError(to, errno);
    qint64 copied = 0;
    QByteArray buffer(chunkBytes, Qt::Uninitialized);
    walk(from, cancel, [&](const Item& item) {
        const QString target = to + QLatin1Char('/') + item.relativePath;
        const QByteArray targetName = QFile::encodeName(target);
        if (item.kind == Kind::Folder) {
            // The umask can narrow the mode given to mkdir, hence the chmod. The mask keeps owner
            // access, so a source folder of 0555 becomes 0755 and can still be filled.
            if (::mkdir(targetName.constData(), 0700) != 0 || ::chmod(targetName.constData(), maskedFolderMode(item.permissions)) != 0)
                throwFileError(target, errno);
            return;
        }
        // The entry may have been replaced since the walk's lstat; O_NOFOLLOW makes the open fail
        // if it is a link by now.
        const PluginFileHandle source(::open(QFile::encodeName(item.path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (source.get() < 0)
            throwFileError(item.path, errno);
        // Asks the open descriptor, so that type and mode belong to the very file being read.
        struct stat info {};
        if (::fstat(source.get(), &info) != 0)
            throwFileError(item.path, errno);
        if (!S_ISREG(info.st_mode))
            throw PluginPackageError::unsafeEntry(QStringLiteral("不支持的文件类型：") + item.path);
        const PluginFileHandle output(::open(targetName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (output.get() < 0)
            throwFileError(target, errno);
        for (;;) {
            // Checked for each chunk, because the walk itself looks at the flag only between
            // entries.
            if (isCancelled(cancel))
                throw PluginPackageError::cancelled();
            const ssize_t n = ::read(source.get(), buffer.data(), size_t(buffer.size()));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                throwFileError(item.path, errno);
            }
            if (n == 0)
                break;
            copied += n;
            // Tested before the write, so the chunk that crosses the limit is never written: 500
            // full chunks are exactly the limit, and one more byte throws.
            if (copied > maxExpandedBytes)
                throw PluginPackageError::expandedPackageTooLarge(copied, maxExpandedBytes);
            output.writeAll(buffer.constData(), n, target);
        }
        // Set once the content is complete: 0444 becomes 0644, and 04777 becomes 0755.
        if (::fchmod(output.get(), maskedFileMode(unsigned(info.st_mode))) != 0)
            throwFileError(target, errno);
    });
    if (::chmod(QFile::encodeName(to).constData(), maskedFolderMode(rootInfo.st_mode)) != 0)
        throwFileError(to, errno);
}
