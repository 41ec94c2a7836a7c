#pragma once

#include "platform/ServiceControl.h"

#include <functional>
#include <map>
#include <optional>

// A service manager for tests: records every call ("load <label>", "start <label>",
// "stop <label>", "unload <label>", "write <label>", "remove <label>") and answers
// from a script. Unscripted runs succeed with no output. A hook per verb lets a test
// act as the job would (a daemon that comes up on load, one that goes on stop).
// The definition is a small file at the systemd user unit's place, so that what
// follows the file (the agent counting as installed) follows it here too.
class RecordingServiceControl final : public ServiceControl {
public:
    enum class Verb { Load, Start, Stop, Unload };
    using Hook = std::function<void(const Job&)>;

    QString definitionPath(const Job& job) const override;
    bool writeDefinition(const Job& job, QString* error) override;
    bool definitionMatches(const Job& job) const override;
    void removeDefinition(const Job& job) override;
    // Each run answers at once, before the call returns.
    void load(const Job& job, QObject*, Completion done) override { answer(Verb::Load, job, done); }
    void start(const Job& job, QObject*, Completion done) override { answer(Verb::Start, job, done); }
    void stop(const Job& job, QObject*, Completion done) override { answer(Verb::Stop, job, done); }
    void unload(const Job& job, QObject*, Completion done) override { answer(Verb::Unload, job, done); }
    // Recorded as a start.
    bool startDetached(const Job& job) override { return run(Verb::Start, job).ok; }
    // Counted apart from the calls; answers the scripted reachability (reachable by default).
    void probe(QObject*, Completion done) override
    {
        ++m_probes;
        if (done)
            done(m_probeResult);
    }
    QString toolName() const override { return QStringLiteral("systemctl --user"); }
    QString loadCommand() const override { return QStringLiteral("systemctl --user enable --now"); }

    void setResult(Verb verb, Result result) { m_results[verb] = std::move(result); }
    // What probe() answers: {false, output} stands for a session without the manager.
    void setProbeResult(Result result) { m_probeResult = std::move(result); }
    void setHook(Verb verb, Hook hook) { m_hooks[verb] = std::move(hook); }
    // writeDefinition() fails with this reason while it is set.
    void setWriteError(QString error) { m_writeError = std::move(error); }

    const QStringList& calls() const { return m_calls; }
    int probes() const { return m_probes; }
    void clearCalls() { m_calls.clear(); }
    // The job of the last successful writeDefinition(), if any is in place.
    const std::optional<Job>& definition() const { return m_definition; }

private:
    Result run(Verb verb, const Job& job);
    void answer(Verb verb, const Job& job, const Completion& done)
    {
        const Result result = run(verb, job);
        if (done)
            done(result);
    }

    QStringList m_calls;
    std::map<Verb, Result> m_results;
    std::map<Verb, Hook> m_hooks;
    QString m_writeError;
    Result m_probeResult{true, QString()};
    int m_probes = 0;
    std::optional<Job> m_definition;
};
