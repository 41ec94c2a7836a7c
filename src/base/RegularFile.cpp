/*
 * Opens a path only when a regular file stands there, and reads such a file whole within a size
 * bound and a time limit. Both open functions go through `openRegular`, which checks the path,
 * opens it and checks the descriptor again. Failures come back as an `Opened` without a
 * descriptor, and `read` turns them into its own status.
 */
#include "base/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace RegularFile {

namespace {

Opened refused(std::string error, bool missing = false)
{
    Opened opened;
    opened.missing = missing;
    opened.error = std::move(error);
    return opened;
}

// Only ENOENT counts as missing; a folder without permission, for instance, is a refusal, which
// `read` reports as Refused and not as Missing.
Opened systemRefusal(int error) { return refused(std::strerror(error), error == ENOENT); }

// Opens `path` once what stands there (`lookedAt`, or nothing) allows it; keeps the
// descriptor only for a regular file.
Opened openRegular(const std::string& path, int flags, bool noFollow)
{
    struct stat st {};
    // lstat sees the link itself, so the S_ISLNK test below can only hold with `noFollow`; stat
    // already looks at the target.
    const int looked = noFollow ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st);
    const bool create = (flags & O_CREAT) != 0;
    // A file that is not there yet is fine when the open may create it; any other failure of the
    // look ends here.
    if (looked != 0 && !(create && errno == ENOENT))
        return systemRefusal(errno);
    if (looked == 0 && S_ISLNK(st.st_mode))
        return systemRefusal(ELOOP);
    if (looked == 0 && !S_ISREG(st.st_mode))
        return refused(kNotRegular);

    // O_NOFOLLOW repeats the link check inside the open itself, for a link that appears after the
    // lstat.
    flags |= O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (noFollow ? O_NOFOLLOW : 0);
    FileDescriptor fd(::open(path.c_str(), flags, 0600));
    if (!fd.isOpen())
        return systemRefusal(errno);
    // Something else may have been put there since it was looked at.
    if (::fstat(fd.get(), &st) != 0)
        return systemRefusal(errno);
    if (!S_ISREG(st.st_mode))
        return refused(kNotRegular);
    Opened opened;
    opened.fd = std::move(fd);
    opened.size = static_cast<std::uint64_t>(st.st_size);
    return opened;
}

}  // namespace

Opened openForReading(const std::string& path) { return openRegular(path, O_RDONLY, false); }

Opened openForAppending(const std::string& path, bool noFollow)
{
    return openRegular(path, O_WRONLY | O_APPEND | O_CREAT, noFollow);
}

Contents read(const std::string& path, const FileBound& bound, Clock::time_point until)
{
    Opened opened = openForReading(path);
    if (!opened)
        return {opened.missing ? Contents::Status::Missing : Contents::Status::Refused, {}, opened.error};
    if (opened.size > bound.bytes)
        return {Contents::Status::Refused, {}, bound.tooLarge};

    Contents contents{Contents::Status::Ok, {}, {}};
    std::string& bytes = contents.bytes;
    // One byte more than the bound tells a file that grew past it.
    const std::size_t most = bound.bytes + 1;
    std::size_t filled = 0;
    // The size is only a first guess, as the file may change and some (those in /proc) report 0.
    // The extra byte leaves room for the read that finds the end: a 10-byte file gets an 11-byte
    // buffer, so the second read returns 0 without growing it.
    bytes.resize(std::min<std::size_t>(static_cast<std::size_t>(opened.size) + 1, most));
    for (;;) {
        // The deadline is checked before each read, and the chunk limit of 1 MiB below keeps those
        // checks coming in a large file.
        if (until != Clock::time_point::max() && Clock::now() >= until)
            return {Contents::Status::Refused, {}, kOutOfTime};
        // This always grows the buffer: one filled to `most` holds more than the bound and was
        // refused at the end of the previous round.
        if (filled == bytes.size())
            bytes.resize(std::min(most, std::max<std::size_t>(bytes.size() * 2, 65536)));
        const std::size_t chunk = std::min<std::size_t>(bytes.size() - filled, 1 << 20);
        const ssize_t n = ::read(opened.fd.get(), bytes.data() + filled, chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return {Contents::Status::Refused, {}, std::strerror(errno)};
        }
        if (n == 0)
            break;
        filled += static_cast<std::size_t>(n);
        if (filled > bound.bytes)
            return {Contents::Status::Refused, {}, bound.tooLarge};
    }
    // Drops the unused tail; a file that shrank meanwhile is returned at its shorter length.
    bytes.resize(filled);
    return contents;
}

}  // namespace RegularFile
