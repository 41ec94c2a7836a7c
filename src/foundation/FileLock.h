#pragma once

#include "base/ExclusiveLock.h"

#include <QString>

// An advisory, exclusive lock (flock) on a lock file, held for the object's lifetime.
// The application and the hook command take the same lock before they read, change
// and write back a configuration file that both of them edit, so neither writes over
// a change the other has just made. The lock file is created (0600) when missing and
// never followed through a symbolic link; its folder must exist.
class FileLock {
public:
    using Wait = ExclusiveLock::Wait;

    explicit FileLock(const QString& lockPath, Wait wait = Wait::Block);
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // False when the lock file could not be opened or, with Wait::Try, someone else
    // holds the lock; error() then says why.
    bool held() const { return m_lock.held(); }
    const QString& error() const { return m_error; }

    // The lock that guards the configuration files of one folder: "<folder>/.qivlet.lock".
    static QString folderLockPath(const QString& folder);

private:
    ExclusiveLock m_lock;
    QString m_error;
};
