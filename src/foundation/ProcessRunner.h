#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

class QObject;

// Runs a program with an argument vector (never a shell string). run() waits for it
// and is for callers without a GUI (the daemon, worker threads); start() returns at
// once and hands the result back on the caller's thread; startDetached() lets the
// program go.
class ProcessRunner {
public:
    struct Request {
        QString program;
        QStringList arguments;
        QByteArray standardInput;
        std::optional<QProcessEnvironment> environment;  // default: inherited
        QString workingDirectory;
        std::chrono::milliseconds timeout{30000};  // not for startDetached()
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

    using Completion = std::function<void(const Result&)>;

    virtual ~ProcessRunner() = default;
    // Blocking: never on the GUI thread.
    virtual Result run(const Request& request) = 0;
    // Starts the run and returns; `done` is called once, later, on this thread (which
    // runs an event loop), unless `context` has gone by then. The time-out runs on
    // the scheduler; a run that outlives it is killed and reported as timed out.
    virtual void start(const Request& request, QObject* context, Completion done) = 0;
    // Starts the program and lets it go: it is not waited for, its output is not
    // read and it outlives this process. False when it could not be started.
    virtual bool startDetached(const Request& request) = 0;

    // The real runner.
    static ProcessRunner& system();
};
