#pragma once

// Points what the programs find on their own (HOME, the XDG folders, the daemon's
// socket) into a folder of the test program's own, before any test runs: a test that
// forgets its TempHome or socket path still never reads the user's files, the real
// /tmp/qivlet.sock or a daemon the user runs. The folder goes when the program ends.
namespace TestEnvironment {
void isolate();
}
