#pragma once

#include <QString>

#include <atomic>
#include <optional>

// Turns a package file (a PKZip archive) into a verified plug-in folder inside
// a working folder the caller names and removes afterwards. The package is
// copied first (read-only) and only the copy is hashed, listed and unpacked.
// Listing and unpacking read the same entry records in process; each name is
// checked again right before its file is created, sizes and entry counts are
// capped while the data streams, and modes are masked. Raises
// PluginPackageError, or std::runtime_error for file-system failures. A set
// cancel flag ends the work with PluginPackageError::cancelled().
class PluginPackageArchive {
public:
    struct ExtractedPackage {
        QString directory;  // the folder holding the package's only plugin.json
        QString sha256;     // of the package file, 64 lower-case hex digits
    };

    static constexpr qint64 maxPackageBytes = 104857600;
    static constexpr qint64 maxEntries = 10000;
    static constexpr qint64 maxExpandedBytes = 524288000;
    static constexpr qint64 maxEntryPathBytes = 1024;

    static ExtractedPackage extractPluginDirectory(const QString& from, const QString& to,
                                                   const std::optional<QString>& expectedSHA256,
                                                   const std::atomic<bool>* cancel = nullptr);

    // Refuses (unsafeEntry with the name as given) empty, over-long and absolute
    // names, NUL, empty, "." and ".." components and a leading drive letter;
    // "\" counts as a separator.
    static void validateEntryPath(const QString& path);

    static QString fileSHA256(const QString& path, const std::atomic<bool>* cancel = nullptr);

private:
    static void preflightArchive(const QString& copy, const std::atomic<bool>* cancel);
    static void unpackArchive(const QString& copy, const QString& payload, const std::atomic<bool>* cancel);
    static QString inspectExtractedPackage(const QString& payload, const std::atomic<bool>* cancel);
};
