#pragma once

#include "platform/ServiceControl.h"

// The systemd user instance, driven with `systemctl --user`. The job's definition is
// its unit, "<label>.service" in the user unit folder, that runs the program with
// its arguments, restarts it whenever it exits and appends both output streams to
// the job's log file. Loading reloads the units and enables and starts the job;
// stopping stops it (it stays enabled); unloading disables and stops it.
class SystemdUserServiceControl final : public ServiceControl {
public:
    static constexpr const char* kProgram = "systemctl";

    // `unitFolder` empty: $XDG_CONFIG_HOME/systemd/user.
    explicit SystemdUserServiceControl(ProcessRunner& runner, QString unitFolder = {});

    QString unitName(const Job& job) const;
    QString unitPath(const Job& job) const;
    // The unit's text; empty (with the reason) for a job that a unit cannot express.
    static QString unitText(const Job& job, QString* error = nullptr);

    QString definitionPath(const Job& job) const override { return unitPath(job); }
    bool writeDefinition(const Job& job, QString* error) override;
    bool definitionMatches(const Job& job) const override;
    void removeDefinition(const Job& job) override;

    void load(const Job& job, QObject* context, Completion done) override;
    void start(const Job& job, QObject* context, Completion done) override;
    void stop(const Job& job, QObject* context, Completion done) override;
    void unload(const Job& job, QObject* context, Completion done) override;
    bool startDetached(const Job& job) override;
    // `systemctl --user show-environment`: answers only where the user's manager runs.
    void probe(QObject* context, Completion done) override;
    QString toolName() const override { return QStringLiteral("systemctl --user"); }
    QString loadCommand() const override { return QStringLiteral("systemctl --user enable --now"); }

private:
    void systemctl(const QStringList& arguments, QObject* context, Completion done);
    ProcessRunner& m_runner;
    QString m_unitFolder;
};
