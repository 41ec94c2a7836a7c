#pragma once

#include "foundation/ProcessRunner.h"

#include <QMutex>

#include <functional>
#include <vector>

class Scheduler;

// Records every request and answers from a script, for tests of code that runs
// system tools. Unscripted programs succeed with empty output. start() answers at
// once (before it returns) unless runs are given a duration on a scheduler;
// startDetached() is recorded as a request too and says whether the script's
// answer started.
class FakeProcessRunner final : public ProcessRunner {
public:
    using Responder = std::function<Result(const Request&)>;

    Result run(const Request& request) override;
    void start(const Request& request, QObject* context, Completion done) override;
    bool startDetached(const Request& request) override;

    // start()'s answers come `duration` later on `scheduler` (null: at once again).
    void setDuration(Scheduler* scheduler, std::chrono::milliseconds duration);

    // Answer requests for `program` (matched on the program alone) with `result`.
    void setResult(const QString& program, Result result);
    void setResponder(Responder responder);

    std::vector<Request> requests() const;
    // "program arg1 arg2" per request, for compact assertions.
    QStringList commandLines() const;
    void clear();

    static Result success(const QByteArray& out = {});
    static Result failure(int exitCode, const QByteArray& err = {});

private:
    mutable QMutex m_mutex;
    std::vector<Request> m_requests;
    std::vector<std::pair<QString, Result>> m_results;
    Responder m_responder;
    Scheduler* m_scheduler = nullptr;
    std::chrono::milliseconds m_duration{0};
};
