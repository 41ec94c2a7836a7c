/*
 * Asks the kernel for the user at a socket's other end and compares it with this process's real
 * user id.
 */
#include "platform/UnixPeer.h"

#include <sys/socket.h>
#include <unistd.h>

namespace UnixPeer {

std::optional<uid_t> uidOf(qintptr socketDescriptor)
{
    if (socketDescriptor < 0)
        return std::nullopt;
    ucred cred{};
    socklen_t length = sizeof cred;
    if (::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0)
        return std::nullopt;
    return cred.uid;
}

bool isOwnUser(qintptr socketDescriptor)
{
    const auto uid = uidOf(socketDescriptor);
    // An unknown peer counts as foreign.
    return uid && *uid == ::getuid();
}

}  // namespace UnixPeer
