// Fake plug-in that ignores SIGTERM and the end of its input: it reports each
// with a notification ("stubborn/sigterm", "stubborn/inputClosed") and keeps
// running until SIGKILL. It says "stubborn/ready" once the handler is in place.
#include "HelperIO.h"

#include <csignal>

namespace {

const char kSigterm[] = "{\"jsonrpc\":\"2.0\",\"method\":\"stubborn/sigterm\"}\n";

void onSigterm(int)
{
    [[maybe_unused]] const ssize_t n = ::write(STDOUT_FILENO, kSigterm, sizeof kSigterm - 1);
}

}  // namespace

int main()
{
    struct sigaction action = {};
    action.sa_handler = onSigterm;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    helper::writeLine({{"jsonrpc", "2.0"}, {"method", "stubborn/ready"}});
    QByteArray line;
    while (helper::readLine(line)) {
    }
    helper::writeLine({{"jsonrpc", "2.0"}, {"method", "stubborn/inputClosed"}});
    helper::sleepForever();
}
