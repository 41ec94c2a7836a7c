// A daemon stand-in that runs as another user: foreign-daemon <uid> <socket path> <reply>.
// Drops to the user, listens, prints "ready", then answers every connection with the
// reply and prints "request <n>" with the number of bytes it was sent.
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const auto uid = static_cast<uid_t>(std::strtoul(argv[1], nullptr, 10));
    if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0) {
        std::perror("cannot change user");
        return 3;
    }
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, argv[2], sizeof addr.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 8) != 0) {
        std::perror("cannot listen");
        return 4;
    }
    ::chmod(argv[2], 0777);  // let the test's own user connect: only the peer check may refuse it
    std::printf("ready\n");
    std::fflush(stdout);
    const std::string reply = argv[3];
    for (;;) {
        const int client = ::accept(fd, nullptr, nullptr);
        if (client < 0)
            continue;
        char buffer[1024];
        const ssize_t n = ::read(client, buffer, sizeof buffer);
        std::printf("request %zd\n", n);
        std::fflush(stdout);
        if (n > 0)
            (void)::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
        ::close(client);
    }
}
