/*
 * Opens a log file for appending and writes finished lines to it. `open` hands out a raw
 * descriptor that the caller then owns and has to close; `writeLine` takes it back for each line
 * and turns down the -1 of a failed open.
 */
#include "base/LineAppender.h"

#include "base/FileContents.h"
#include "base/FileDescriptor.h"
#include "base/PathNames.h"
#include "base/RegularFile.h"

#include <sys/stat.h>

namespace LineAppender {

int open(const std::string& path, bool noFollow, std::string* error)
{
    const std::string folder = PathNames::folderOf(path);
    if (!folder.empty() && !FileContents::exists(folder)) {
        FileContents::makeFolders(folder);
        ::chmod(folder.c_str(), 0700);
    }
    RegularFile::Opened opened = RegularFile::openForAppending(path, noFollow);
    if (!opened && error)
        *error = opened.error;
    return opened.fd.release();
}

bool writeLine(int fd, std::string_view line)
{
    if (fd < 0)
        return false;
    // Text and line feed are joined first so that they go out in one writeAll call.
    std::string bytes(line);
    bytes += '\n';
    return FileDescriptor::writeAll(fd, bytes.data(), bytes.size());
}

}  // namespace LineAppender
