#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <future>
#include <string>

#include <gtest/gtest.h>

// What a hostile but ordinary machine puts where a program expects a regular file
// of its own or of an AI tool: a FIFO (nobody at the other end), a link to a
// device that never ends, a folder, a file past the bound of its kind.
namespace HostileFiles {

enum class Kind { fifo, endlessDevice, folder, tooLarge };
inline constexpr Kind kAll[] = {Kind::fifo, Kind::endlessDevice, Kind::folder, Kind::tooLarge};

inline const char* name(Kind kind)
{
    switch (kind) {
    case Kind::fifo: return "a FIFO";
    case Kind::endlessDevice: return "a link to /dev/zero";
    case Kind::folder: return "a folder";
    case Kind::tooLarge: return "a file past its bound";
    }
    return "";
}

// Puts `kind` at `path` (its folder exists); tooLarge is `largerThan` + 1 bytes,
// sparse, so it costs no disk.
inline void make(Kind kind, const QString& path, std::size_t largerThan = 4u << 20)
{
    const QByteArray name = QFile::encodeName(path);
    ::unlink(name.constData());
    bool made = false;
    switch (kind) {
    case Kind::fifo: made = ::mkfifo(name.constData(), 0644) == 0; break;
    case Kind::endlessDevice: made = ::symlink("/dev/zero", name.constData()) == 0; break;
    case Kind::folder: made = ::mkdir(name.constData(), 0755) == 0; break;
    case Kind::tooLarge: {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        made = fd >= 0 && ::ftruncate(fd, static_cast<off_t>(largerThan + 1)) == 0;
        ::close(fd);
        break;
    }
    }
    ASSERT_TRUE(made) << path.toStdString() << ": " << HostileFiles::name(kind);
}

inline std::string native(const QString& path) { return QFile::encodeName(path).toStdString(); }

inline bool isFifo(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// Runs `call` and gives its result; a call that has not returned after a long
// while fails the test, and every FIFO in `fifos` is then opened from the other
// end (for reading and writing at once) so that the call, and the test, can end.
template <class Call>
auto returnsWithoutWaiting(Call call, std::initializer_list<QString> fifos)
{
    auto result = std::async(std::launch::async, call);
    if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "waited on a FIFO";
        for (const QString& fifo : fifos)
            ::close(::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK));
    }
    return result.get();
}

}  // namespace HostileFiles
