/*
 * Scripted runs all go through run(), which records the request and picks the answer: the
 * responder if one is set, else the result stored for the program, else success with empty output.
 * start() then delivers that answer at once or through the scheduler, and startDetached() keeps
 * only its `started` flag. The mutex guards the recorded requests and the script.
 */
#include "foundation/FakeProcessRunner.h"

#include "foundation/Scheduler.h"

#include <QMutexLocker>
#include <QPointer>

ProcessRunner::Result FakeProcessRunner::run(const Request& request)
{
    Responder responder;
    {
        QMutexLocker lock(&m_mutex);
        m_requests.push_back(request);
        responder = m_responder;
        if (!responder) {
            for (const auto& [program, result] : m_results)
                if (program == request.program)
                    return result;
        }
    }
    // The lock is released by now, so a responder may itself call requests() or setResult(); the
    // mutex is not recursive and would deadlock.
    return responder ? responder(request) : success();
}

void FakeProcessRunner::start(const Request& request, QObject* context, Completion done)
{
    // The answer is settled before the delay, so changing the script while a run is pending does
    // not alter it.
    const Result result = run(request);
    if (!m_scheduler) {
        if (done)
            done(result);
        return;
    }
    const QPointer<QObject> receiver(context);
    // The flag tells a context that was never given, where the answer is still delivered, from one
    // destroyed meanwhile, where it is dropped; the QPointer is null in both cases.
    m_scheduler->singleShot(m_duration, [receiver, wantsAnswer = context != nullptr, done, result] {
        if (done && (!wantsAnswer || receiver))
            done(result);
    });
}

bool FakeProcessRunner::startDetached(const Request& request) { return run(request).started; }

void FakeProcessRunner::setDuration(Scheduler* scheduler, std::chrono::milliseconds duration)
{
    m_scheduler = scheduler;
    m_duration = duration;
}

void FakeProcessRunner::setResult(const QString& program, Result result)
{
    QMutexLocker lock(&m_mutex);
    // Keeps at most one entry per program, so the latest result counts.
    std::erase_if(m_results, [&](const auto& r) { return r.first == program; });
    m_results.emplace_back(program, std::move(result));
}

void FakeProcessRunner::setResponder(Responder responder)
{
    QMutexLocker lock(&m_mutex);
    m_responder = std::move(responder);
}

std::vector<ProcessRunner::Request> FakeProcessRunner::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

QStringList FakeProcessRunner::commandLines() const
{
    QMutexLocker lock(&m_mutex);
    QStringList lines;
    for (const Request& r : m_requests)
        lines << (QStringList{r.program} + r.arguments).join(QLatin1Char(' '));
    return lines;
}

void FakeProcessRunner::clear()
{
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
}

ProcessRunner::Result FakeProcessRunner::success(const QByteArray& out)
{
    Result r;
    r.started = true;
    r.exitCode = 0;
    r.standardOutput = out;
    return r;
}

ProcessRunner::Result FakeProcessRunner::failure(int exitCode, const QByteArray& err)
{
    Result r;
    r.started = true;
    r.exitCode = exitCode;
    r.standardError = err;
    return r;
}
