#pragma once

#include "foundation/ProcessRunner.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QObject;

// The platform's per-user service manager, as the agent manager drives it. A job is
// defined by a file the manager reads (its definition: the systemd user unit on
// Linux); whether the agent counts as installed follows that file. Loaded, the
// manager runs the job now and at every login and restarts it whenever it exits;
// stopped, it ends now and still starts at the next login; unloaded, it ends and no
// longer starts at login. The runs of the service tool never block: each answers
// later on the caller's thread, unless the `context` it names has gone by then.
class ServiceControl {
public:
    // One per-user job: its label, the program and its arguments, and the file both of
    // its output streams are appended to.
    struct Job {
        QString label;
        QStringList programArguments;
        QString logFilePath;
        // "NAME=value" pairs the program runs with, beside the manager's own.
        QStringList environment = {};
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

    // The file that defines the job for the manager.
    virtual QString definitionPath(const Job& job) const = 0;
    // Writes that file (its folder too); false with the reason when it cannot.
    virtual bool writeDefinition(const Job& job, QString* error) = 0;
    // Whether what writeDefinition() would write is in place.
    virtual bool definitionMatches(const Job& job) const = 0;
    // Removes what writeDefinition() wrote; failures are ignored.
    virtual void removeDefinition(const Job& job) = 0;

    virtual void load(const Job& job, QObject* context, Completion done) = 0;
    virtual void start(const Job& job, QObject* context, Completion done) = 0;
    virtual void stop(const Job& job, QObject* context, Completion done) = 0;
    virtual void unload(const Job& job, QObject* context, Completion done) = 0;
    // Starts the job without waiting for the tool, for a process about to end: false
    // when the tool could not be started.
    virtual bool startDetached(const Job& job) = 0;
    // Whether the manager answers at all (a session without a user instance of
    // systemd has none): `ok` when it does, else the tool's output says why.
    virtual void probe(QObject* context, Completion done) = 0;

    // The name the texts for the user give the tool that runs ("systemctl --user"),
    // and the command a load runs ("systemctl --user enable --now").
    virtual QString toolName() const = 0;
    virtual QString loadCommand() const = 0;

    // The service manager of this system: the systemd user instance on Linux, the
    // launch-agent tool on macOS; QIVLET_SERVICE_MANAGER=systemd|launchctl picks one.
    static std::unique_ptr<ServiceControl> forPlatform(ProcessRunner& runner);

    // Runs a service tool through `runner` (see ProcessRunner::start) and turns its
    // outcome into a Result.
    static void runTool(ProcessRunner& runner, const QString& program, const QStringList& arguments,
                        QObject* context, Completion done);
    static Result resultOf(const ProcessRunner::Result& run);
};
