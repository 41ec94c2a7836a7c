#pragma once

#include <chrono>
#include <string>

// An advisory, exclusive lock (flock) on a lock file, held for the object's
// lifetime. The lock file is created (0600) when missing and never followed
// through a symbolic link; its folder must exist. Nobody waits for it without a
// deadline: a holder that does not let go within the patience given (a stopped
// process, say) leaves the lock not held and busy().
class ExclusiveLock {
public:
    using Clock = std::chrono::steady_clock;

    // Tries until `patience` has passed (zero: once).
    ExclusiveLock(const std::string& lockPath, std::chrono::milliseconds patience);
    // Tries until `deadline` (once when it has passed).
    ExclusiveLock(const std::string& lockPath, Clock::time_point deadline);
    ~ExclusiveLock();
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

    bool held() const { return m_held; }
    // Not held because another process held it all along; otherwise, when not held,
    // the lock file cannot be used (a folder, a FIFO, no access, a link, no folder).
    bool busy() const { return m_busy; }
    const std::string& error() const { return m_error; }

    // "<folder>/.qivlet.lock": the lock that guards the configuration files of one folder.
    static std::string folderLockPath(const std::string& folder);

private:
    int m_fd = -1;
    bool m_held = false;
    bool m_busy = false;
    std::string m_error;
};
