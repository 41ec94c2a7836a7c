// Fake plug-in that answers every request with its params as result. It reports
// every message without method (the host's replies) and every notification as a
// notification "echo/received" whose params are the raw line, and obeys:
//   echo/wire              answers with the raw line of the request
//   echo/send <object>     writes the object as one line (requests to the host)
//   echo/raw <text>        writes the text exactly as given
//   echo/stderr <text>     writes the text to standard error
//   echo/exit <code>       exits with that code
//   echo/closeStdout       closes its output and then sleeps until killed
//   echo/closeStdin        closes its input and then sleeps until killed
//   echo/probe {file, port} answers what a plug-in does with the machine: the
//                          file as a child process (cat) read it, the answer of
//                          the loopback server at that port to "ping", and its own
//                          process id as it sees it
//   callback/<anything>    answered like any request, and reported too
// Started with "--methods a,b" it answers plugin/initialize with those methods
// declared, as a plug-in that offers them does. It exits 0 when its input ends.
#include "HelperIO.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <QStringList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <cstdlib>

namespace {

QByteArray readAll(int fd)
{
    QByteArray bytes;
    char chunk[4096];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        bytes.append(chunk, n);
    }
    return bytes;
}

// What `cat file` wrote, from a child of this process.
QByteArray readThroughAChild(const QByteArray& file)
{
    int output[2];
    if (::pipe(output) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::execl("/bin/cat", "cat", file.constData(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(output[1]);
    const QByteArray read = readAll(output[0]);
    ::close(output[0]);
    ::waitpid(child, nullptr, 0);
    return read;
}

// What the server at 127.0.0.1:`port` answers to "ping" before it closes.
QByteArray askLoopback(int port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QByteArray answer;
    if (socket >= 0 && ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::write(socket, "ping", 4) == 4)
        answer = readAll(socket);
    if (socket >= 0)
        ::close(socket);
    return answer;
}

}  // namespace

int main(int argc, char* argv[])
{
    QStringList declared;
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--methods")
            declared = QString::fromUtf8(argv[i + 1]).split(QLatin1Char(','), Qt::SkipEmptyParts);
    QByteArray line;
    while (helper::readLine(line)) {
        const QJsonObject message = QJsonDocument::fromJson(line).object();
        const QString method = message.value(QLatin1String("method")).toString();
        const QJsonValue params = message.value(QLatin1String("params"));
        if (method == QLatin1String("plugin/initialize") && !declared.isEmpty()) {
            helper::writeLine({{"jsonrpc", "2.0"}, {"id", message.value(QLatin1String("id"))},
                               {"result", QJsonObject{{"methods", QJsonArray::fromStringList(declared)}}}});
        } else if (method == QLatin1String("echo/send")) {
            helper::writeLine(params.toObject());
        } else if (method == QLatin1String("echo/raw")) {
            helper::writeAll(STDOUT_FILENO, params.toString().toUtf8());
        } else if (method == QLatin1String("echo/stderr")) {
            helper::writeAll(STDERR_FILENO, params.toString().toUtf8());
        } else if (method == QLatin1String("echo/exit")) {
            std::exit(params.toInt());
        } else if (method == QLatin1String("echo/closeStdout")) {
            ::close(STDOUT_FILENO);
            helper::sleepForever();
        } else if (method == QLatin1String("echo/closeStdin")) {
            ::close(STDIN_FILENO);
            helper::sleepForever();
        } else if (method == QLatin1String("echo/probe")) {
            const QJsonObject probe = params.toObject();
            helper::writeLine({{"jsonrpc", "2.0"},
                               {"id", message.value(QLatin1String("id"))},
                               {"result", QJsonObject{{"read", QString::fromUtf8(readThroughAChild(probe.value(QLatin1String("file")).toString().toUtf8()))},
                                                      {"answer", QString::fromUtf8(askLoopback(probe.value(QLatin1String("port")).toInt()))},
                                                      {"pid", qint64(::getpid())}}}});
        } else if (method == QLatin1String("echo/wire")) {
            helper::writeLine({{"jsonrpc", "2.0"}, {"id", message.value(QLatin1String("id"))}, {"result", QString::fromUtf8(line)}});
        } else if (message.contains(QLatin1String("id")) && !method.isEmpty()) {
            helper::writeLine({{"jsonrpc", "2.0"}, {"id", message.value(QLatin1String("id"))}, {"result", params}});
            if (method.startsWith(QLatin1String("callback/")))
                helper::writeLine({{"jsonrpc", "2.0"}, {"method", "echo/received"}, {"params", QString::fromUtf8(line)}});
        } else {
            helper::writeLine({{"jsonrpc", "2.0"}, {"method", "echo/received"}, {"params", QString::fromUtf8(line)}});
        }
    }
    return 0;
}
