#pragma once

#include <QString>

// An open file descriptor of the package and copy code, closed on destruction.
class PluginFileHandle {
public:
    explicit PluginFileHandle(int fd) : m_fd(fd) {}
    ~PluginFileHandle();
    PluginFileHandle(const PluginFileHandle&) = delete;
    PluginFileHandle& operator=(const PluginFileHandle&) = delete;

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    // Writes every byte; a failure raises the file error naming `path`.
    void writeAll(const char* data, qint64 size, const QString& path) const;

private:
    int m_fd;
};
