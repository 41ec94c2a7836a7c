#pragma once

// Line input and unbuffered output shared by the fake plug-ins.
#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>
#include <unistd.h>

namespace helper {

inline void writeAll(int fd, const QByteArray& bytes)
{
    std::FILE* stream = fd == STDERR_FILENO ? stderr : stdout;
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

inline void writeLine(const QJsonObject& object)
{
    writeAll(STDOUT_FILENO, QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n');
}

// One line from standard input without its line feed; false at the end.
inline bool readLine(QByteArray& line)
{
    static QByteArray buffer;
    for (;;) {
        const qsizetype newline = buffer.indexOf('\n');
        if (newline >= 0) {
            line = buffer.left(newline);
            buffer.remove(0, newline + 1);
            return true;
        }
        char chunk[65536];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            line = std::exchange(buffer, {});
            return !line.isEmpty();
        }
        buffer.append(chunk, n);
    }
}

[[noreturn]] inline void sleepForever()
{
    for (;;)
        ::pause();
}

}  // namespace helper
