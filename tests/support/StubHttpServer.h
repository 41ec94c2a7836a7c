#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

// A loopback HTTP/1.1 server for client tests: records every request and gives
// the canned answer of its path (query left out). An answer can also be
// silence (the connection stays open, nothing is sent), a closed connection, a
// body cut off before the length its header names, or a body of any length
// streamed without one. With a certificate and key it speaks TLS.
class StubHttpServer : public QTcpServer {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QByteArray target;  // path and query as sent
        QMap<QByteArray, QByteArray> headers;  // names in lower case
        QByteArray body;

        QByteArray path() const { return target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?')); }
        bool hasHeader(const char* name) const { return headers.contains(QByteArray(name).toLower()); }
        QByteArray header(const char* name) const { return headers.value(QByteArray(name).toLower()); }
    };
    struct Answer {
        enum class Kind { Reply, Silent, Close, CutOff, Stream };
        Kind kind = Kind::Reply;
        int status = 200;
        QByteArray body;
        QByteArray location;  // a Location header when set
        // CutOff: the length the header names; Stream: the bytes sent ("a" after "a").
        qint64 length = 0;
        QByteArray contentType = "application/json";

        static Answer json(int status, QByteArray body) { return {Kind::Reply, status, std::move(body), {}}; }
        static Answer silent() { return {Kind::Silent, 0, {}, {}}; }
        static Answer close() { return {Kind::Close, 0, {}, {}}; }
        static Answer html(int status, QByteArray page)
        {
            Answer answer = json(status, std::move(page));
            answer.contentType = "text/html; charset=utf-8";
            return answer;
        }
        // The start of a body whose header promises `promised` bytes, then the end of the connection.
        static Answer cutOff(QByteArray start, qint64 promised)
        {
            Answer answer{Kind::CutOff, 200, std::move(start), {}};
            answer.length = promised;
            return answer;
        }
        static Answer stream(qint64 bytes)
        {
            Answer answer{Kind::Stream, 200, {}, {}};
            answer.length = bytes;
            return answer;
        }
    };

    StubHttpServer();
    StubHttpServer(const QString& certificatePath, const QString& keyPath);
    ~StubHttpServer() override;

    // "http://127.0.0.1:<port>" (https with TLS).
    QString baseUrl() const;
    // The answer for every later request to `path` (those in turn left undone); others get 404 {}.
    void answer(const QByteArray& path, Answer answer)
    {
        m_turns.remove(path);
        m_answers.insert(path, std::move(answer));
    }
    // The answers for the next requests to `path`, one each in turn; the last one
    // then stays its answer.
    void answerInTurn(const QByteArray& path, QList<Answer> answers) { m_turns.insert(path, std::move(answers)); }
    // Requests answered Silent so far get `answer` now.
    void releaseSilent(const Answer& answer);
    const QList<Request>& requests() const { return m_requests; }
    int countFor(const QByteArray& path) const;

    // A port nothing listens on.
    static quint16 closedPort();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    static void send(QTcpSocket* socket, const Answer& answer);

private:
    QString m_certificatePath;
    QString m_keyPath;
    QMap<QByteArray, Answer> m_answers;
    QMap<QByteArray, QList<Answer>> m_turns;
    QList<Request> m_requests;
    QList<QPointer<QTcpSocket>> m_silent;
};
