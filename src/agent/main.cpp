// qivletconfig-agent: `hook <EventName>` runs here, without Qt, so that a hook call
// costs about as much as starting a bare program. Anything else is the daemon: this
// process becomes qivletconfig-agent-daemon from the same folder (same arguments,
// same process id, so a service manager keeps tracking it).
#include "hook/HookClient.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

namespace {

constexpr const char* kDaemonProgram = "qivletconfig-agent-daemon";

std::string ownFolder()
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return {};
    const std::string path(buffer, static_cast<std::size_t>(length));
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

int main(int argc, char* argv[])
{
    // `hook <EventName>`; a bare "hook" without an event starts a daemon.
    if (argc >= 3 && std::strcmp(argv[1], "hook") == 0)
        return HookClient::run(argv[2]);

    const std::string daemon = ownFolder() + '/' + kDaemonProgram;
    ::execv(daemon.c_str(), argv);
    const std::string message = std::string("qivletconfig-agent: cannot start ") + daemon + ": " + std::strerror(errno) + '\n';
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, message.data(), message.size());
    return 1;
}
