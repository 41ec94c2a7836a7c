#pragma once

#include <cstddef>

// An open file descriptor, closed with the object.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    // Hands the descriptor over; the object no longer closes it.
    int release();
    // Closes the descriptor now (keeping errno).
    void close();

    // Writes every byte, going on after interruptions; false on an error (errno says which).
    static bool writeAll(int fd, const char* data, std::size_t size);

private:
    int m_fd;
};
