/*
 * Owns one file descriptor and writes whole blocks to it, going on after short or interrupted
 * writes until each byte is out or an error is raised.
 */
#include "plugins/PluginFileHandle.h"

#include "plugins/PluginTreeWalker.h"

#include <cerrno>
#include <unistd.h>

PluginFileHandle::~PluginFileHandle()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void PluginFileHandle::writeAll(const char* data, qint64 size, const QString& path) const
{
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            PluginTreeWalker::throwFileError(path, errno);
        }
        // write may take only part: with 10 bytes left and 4 written, the next round starts 4
        // further on with 6 to go.
        data += n;
        size -= n;
    }
}
