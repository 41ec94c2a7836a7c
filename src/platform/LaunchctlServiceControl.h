#pragma once

#include "platform/ServiceControl.h"

// The macOS launch-agent tool, /bin/launchctl: the job's definition is its
// launch-agent file in ~/Library/LaunchAgents (LaunchAgentPlist). load and unload
// name the file, start the label; a stop unloads the job, whose file still loads it
// at the next login.
class LaunchctlServiceControl final : public ServiceControl {
public:
    static constexpr const char* kProgram = "/bin/launchctl";

    // `folder` empty: ~/Library/LaunchAgents.
    explicit LaunchctlServiceControl(ProcessRunner& runner, QString folder = {});

    QString definitionPath(const Job& job) const override;
    bool writeDefinition(const Job& job, QString* error) override;
    bool definitionMatches(const Job& job) const override;
    void removeDefinition(const Job& job) override;

    void load(const Job& job, QObject* context, Completion done) override;
    void start(const Job& job, QObject* context, Completion done) override;
    void stop(const Job& job, QObject* context, Completion done) override { unload(job, context, std::move(done)); }
    void unload(const Job& job, QObject* context, Completion done) override;
    bool startDetached(const Job& job) override;
    // launchd serves every login session: always reachable.
    void probe(QObject*, Completion done) override
    {
        if (done)
            done({true, QString()});
    }
    QString toolName() const override { return QStringLiteral("launchctl"); }
    QString loadCommand() const override { return QStringLiteral("launchctl load"); }

private:
    void run(const QStringList& arguments, QObject* context, Completion done);
    ProcessRunner& m_runner;
    QString m_folder;
};
