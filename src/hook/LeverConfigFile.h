#pragma once

#include "base/RegularFile.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

// Read-modify-write of an AI tool's configuration file by a lever sync. The file
// is never created, a file that cannot be read (no regular file, larger than a
// configuration may be, not read by the hook's deadline, not UTF-8) is left alone,
// and a rewrite is atomic and keeps the file's mode. Just before the replace the
// file is read again: when another process changed it meanwhile, the edit is
// made on its new text, so that change is not lost.
namespace LeverConfigFile {

// The new text for a text, or nothing to leave the file as it is.
using Edit = std::function<std::optional<std::string>(const std::string& text)>;

using Clock = RegularFile::Clock;

struct Read {
    enum class Status { Missing, Unreadable, Ok };
    Status status = Status::Missing;
    std::string bytes;
    std::string error;  // unreadable: why
};

struct Written {
    bool attempted = false;  // false: the edit left the file alone
    bool ok = false;
    std::size_t bytes = 0;
    std::string error;
};

Read read(const std::string& path, Clock::time_point until = Clock::time_point::max());

// Applies `edit` to `original` (what read() gave) and replaces the file.
Written rewrite(const std::string& path, const std::string& original, const Edit& edit,
                Clock::time_point until = Clock::time_point::max());

}  // namespace LeverConfigFile
