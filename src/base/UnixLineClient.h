#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>

// Client of a Unix-domain stream socket, without Qt: one request, at most one line
// back. Before anything is sent, the server's user (SO_PEERCRED) must be our own.
// Blocking, with send and receive time-outs and an optional deadline for the whole
// request; sends never raise SIGPIPE.
class UnixLineClient {
public:
    enum class Status {
        Ok,
        NoServer,      // no socket file, or nobody listening
        PeerRejected,  // served by another user
        TimedOut,
        Closed,        // the server closed without a line
        Failed,        // any other system error
    };

    struct Options {
        std::chrono::milliseconds sendTimeout{2000};
        std::chrono::milliseconds receiveTimeout{2000};
        bool expectReply = true;
        std::ptrdiff_t maxReplyBytes = 1 << 20;
        // Connecting, sending and receiving all end by then: each wait gets at most
        // what is left of it.
        std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
        // The connection stays open after the reply (no half-close either), for a
        // server that keeps something while it lasts; see Reply::descriptor.
        bool keepOpen = false;
    };

    struct Reply {
        Status status = Status::Failed;
        std::string line;  // without its line feed
        std::string error;
        int descriptor = -1;  // with keepOpen and Ok: the open connection, the caller's to close
        bool ok() const { return status == Status::Ok; }
    };

    // Sends `payload` (a line feed is not added), half-closes (unless kept open), and
    // reads up to the first line feed or the end of the stream.
    static Reply request(const std::string& socketPath, const std::string& payload, const Options& options);

    // Connects, checks the peer and closes: is our own server listening there?
    static Reply probe(const std::string& socketPath, std::chrono::milliseconds timeout);

    // Only a server running as our own user is accepted (root too is someone else).
    static bool peerAllowed(uid_t peerUid, uid_t ownUid) { return peerUid == ownUid; }

    static const char* statusName(Status status);
};
