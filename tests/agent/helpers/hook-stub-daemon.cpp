// A stand-in for the daemon in hook tests and benchmarks: serves a Unix socket,
// appends every request line to a record file and answers each one the same way.
//
//   hook-stub-daemon <socket> <record-file|-> reply <line>   answer <line> and a line feed
//   hook-stub-daemon <socket> <record-file|-> close          close without answering
//   hook-stub-daemon <socket> <record-file|-> silent         keep the connection, never answer
//
// Prints "ready" on standard output once it listens; runs until it is killed.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 4 || (std::strcmp(argv[3], "reply") == 0 && argc < 5)) {
        std::fprintf(stderr, "usage: hook-stub-daemon <socket> <record-file|-> reply <line> | close | silent\n");
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    const std::string path = argv[1];
    const std::string recordPath = argv[2];
    const std::string mode = argv[3];
    const std::string reply = mode == "reply" ? std::string(argv[4]) + "\n" : std::string();

    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (server < 0 || path.size() >= sizeof addr.sun_path)
        return 1;
    std::memcpy(addr.sun_path, path.c_str(), path.size());
    ::unlink(path.c_str());
    if (::bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(server, 64) != 0) {
        std::perror("hook-stub-daemon");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    for (;;) {
        const int client = ::accept(server, nullptr, nullptr);
        if (client < 0)
            continue;
        std::string request;
        char buffer[1024];
        for (;;) {
            const ssize_t n = ::read(client, buffer, sizeof buffer);
            if (n <= 0)
                break;
            request.append(buffer, static_cast<size_t>(n));
            if (request.find('\n') != std::string::npos)
                break;
        }
        if (const auto newline = request.find('\n'); newline != std::string::npos)
            request.resize(newline);
        if (recordPath != "-") {
            if (FILE* record = std::fopen(recordPath.c_str(), "a")) {
                std::fprintf(record, "%s\n", request.c_str());
                std::fclose(record);
            }
        }
        if (mode == "reply") {
            [[maybe_unused]] const ssize_t written = ::write(client, reply.data(), reply.size());
        } else if (mode == "silent") {
            continue;  // the connection stays open until the stub ends
        }
        ::close(client);
    }
}
