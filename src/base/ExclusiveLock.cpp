#include "base/ExclusiveLock.h"

#include "base/FileContents.h"
#include "base/PathNames.h"
#include "base/RegularFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

ExclusiveLock::ExclusiveLock(const std::string& lockPath, std::chrono::milliseconds patience)
    : ExclusiveLock(lockPath, Clock::now() + patience)
{
}

ExclusiveLock::ExclusiveLock(const std::string& lockPath, Clock::time_point deadline)
{
    // Whatever stands there, the open never waits; only a regular file is a lock.
    m_fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (m_fd < 0) {
        m_error = "cannot open the lock " + lockPath + ": " + FileContents::errorText(errno);
        return;
    }
    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        m_error = "cannot use the lock " + lockPath + ": " + RegularFile::kNotRegular;
        return;
    }
    // flock() has no time-out of its own: tried again, a little later each time, until the deadline.
    std::chrono::milliseconds pause{1};
    for (;;) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            m_held = true;
            return;
        }
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK) {
            m_error = "cannot lock " + lockPath + ": " + FileContents::errorText(errno);
            return;
        }
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            m_busy = true;
            m_error = "the lock " + lockPath + " is held by another process";
            return;
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(25));
    }
}

ExclusiveLock::~ExclusiveLock()
{
    // Closing the descriptor lets go of the lock.
    if (m_fd >= 0)
        ::close(m_fd);
}

std::string ExclusiveLock::folderLockPath(const std::string& folder) { return PathNames::join(folder, ".qivlet.lock"); }
