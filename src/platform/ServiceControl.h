#pragma once

#include "foundation/ProcessRunner.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QObject;

// The platform's per-user service manager, as the agent manager drives it: a job is
// loaded (the manager knows it, starts it and restarts it whenever it exits),
// started now, or unloaded (stopped and forgotten until the next load). The runs of
// the service tool never block: each answers later on the caller's thread, unless
// the `context` it names has gone by then.
class ServiceControl {
public:
    // One per-user job: its label, the program and its arguments, the file both of
    // its output streams are appended to, and the launch-agent file describing it.
    struct Job {
        QString label;
        QStringList programArguments;
        QString logFilePath;
        QString launchAgentPath;
    };

    // One run of the service tool: `ok` when it ran and exited with status 0; its
    // output and error streams decoded as UTF-8 (empty when not valid UTF-8) and
    // trimmed, or why it could not be started.
    struct Result {
        bool ok = false;
        QString mergedOutput;
    };
    using Completion = std::function<void(const Result&)>;

    virtual ~ServiceControl() = default;

    // Writes what the service manager needs besides the launch-agent file; false
    // with the reason when it cannot.
    virtual bool writeDefinition(const Job& job, QString* error) = 0;
    // Whether what writeDefinition() would write is in place.
    virtual bool definitionMatches(const Job& job) const = 0;
    // Removes what writeDefinition() wrote; failures are ignored.
    virtual void removeDefinition(const Job& job) = 0;

    virtual void load(const Job& job, QObject* context, Completion done) = 0;
    virtual void start(const Job& job, QObject* context, Completion done) = 0;
    virtual void unload(const Job& job, QObject* context, Completion done) = 0;

    // The name the texts for the user give the tool that runs: "launchctl" or
    // "systemctl --user".
    virtual QString toolName() const = 0;

    // The service manager of this system: the systemd user instance on Linux, the
    // launch-agent tool on macOS; QIVLET_SERVICE_MANAGER=systemd|launchctl picks one.
    static std::unique_ptr<ServiceControl> forPlatform(ProcessRunner& runner);

    // Runs a service tool through `runner` (see ProcessRunner::start) and turns its
    // outcome into a Result.
    static void runTool(ProcessRunner& runner, const QString& program, const QStringList& arguments,
                        QObject* context, Completion done);
    static Result resultOf(const ProcessRunner::Result& run);
};
