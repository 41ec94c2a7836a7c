/*
 * Reads files whole and replaces them through a temporary sibling. write() settles the real path,
 * the mode and whether the standing file may be replaced before it creates anything, then fills
 * the temporary file and renames it. Once that file exists, each failing step goes through one
 * lambda that removes it and reports the cause.
 */
#include "base/FileContents.h"

#include "base/FileDescriptor.h"
#include "base/PathNames.h"
#include "base/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace FileContents {

namespace {

// Where a write to `path` goes: through a symbolic link to a regular file (or to a
// missing one in an existing folder); anything else the link leads to (a device, a
// FIFO) is never written over, the link is.
std::string resolvedTarget(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char buffer[PATH_MAX];
    if (!::realpath(path.c_str(), buffer))
        return path;
    // For a link to /dev/null the link's own path comes back, so a later rename can only replace
    // the link and not the device.
    return ::stat(buffer, &st) == 0 && !S_ISREG(st.st_mode) ? path : std::string(buffer);
}

}  // namespace

std::string errorText(int error) { return std::strerror(error); }

Result write(const std::string& requested, const std::string& bytes, const Options& options)
{
    const std::string path = resolvedTarget(requested);
    mode_t mode = options.newFileMode == NewFileMode::Private ? 0600 : 0644;

    struct stat st {};
    const bool standing = ::lstat(path.c_str(), &st) == 0;
    // With any other error, such as a folder that may not be searched, it is unknown what stands
    // there, so nothing is touched.
    if (!standing && errno != ENOENT)
        return {false, requested + ": " + errorText(errno)};
    // A dangling link stands for a missing file.
    if (standing && !(S_ISLNK(st.st_mode) && !exists(path))) {
        const bool regular = S_ISREG(st.st_mode);
        // A FIFO's or a device's mode says nothing of who may read what is written.
        if (regular && options.keepMode)
            mode = st.st_mode & 07777;
        // A rename needs write access to the folder, not to the file, so without this check an
        // unreadable file would be replaced without notice.
        if (!options.replaceUnreadable && (!regular || ::access(path.c_str(), R_OK) != 0))
            return {false, requested + (regular ? " exists but cannot be read; left as it is"
                                                : " is no regular file; left as it is")};
    }

    const std::string parent = PathNames::folderOf(path);
    if (options.createParentDirs && !parent.empty() && !makeFolders(parent))
        return {false, "cannot create folder " + parent};

    // mkostemp() fills in the X's in place and so needs a writable buffer; sizeof suffix counts
    // the closing null too. Lying beside the target keeps the rename within one folder.
    std::vector<char> temporary(path.begin(), path.end());
    const char suffix[] = ".XXXXXX";
    temporary.insert(temporary.end(), suffix, suffix + sizeof suffix);
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0)
        return {false, "cannot write " + requested + ": " + errorText(errno)};
    const std::string temporaryPath(temporary.data());
    const auto fail = [&](const std::string& what) {
        // The text is built before unlink(), which could overwrite errno.
        const std::string text = what + ": " + errorText(errno);
        ::unlink(temporaryPath.c_str());
        return Result{false, text};
    };
    // mkostemp() creates the file as 0600, and fchmod() sets the wanted bits regardless of the
    // umask.
    if (::fchmod(fd.get(), mode) != 0)
        return fail("cannot set the mode of " + requested);
    // Syncing comes before the rename, so that after a crash the name does not lead to a file
    // whose bytes never reached the disk.
    if (!FileDescriptor::writeAll(fd.get(), bytes.data(), bytes.size()) || (options.durable && ::fsync(fd.get()) != 0))
        return fail("cannot write " + requested);
    // Closed by hand because close() can still report a write error. release() comes first, so the
    // destructor does not close the same number again.
    if (::close(fd.release()) != 0)
        return fail("cannot write " + requested);
    if (::rename(temporaryPath.c_str(), path.c_str()) != 0)
        return fail("cannot replace " + requested);
    return {true, {}};
}

std::optional<std::string> read(const std::string& path, std::string* error, const FileBound& bound)
{
    RegularFile::Contents contents = RegularFile::read(path, bound);
    if (!contents.ok()) {
        if (error)
            *error = contents.error;
        return std::nullopt;
    }
    return std::move(contents.bytes);
}

bool makeFolders(const std::string& path, unsigned mode)
{
    if (path.empty() || isFolder(path))
        return !path.empty();
    // Climbs to the nearest standing folder and creates downwards: for /a/b/c with only /a there,
    // b is made first and then c. The test against `path` ends the climb where a folder is its own
    // parent.
    const std::string parent = PathNames::folderOf(path);
    if (!parent.empty() && parent != path && !makeFolders(parent, mode))
        return false;
    // Another process may have made the folder since the check above, which counts as success.
    return ::mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0 || (errno == EEXIST && isFolder(path));
}

bool present(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool isFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace FileContents
