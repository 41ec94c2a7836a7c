// Fake plug-in that writes frames the host must not understand, then a good
// notification "malformed/done". A request "malformed/count" is answered with
// the number of lines it received before it.
#include "HelperIO.h"

#include <QJsonDocument>

int main()
{
    helper::writeAll(STDOUT_FILENO,
                     "\xff\xfe{\"jsonrpc\":\"2.0\",\"method\":\"bad/utf8\"}\n"       // not UTF-8: dropped
                     "[{\"jsonrpc\":\"2.0\",\"method\":\"bad/batch\"}]\n"            // a batch: unrecognized
                     "not json\n"                                                    // unrecognized
                     "\n   \n"                                                       // blank: ignored
                     "{\"id\":1,\"result\":true}\n"                                  // no jsonrpc: unrecognized
                     "{\"jsonrpc\":\"2.0\",\"id\":7.5,\"result\":1}\n"               // fractional id: unrecognized
                     "{\"jsonrpc\":\"2.0\",\"id\":1,\"error\":{\"code\":\"x\"}}\n"   // bad error: unrecognized
                     "{\"jsonrpc\":\"2.0\",\"method\":\"bad/id\",\"id\":[1]}\n"      // unreadable id: no reply
                     "{\"jsonrpc\":\"2.0\",\"id\":\"1\",\"result\":1}\n"             // string id: dropped
                     "{\"jsonrpc\":\"2.0\",\"method\":\"malformed/done\"}\r\n");     // CR LF: handled
    QByteArray line;
    int received = 0;
    while (helper::readLine(line)) {
        const QJsonObject message = QJsonDocument::fromJson(line).object();
        if (message.value(QLatin1String("method")).toString() == QLatin1String("malformed/count"))
            helper::writeLine({{"jsonrpc", "2.0"}, {"id", message.value(QLatin1String("id"))}, {"result", received}});
        ++received;
    }
    return 0;
}
