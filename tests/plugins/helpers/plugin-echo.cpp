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
//   callback/<anything>    answered like any request, and reported too
// Started with "--methods a,b" it answers plugin/initialize with those methods
// declared, as a plug-in that offers them does. It exits 0 when its input ends.
#include "HelperIO.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <QStringList>

#include <cstdlib>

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
