#pragma once

#include <string>
#include <string_view>

// Appending lines to a log file: each line goes out in a single O_APPEND write,
// so lines from other processes never interleave. A missing folder is created
// (0700), a new file is 0600.
namespace LineAppender {

// The descriptor, or -1 (errno says why). `noFollow` refuses a symbolic link.
int open(const std::string& path, bool noFollow = false);

// `line` without its line feed; one is added.
bool writeLine(int fd, std::string_view line);

// open, writeLine and close.
bool append(const std::string& path, std::string_view line, bool noFollow = false);

}  // namespace LineAppender
