/*
 * Passes requests and probes on to UnixLineClient and converts paths, payloads and replies between
 * Qt and standard types.
 */
#include "foundation/UnixSocketClient.h"

#include <QFile>

namespace {

UnixSocketClient::Reply fromCore(const UnixLineClient::Reply& core)
{
    UnixSocketClient::Reply reply;
    reply.status = core.status;
    reply.line = QByteArray::fromStdString(core.line);
    reply.error = QString::fromStdString(core.error);
    // Copied as a bare number; nothing here closes it.
    reply.descriptor = core.descriptor;
    return reply;
}

}  // namespace

UnixSocketClient::Reply UnixSocketClient::request(const QString& socketPath, const QByteArray& payload,
                                                  const Options& options)
{
    // encodeName() gives the path's bytes as the file system uses them; the payload is copied by
    // length, zero bytes included.
    return fromCore(UnixLineClient::request(QFile::encodeName(socketPath).toStdString(), payload.toStdString(), options));
}

UnixSocketClient::Reply UnixSocketClient::probe(const QString& socketPath, std::chrono::milliseconds timeout)
{
    return fromCore(UnixLineClient::probe(QFile::encodeName(socketPath).toStdString(), timeout));
}
