#pragma once

#include <QString>

#include <optional>

// What identifies the build of the running program, so that a changed build can
// be told from the last one.
class ExecutableSignature {
public:
    virtual ~ExecutableSignature() = default;
    // Nothing when it cannot be read. May block (reads the program file).
    virtual std::optional<QString> currentHash() const = 0;
    // The program file as the file system knows it (device, inode, size, modification
    // time in ns), as text: while it is the same, so is the hash. Nothing when it
    // cannot be read. Cheap (one stat).
    virtual std::optional<QString> fileIdentity() const = 0;
};
