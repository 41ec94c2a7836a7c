/*
 * Appends lines through a descriptor kept open between calls. Before each write to a bounded log,
 * the open file is compared with the one standing at the path, which decides between carrying on,
 * rotating and just reopening.
 */
#include "base/BoundedLog.h"

#include "base/LineAppender.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

BoundedLog::BoundedLog(std::string path, Options options) : m_path(std::move(path)), m_options(options) { open(); }

bool BoundedLog::open()
{
    m_error.clear();
    m_fd = FileDescriptor(LineAppender::open(m_path, m_options.noFollow, &m_error));
    return m_fd.isOpen();
}

void BoundedLog::keepBounded(std::size_t bytes)
{
    struct stat opened {};
    if (::fstat(m_fd.get(), &opened) != 0)
        return;
    struct stat standing {};
    const bool same = ::lstat(m_path.c_str(), &standing) == 0 && standing.st_dev == opened.st_dev
                      && standing.st_ino == opened.st_ino;
    // With a bound of 100 and 90 bytes standing, a line of 9 plus its feed still fits, while one
    // of 10 rotates. An empty log takes even an oversized line, since rotating would gain no room.
    if (same && (opened.st_size == 0 || static_cast<std::size_t>(opened.st_size) + bytes <= m_options.maxBytes))
        return;
    // Full, or moved aside by another process: this one's part is kept under the earlier name.
    if (same)
        std::rename(m_path.c_str(), previousPath(m_path).c_str());
    open();
}

bool BoundedLog::append(std::string_view line)
{
    if (m_fd.isOpen() && m_options.maxBytes > 0)
        keepBounded(line.size() + 1);
    // A log that failed to open earlier, or while rotating, gets another try with each line.
    if (!m_fd.isOpen() && !open())
        return false;
    if (LineAppender::writeLine(m_fd.get(), line))
        return true;
    m_error = std::strerror(errno);
    return false;
}

bool BoundedLog::appendOnce(const std::string& path, std::string_view line, Options options, std::string* error)
{
    BoundedLog log(path, options);
    const bool written = log.append(line);
    if (!written && error)
        *error = log.error();
    return written;
}
