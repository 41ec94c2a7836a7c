/* The floor a socket server can reach: single-threaded, it accepts a
 * connection, reads once, answers {"ok":true} and closes. Serves until it is
 * killed.
 *
 *   bare_server <socket path>
 */
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s <socket path>\n", argv[0]);
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    struct sockaddr_un addr;
    memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    /* The path must leave room for its terminating zero, which the copy below writes too. */
    if (strlen(argv[1]) >= sizeof addr.sun_path)
        return 2;
    strcpy(addr.sun_path, argv[1]);
    /* A socket file left by an earlier run would make bind fail with "address in use". */
    unlink(addr.sun_path);
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0 || bind(listener, (struct sockaddr*)&addr, sizeof addr) != 0 || listen(listener, SOMAXCONN) != 0) {
        perror("bare_server");
        return 1;
    }
    static const char reply[] = "{\"ok\":true}\n";
    char buffer[1024];
    for (;;) {
        const int fd = accept(listener, NULL, NULL);
        if (fd < 0) {
            /* A signal, or a client that gave up before being accepted, does not end the server;
               other accept errors do. */
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            perror("bare_server: accept");
            return 1;
        }
        ssize_t n;
        /* Only a read interrupted by a signal is repeated. The first bytes to arrive count as the
           request, up to 1024. */
        do {
            n = read(fd, buffer, sizeof buffer);
        } while (n < 0 && errno == EINTR);
        /* A client that closes without sending gets no answer. The length leaves out the string's
           terminating zero: 12 bytes go out. */
        if (n > 0)
            (void)send(fd, reply, sizeof reply - 1, MSG_NOSIGNAL);
        close(fd);
    }
}
