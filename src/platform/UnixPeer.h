#pragma once

#include <QtGlobal>

#include <sys/types.h>

#include <optional>

// The user at the other end of a connected Unix-domain socket (SO_PEERCRED).
namespace UnixPeer {

std::optional<uid_t> uidOf(qintptr socketDescriptor);
// True only when the peer runs as our own user.
bool isOwnUser(qintptr socketDescriptor);

}  // namespace UnixPeer
