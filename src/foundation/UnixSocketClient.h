#pragma once

#include <QByteArray>
#include <QString>

#include "base/UnixLineClient.h"

#include <sys/types.h>

#include <chrono>

// Client of a Unix-domain stream socket: one request, at most one line back.
// Before anything is sent, the server's user (SO_PEERCRED) must be our own.
// Blocking, with send and receive time-outs; call it off the GUI thread when the
// server may be slow.
class UnixSocketClient {
public:
    using Status = UnixLineClient::Status;
    using Options = UnixLineClient::Options;

    struct Reply {
        Status status = Status::Failed;
        QByteArray line;  // without its line feed
        QString error;
        int descriptor = -1;  // see UnixLineClient::Reply
        bool ok() const { return status == Status::Ok; }
    };

    // Sends `payload` (a line feed is not added) and reads up to the first line feed
    // or the end of the stream.
    static Reply request(const QString& socketPath, const QByteArray& payload, const Options& options);
    static Reply request(const QString& socketPath, const QByteArray& payload) { return request(socketPath, payload, Options{}); }

    // Connects, checks the peer and closes: is our own server listening there?
    static Reply probe(const QString& socketPath, std::chrono::milliseconds timeout = std::chrono::milliseconds(500));

    // The peer check: only a server running as our own user is accepted (root too
    // is someone else).
    static bool peerAllowed(uid_t peerUid, uid_t ownUid) { return UnixLineClient::peerAllowed(peerUid, ownUid); }

    static const char* statusName(Status status) { return UnixLineClient::statusName(status); }
};
