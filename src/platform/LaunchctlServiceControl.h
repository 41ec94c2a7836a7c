#pragma once

#include "platform/ServiceControl.h"

// The launch-agent tool, /bin/launchctl: the launch-agent file is all it reads, so
// there is nothing further to write. load and unload name the file, start the label.
class LaunchctlServiceControl final : public ServiceControl {
public:
    static constexpr const char* kProgram = "/bin/launchctl";

    explicit LaunchctlServiceControl(ProcessRunner& runner) : m_runner(runner) {}

    bool writeDefinition(const Job&, QString*) override { return true; }
    bool definitionMatches(const Job&) const override { return true; }
    void removeDefinition(const Job&) override {}

    void load(const Job& job, QObject* context, Completion done) override;
    void start(const Job& job, QObject* context, Completion done) override;
    void unload(const Job& job, QObject* context, Completion done) override;
    QString toolName() const override { return QStringLiteral("launchctl"); }

private:
    void run(const QStringList& arguments, QObject* context, Completion done);
    ProcessRunner& m_runner;
};
