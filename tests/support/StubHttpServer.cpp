/*
 * Answers HTTP requests on the loopback address, over TLS when it was given a certificate. Each
 * connection collects bytes until a whole request is in, records it, looks up the answer for its
 * path and then sends it, holds the socket back or drops it. All this happens in socket signals,
 * so the events of the server's thread must be run while a client waits.
 */
#include "support/StubHttpServer.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// After a failure the result is empty and the caller carries on; the test is already marked as
// failed.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << path.toStdString();
    return file.readAll();
}

}  // namespace

StubHttpServer::StubHttpServer()
{
    // No port is named, so the system picks a free one, and servers in tests running side by side
    // do not collide.
    if (!listen(QHostAddress::LocalHost))
        ADD_FAILURE() << "stub server cannot listen";
}

StubHttpServer::StubHttpServer(const QString& certificatePath, const QString& keyPath)
    : m_certificatePath(certificatePath), m_keyPath(keyPath)
{
    if (!listen(QHostAddress::LocalHost))
        ADD_FAILURE() << "stub server cannot listen";
}

StubHttpServer::~StubHttpServer() { close(); }

QString StubHttpServer::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_certificatePath.isEmpty() ? "http" : "https").arg(serverPort());
}

int StubHttpServer::countFor(const QByteArray& path) const
{
    int count = 0;
    for (const Request& request : m_requests)
        count += request.path() == path ? 1 : 0;
    return count;
}

quint16 StubHttpServer::closedPort()
{
    // Listening for a moment makes the system name a free port; once closed, it refuses
    // connections. Use it soon, since the system may give it to another program later.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void StubHttpServer::incomingConnection(qintptr descriptor)
{
    QTcpSocket* socket = nullptr;
    if (m_certificatePath.isEmpty()) {
        socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
    } else {
        // The certificate and key must be set before the handshake starts. Both files are read as
        // PEM, the key as RSA, anew for each connection.
        auto* tls = new QSslSocket(this);
        tls->setSocketDescriptor(descriptor);
        tls->setLocalCertificate(QSslCertificate(readFile(m_certificatePath)));
        tls->setPrivateKey(QSslKey(readFile(m_keyPath), QSsl::Rsa));
        tls->startServerEncryption();
        socket = tls;
    }
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // Shared with the lambda below, so the bytes gathered so far last from one signal to the next
    // and belong to this connection alone.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        // A request may arrive in pieces; until it is complete, each signal parses again from the
        // start of the buffer.
        const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        Request request;
        // Splitting at the line feed leaves a carriage return at the end of a line, which
        // trimmed() removes.
        const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        // Without the header the body counts as empty. The 4 is the blank line's own length: with
        // headerEnd 100 and a content-length of 20, the request is complete at 124 bytes.
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        if (buffer->size() < headerEnd + 4 + length)
            return;
        request.body = buffer->mid(headerEnd + 4, length);
        buffer->clear();
        m_requests.append(request);
        // The next in turn becomes the path's answer, the last one staying so.
        if (QList<Answer>& turns = m_turns[request.path()]; !turns.isEmpty())
            m_answers.insert(request.path(), turns.takeFirst());
        // A path that was given no answer gets a 404 with an empty JSON object.
        const Answer answer = m_answers.value(request.path(), Answer::json(404, "{}"));
        switch (answer.kind) {
        case Answer::Kind::Silent:
            m_silent.append(socket);
            return;
        case Answer::Kind::Close:
            // Drops the connection without a byte of reply.
            socket->abort();
            return;
        case Answer::Kind::Reply:
        case Answer::Kind::CutOff:
        case Answer::Kind::Stream:
            break;
        }
        send(socket, answer);
    });
}

void StubHttpServer::send(QTcpSocket* socket, const Answer& answer)
{
    QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status) + " Stub\r\n"
                          "Content-Type: " + answer.contentType + "\r\nConnection: close\r\n";
    // CutOff announces more than it sends: with length 100 and a body of 10 bytes, the client is
    // left 90 short when the connection closes. A stream announces no length, so its end is the
    // close.
    if (answer.kind != Answer::Kind::Stream)
        response += "Content-Length: "
                    + QByteArray::number(answer.kind == Answer::Kind::CutOff ? answer.length : answer.body.size()) + "\r\n";
    if (!answer.location.isEmpty())
        response += "Location: " + answer.location + "\r\n";
    response += "\r\n" + answer.body;
    socket->write(response);
    if (answer.kind != Answer::Kind::Stream) {
        // Closes after the pending bytes have been written.
        socket->disconnectFromHost();
        return;
    }
    // A chunk at a time as the socket drains, so the stub holds little of it.
    static constexpr qint64 kChunk = 64 * 1024;
    // Counts the filler still to come after answer.body, and is shared because connect() copies
    // the lambda.
    auto left = std::make_shared<qint64>(answer.length);
    const auto more = [socket, left] {
        // With more than a chunk still unsent it waits for the next bytesWritten signal. A length
        // of 150000 goes out as 65536, 65536 and 18928 bytes, after which the count is zero and
        // further signals do nothing.
        if (*left <= 0 || socket->bytesToWrite() > kChunk)
            return;
        const qint64 size = std::min(kChunk, *left);
        *left -= size;
        socket->write(QByteArray(size, 'a'));
        if (*left <= 0)
            socket->disconnectFromHost();
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, more);
    more();
}

void StubHttpServer::releaseSilent(const Answer& answer)
{
    // The list is emptied first, so each socket is answered once and one held back later waits for
    // the next release. A socket deleted since then reads as null and is passed over.
    const auto waiting = std::exchange(m_silent, {});
    for (const QPointer<QTcpSocket>& socket : waiting)
        if (socket)
            send(socket, answer);
}
