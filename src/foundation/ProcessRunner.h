#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// Runs a program with an argument vector (never a shell string) and waits for it.
// Blocking: call it from a worker thread, not the GUI thread.
class ProcessRunner {
public:
    struct Request {
        QString program;
        QStringList arguments;
        QByteArray standardInput;
        std::optional<QProcessEnvironment> environment;  // default: inherited
        QString workingDirectory;
        std::chrono::milliseconds timeout{30000};
    };

    struct Result {
        bool started = false;
        bool timedOut = false;
        bool crashed = false;
        int exitCode = -1;
        QByteArray standardOutput;
        QByteArray standardError;
        QString error;  // why it did not start or finish
        bool succeeded() const { return started && !timedOut && !crashed && exitCode == 0; }
    };

    virtual ~ProcessRunner() = default;
    virtual Result run(const Request& request) = 0;

    // The real runner.
    static ProcessRunner& system();
};
