/*
 * Owns one descriptor, a negative number meaning none. Closing and moving both go through
 * release(), which empties the object first, so one number is not closed twice.
 */
#include "base/FileDescriptor.h"

#include <unistd.h>

#include <cerrno>

FileDescriptor::~FileDescriptor() { close(); }

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    if (this != &other) {
        close();
        m_fd = other.release();
    }
    return *this;
}

int FileDescriptor::release()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

void FileDescriptor::close()
{
    if (m_fd < 0)
        return;
    // ::close() may change errno, which a caller on a failure path may still want to read.
    const int error = errno;
    ::close(release());
    errno = error;
}

bool FileDescriptor::writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write may take only part: if 4 of 10 bytes went out, the next round starts at the
        // fifth with 6 left.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}
