#pragma once

#include <cstddef>

// How large a file of one kind may be for the programs to take it in: a larger one
// is refused unread, with the words of its kind (said in brackets after the file's
// name). A log that reaches its bound starts anew instead (BoundedLog).
struct FileBound {
    std::size_t bytes = 0;
    const char* tooLarge = "";

    // An AI tool's or the shell's own configuration (settings.json, config.toml, .zshrc …).
    static constexpr FileBound toolConfiguration() { return {std::size_t{4} << 20, "大于 4 MB，不像是配置文件，未读取"}; }
    // A state file the programs keep for each other (the live state).
    static constexpr FileBound stateFile() { return {std::size_t{64} << 10, "大于 64 KB，不是本程序写的状态，未读取"}; }
    // A log line by line.
    static constexpr FileBound log() { return {std::size_t{4} << 20, "日志大于 4 MB，未读取"}; }
    // Any other file read whole: a store of the programs', a unit, a tool's source.
    static constexpr FileBound document() { return {std::size_t{64} << 20, "大于 64 MB，未读取"}; }
};
