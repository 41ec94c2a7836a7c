#pragma once

#include <QString>

#include <atomic>
#include <functional>

// Walks a plug-in folder without following links, with the package limits
// (entries, total bytes of regular files): each folder before its contents,
// names in order. A link, or anything that is neither a folder nor a regular
// file, is refused. Raises PluginPackageError; a set cancel flag ends the walk
// with PluginPackageError::cancelled().
class PluginTreeWalker {
public:
    enum class Kind { Folder, File };
    struct Item {
        QString path;
        QString relativePath;
        Kind kind;
        qint64 size;
        unsigned permissions;
    };
    using Visitor = std::function<void(const Item&)>;

    static constexpr qint64 maxEntries = 10000;
    static constexpr qint64 maxExpandedBytes = 524288000;
    // The buffer a file is read or copied through.
    static constexpr qint64 chunkBytes = 1048576;

    static void walk(const QString& root, const std::atomic<bool>* cancel, const Visitor& visit);

    // Copies the folder `from` to `to`, which must not exist yet. Files are read
    // and written without following links; modes lose set-id bits and write
    // access for others, and keep the owner's read and write access. Bytes are
    // counted as they are copied, so a file that grows meanwhile still meets the
    // size limit. Raises PluginPackageError or std::runtime_error (file errors).
    static void copy(const QString& from, const QString& to, const std::atomic<bool>* cancel);

    static unsigned maskedFileMode(unsigned mode) { return (mode & 0755u) | 0600u; }
    static unsigned maskedFolderMode(unsigned mode) { return (mode & 0755u) | 0700u; }
    static bool isCancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(); }

    // Throws std::runtime_error naming the path and the system's reason (errno).
    [[noreturn]] static void throwFileError(const QString& path, int error);
};
