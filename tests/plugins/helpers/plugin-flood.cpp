// Fake plug-in that floods its output. On the first request it writes a response
// to that request's id that is exactly <bytes> bytes long: followed by a line
// feed in mode "line", without one in mode "open" (then it keeps reading).
#include "HelperIO.h"

#include <QJsonDocument>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const qsizetype bytes = std::atoll(argv[1]);
    const bool open = std::strcmp(argv[2], "open") == 0;
    QByteArray line;
    if (!helper::readLine(line))
        return 1;
    const QByteArray id = QByteArray::number(QJsonDocument::fromJson(line).object().value("id").toInteger());
    QByteArray frame = "{\"jsonrpc\":\"2.0\",\"id\":" + id + ",\"result\":\"";
    const QByteArray tail = "\"}";
    frame.append(QByteArray(bytes - frame.size() - tail.size(), 'x'));
    frame.append(tail);
    if (!open)
        frame.append('\n');
    helper::writeAll(STDOUT_FILENO, frame);
    while (helper::readLine(line)) {
    }
    return 0;
}
