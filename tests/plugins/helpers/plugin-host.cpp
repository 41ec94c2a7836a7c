// A host that dies abruptly: it starts the plug-in given as its arguments,
// prints the plug-in's process id and ends without any clean-up.
#include "plugins/PluginClient.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    if (arguments.isEmpty())
        return 2;
    auto* client = new PluginClient(arguments.takeFirst(), arguments);
    if (!client->start())
        return 1;
    std::printf("%lld\n", static_cast<long long>(client->processId()));
    std::fflush(stdout);
    ::_exit(0);
}
