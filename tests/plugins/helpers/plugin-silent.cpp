// Fake plug-in that never answers. It reads and drops its input and exits when
// the input ends; with --no-read it never reads at all and sleeps until killed.
#include "HelperIO.h"

#include <cstring>

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--no-read") == 0)
        helper::sleepForever();
    QByteArray line;
    while (helper::readLine(line)) {
    }
    return 0;
}
