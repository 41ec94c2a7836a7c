#pragma once

#include <string>

// An advisory, exclusive lock (flock) on a lock file, held for the object's
// lifetime. The lock file is created (0600) when missing and never followed
// through a symbolic link; its folder must exist.
class ExclusiveLock {
public:
    enum class Wait {
        Block,  // wait until the holder lets go
        Try,    // give up at once when someone else holds it
    };

    explicit ExclusiveLock(const std::string& lockPath, Wait wait = Wait::Block);
    ~ExclusiveLock();
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

    bool held() const { return m_held; }
    const std::string& error() const { return m_error; }

    // "<folder>/.qivlet.lock": the lock that guards the configuration files of one folder.
    static std::string folderLockPath(const std::string& folder);

private:
    int m_fd = -1;
    bool m_held = false;
    std::string m_error;
};
