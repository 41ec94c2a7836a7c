#include "foundation/Paths.h"
#include "foundation/UserDefaults.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: qivletconfig-agent [--socket <path>] | hook <EventName>\n", stderr);
    return 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    UserDefaults::setStandardDomain(QString::fromLatin1(Paths::kAgentDomain));
    // Daemon and hook modes are added by their own code; anything else is a usage error.
    return usage();
}
