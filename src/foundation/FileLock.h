#pragma once

#include "base/ExclusiveLock.h"

#include <QString>

#include <chrono>

// An advisory, exclusive lock (flock) on a lock file, held for the object's lifetime.
// The application and the hook command take the same lock before they read, change
// and write back a configuration file that both of them edit, so neither writes over
// a change the other has just made. The lock file is created (0600) when missing and
// never followed through a symbolic link; its folder must exist. A holder that keeps
// it past the patience given leaves it not held (busy()).
class FileLock {
public:
    // About as long as a click may take to answer: the other programs hold these locks
    // for a read and a write, a stopped one for good.
    static constexpr std::chrono::milliseconds kPatience{100};

    explicit FileLock(const QString& lockPath, std::chrono::milliseconds patience = kPatience);
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // False when the lock file could not be opened or someone else held the lock all
    // along (busy()); error() then says why.
    bool held() const { return m_lock.held(); }
    bool busy() const { return m_lock.busy(); }
    const QString& error() const { return m_error; }

    // The lock that guards the configuration files of one folder: "<folder>/.qivlet.lock".
    static QString folderLockPath(const QString& folder);

private:
    ExclusiveLock m_lock;
    QString m_error;
};
