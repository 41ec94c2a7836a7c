#include "base/ExclusiveLock.h"

#include "base/FileContents.h"
#include "base/PathNames.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

ExclusiveLock::ExclusiveLock(const std::string& lockPath, Wait wait)
{
    m_fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0) {
        m_error = "cannot open the lock " + lockPath + ": " + FileContents::errorText(errno);
        return;
    }
    const int operation = LOCK_EX | (wait == Wait::Try ? LOCK_NB : 0);
    int result = 0;
    do {
        result = ::flock(m_fd, operation);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        m_error = errno == EWOULDBLOCK ? "the lock " + lockPath + " is held by another process"
                                       : "cannot lock " + lockPath + ": " + FileContents::errorText(errno);
        return;
    }
    m_held = true;
}

ExclusiveLock::~ExclusiveLock()
{
    // Closing the descriptor lets go of the lock.
    if (m_fd >= 0)
        ::close(m_fd);
}

std::string ExclusiveLock::folderLockPath(const std::string& folder) { return PathNames::join(folder, ".qivlet.lock"); }
