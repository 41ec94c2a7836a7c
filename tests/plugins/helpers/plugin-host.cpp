// A host that dies abruptly: it starts the plug-in given as its arguments,
// prints the plug-in's process id and ends without any clean-up. With
// "--reaper <path>" the plug-in runs under that reaper; with "--stay" the host
// keeps running until it is killed.
#include "plugins/PluginClient.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    bool stay = false;
    for (;;) {
        if (arguments.size() >= 2 && arguments.first() == QLatin1String("--reaper")) {
            arguments.removeFirst();
            PluginClient::setReaperProgram(arguments.takeFirst());
        } else if (!arguments.isEmpty() && arguments.first() == QLatin1String("--stay")) {
            arguments.removeFirst();
            stay = true;
        } else {
            break;
        }
    }
    if (arguments.isEmpty())
        return 2;
    const QString program = arguments.takeFirst();
    auto* client = new PluginClient(program, arguments);
    if (!client->start())
        return 1;
    std::printf("%lld\n", static_cast<long long>(client->processId()));
    std::fflush(stdout);
    if (stay)
        return application.exec();
    ::_exit(0);
}
