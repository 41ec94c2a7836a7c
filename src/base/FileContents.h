#pragma once

#include "base/FileBound.h"

#include <optional>
#include <string>

// Whole-file reads and writes without Qt. A write goes to a temporary file beside
// the target, which then replaces it by rename, so readers never see it half done.
namespace FileContents {

enum class NewFileMode {
    Private,  // 0600: may hold the user's data
    Public,   // 0644
};

struct Options {
    NewFileMode newFileMode = NewFileMode::Private;
    bool createParentDirs = true;
    // An existing file that cannot be read, or is no regular file (a FIFO, a device),
    // is normally left alone (we would lose what we could not see); set this to
    // replace it anyway.
    bool replaceUnreadable = false;
    // A regular file that was there keeps its mode; set this to false for a file of
    // the programs' own, which always gets the new file's mode.
    bool keepMode = true;
    // The bytes reach the disk before the rename. A file rewritten many times a
    // second whose loss in a crash costs nothing can skip the wait.
    bool durable = true;
};

struct Result {
    bool ok = false;
    std::string error;  // empty on success
    explicit operator bool() const { return ok; }
};

// Keeps the permission bits of a regular file that existed (Options::keepMode); a
// symbolic link is written through to its target when that is a regular file or
// missing, else the link itself is replaced.
Result write(const std::string& path, const std::string& bytes, const Options& options = {});

// Reads a whole regular file within `bound` (RegularFile::read); nothing when it is
// missing, cannot be read or is refused.
std::optional<std::string> read(const std::string& path, std::string* error = nullptr,
                                const FileBound& bound = FileBound::document());

// Creates a folder and its missing parents (0777 less the umask unless `mode` says otherwise).
bool makeFolders(const std::string& path, unsigned mode = 0777);

// True when something (a dangling symbolic link included) stands at `path`.
bool present(const std::string& path);
// True when `path` leads to an existing file or folder.
bool exists(const std::string& path);
bool isFolder(const std::string& path);

// The system's text for errno.
std::string errorText(int error);

}  // namespace FileContents
