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

    Result load(const Job& job) override;
    Result start(const Job& job) override;
    Result unload(const Job& job) override;

private:
    Result run(const QStringList& arguments);
    ProcessRunner& m_runner;
};
