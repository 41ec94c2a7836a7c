#pragma once

#include "base/FileBound.h"
#include "base/FileDescriptor.h"

#include <cstddef>
#include <string>
#include <string_view>

// A log appended to line by line that never grows past its bound: a line that
// would take it past maxBytes first moves it to "<path>.1" (the one there before
// goes) and starts the log anew, so the latest lines are always kept, in at most
// twice the bound. Lines go out as LineAppender writes them (one O_APPEND write
// each, only to a regular file, an open that never waits); a log another process
// has moved aside meanwhile is followed to the new one.
class BoundedLog {
public:
    struct Options {
        std::size_t maxBytes = FileBound::log().bytes;  // 0: no bound
        bool noFollow = false;  // refuse a symbolic link
    };

    BoundedLog(std::string path, Options options);

    const std::string& path() const { return m_path; }
    bool isOpen() const { return m_fd.isOpen(); }
    // Why the log could not be opened or written, the last time it could not be.
    const std::string& error() const { return m_error; }

    // `line` without its line feed; one is added.
    bool append(std::string_view line);

    // The log's earlier part: "<path>.1".
    static std::string previousPath(const std::string& path) { return path + ".1"; }
    // One line to the log at `path`, opened for it and closed again.
    static bool appendOnce(const std::string& path, std::string_view line, Options options, std::string* error = nullptr);

private:
    bool open();
    // Makes room for `bytes` more.
    void keepBounded(std::size_t bytes);

    std::string m_path;
    Options m_options;
    FileDescriptor m_fd;
    std::string m_error;
};
