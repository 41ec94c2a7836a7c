#pragma once

#include "base/FileBound.h"
#include "base/FileDescriptor.h"

#include <chrono>
#include <cstdint>
#include <string>

// The one way the programs open a file to read it or to append to it: whatever
// stands at the path (a FIFO, a device, a folder, a socket), the open never waits
// (O_NONBLOCK, and no controlling terminal is taken), and only a regular file is
// kept open; anything else is refused with kNotRegular. What stands there is looked
// at before the open, so a device is never opened at all, and again after it.
namespace RegularFile {

using Clock = std::chrono::steady_clock;

inline constexpr const char* kNotRegular = "不是普通文件";
inline constexpr const char* kOutOfTime = "没能在时限内读完";

struct Opened {
    FileDescriptor fd;
    std::uint64_t size = 0;  // when it was opened
    bool missing = false;    // nothing (or a dangling link) at the path
    std::string error;       // not opened: kNotRegular or the system's words
    explicit operator bool() const { return fd.isOpen(); }
};

// A symbolic link is followed to what it names.
Opened openForReading(const std::string& path);
// O_APPEND; a missing file is created 0600 (its folder must exist). `noFollow`
// refuses a symbolic link.
Opened openForAppending(const std::string& path, bool noFollow = false);

struct Contents {
    enum class Status { Missing, Refused, Ok };
    Status status = Status::Missing;
    std::string bytes;
    // Refused: kNotRegular, the bound's words, kOutOfTime or the system's words.
    std::string error;
    bool ok() const { return status == Status::Ok; }
};

// The whole file when it is a regular file within `bound`, read by `until` (a
// file larger than the bound, or growing past it while read, is refused).
Contents read(const std::string& path, const FileBound& bound, Clock::time_point until = Clock::time_point::max());

}  // namespace RegularFile
