/* A fast socket client: sequential requests (connect, write, read to end of
 * file, close) for a given time, each answer compared with the expected line.
 * Prints "<answers> <seconds> <not connected> <wrong answers>" on standard
 * output.
 *
 *   floor_client <socket path> <request> <expected reply line> <seconds>
 */
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

static double now_seconds(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

enum outcome { ANSWERED, NOT_CONNECTED, WRONG_ANSWER };

/* One request: was it answered with exactly `expected`? */
static enum outcome one_request(const struct sockaddr_un* addr, const char* request, size_t request_len, const char* expected,
                       size_t expected_len)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return NOT_CONNECTED;
    if (connect(fd, (const struct sockaddr*)addr, sizeof *addr) != 0) {
        close(fd);
        return NOT_CONNECTED;
    }
    size_t sent = 0;
    while (sent < request_len) {
        const ssize_t n = send(fd, request + sent, request_len - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            close(fd);
            return WRONG_ANSWER;
        }
        sent += (size_t)n;
    }
    char answer[256];
    size_t got = 0;
    for (;;) {
        const ssize_t n = read(fd, answer + got, sizeof answer - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += (size_t)n;
        if (got == sizeof answer)
            break;
    }
    close(fd);
    return got == expected_len && memcmp(answer, expected, expected_len) == 0 ? ANSWERED : WRONG_ANSWER;
}

int main(int argc, char** argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: %s <socket path> <request> <expected reply line> <seconds>\n", argv[0]);
        return 2;
    }
    struct sockaddr_un addr;
    memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (strlen(argv[1]) >= sizeof addr.sun_path) {
        fprintf(stderr, "%s: socket path too long\n", argv[0]);
        return 2;
    }
    strcpy(addr.sun_path, argv[1]);
    const char* request = argv[2];
    const size_t request_len = strlen(request);
    /* The expected line ends in a line feed on the wire. */
    const size_t expected_len = strlen(argv[3]) + 1;
    char* expected = malloc(expected_len + 1);
    if (!expected)
        return 2;
    snprintf(expected, expected_len + 1, "%s\n", argv[3]);
    const double seconds = atof(argv[4]);

    long answers = 0;
    long not_connected = 0;
    long wrong = 0;
    const double start = now_seconds();
    double elapsed = 0;
    do {
        /* The clock is read every 64 requests only. */
        for (int i = 0; i < 64; ++i) {
            switch (one_request(&addr, request, request_len, expected, expected_len)) {
            case ANSWERED:
                ++answers;
                break;
            case NOT_CONNECTED:
                ++not_connected;
                break;
            case WRONG_ANSWER:
                ++wrong;
                break;
            }
        }
        elapsed = now_seconds() - start;
    } while (elapsed < seconds);
    printf("%ld %.6f %ld %ld\n", answers, elapsed, not_connected, wrong);
    free(expected);
    return 0;
}
