#pragma once

#include <string>
#include <string_view>

// Appending lines to a log file: each line goes out in a single O_APPEND write,
// so lines from other processes never interleave. A missing folder is created
// (0700), a new file is 0600; only a regular file is appended to, and the open
// never waits (RegularFile::openForAppending).
namespace LineAppender {

// The descriptor, or -1 (`error`, when given, says why). `noFollow` refuses a symbolic link.
int open(const std::string& path, bool noFollow = false, std::string* error = nullptr);

// `line` without its line feed; one is added.
bool writeLine(int fd, std::string_view line);

}  // namespace LineAppender
