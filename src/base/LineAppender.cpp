#include "base/LineAppender.h"

#include "base/FileContents.h"
#include "base/FileDescriptor.h"
#include "base/PathNames.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace LineAppender {

int open(const std::string& path, bool noFollow)
{
    const std::string folder = PathNames::folderOf(path);
    if (!folder.empty() && !FileContents::exists(folder)) {
        FileContents::makeFolders(folder);
        ::chmod(folder.c_str(), 0700);
    }
    int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC;
    if (noFollow)
        flags |= O_NOFOLLOW;
    return ::open(path.c_str(), flags, 0600);
}

bool writeLine(int fd, std::string_view line)
{
    if (fd < 0)
        return false;
    std::string bytes(line);
    bytes += '\n';
    return FileDescriptor::writeAll(fd, bytes.data(), bytes.size());
}

bool append(const std::string& path, std::string_view line, bool noFollow)
{
    const int fd = open(path, noFollow);
    if (fd < 0)
        return false;
    const bool written = writeLine(fd, line);
    const int error = errno;
    ::close(fd);
    errno = error;
    return written;
}

}  // namespace LineAppender
