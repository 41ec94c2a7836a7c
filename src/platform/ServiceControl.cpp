/*
 * Picks the service manager for this system and offers one way to run its tool: runTool() starts
 * the program with a time limit, and resultOf() reduces the outcome to a flag and a text.
 */
#include "platform/ServiceControl.h"

#include "foundation/ProcessRunner.h"
#include "platform/LaunchctlServiceControl.h"
#include "platform/SystemdUserServiceControl.h"

#include <QStringDecoder>

namespace {

// A service tool answers within moments; one that hangs must not hold the caller forever.
constexpr std::chrono::milliseconds kToolTimeout{10000};

QString strictUtf8(const QByteArray& bytes)
{
    // Stateless makes a character cut off at the end count as an error instead of being held back
    // for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return decoder.hasError() ? QString() : text;
}

}  // namespace

std::unique_ptr<ServiceControl> ServiceControl::forPlatform(ProcessRunner& runner)
{
    const QString chosen = qEnvironmentVariable("QIVLET_SERVICE_MANAGER");
#ifdef Q_OS_MACOS
    // Only the other manager's exact name switches; an unset or unknown value keeps the platform's
    // default.
    const bool launchctl = chosen != QLatin1String("systemd");
#else
    const bool launchctl = chosen == QLatin1String("launchctl");
#endif
    if (launchctl)
        return std::make_unique<LaunchctlServiceControl>(runner);
    return std::make_unique<SystemdUserServiceControl>(runner);
}

void ServiceControl::runTool(ProcessRunner& runner, const QString& program, const QStringList& arguments,
                             QObject* context, Completion done)
{
    ProcessRunner::Request request;
    request.program = program;
    request.arguments = arguments;
    request.timeout = kToolTimeout;
    runner.start(request, context, [done = std::move(done)](const ProcessRunner::Result& run) {
        if (done)
            done(resultOf(run));
    });
}

ServiceControl::Result ServiceControl::resultOf(const ProcessRunner::Result& run)
{
    if (!run.started)
        return {false, run.error};
    Result result;
    result.ok = run.succeeded();
    // Standard output comes first, then errors, whatever their order in time. They are decoded
    // together, so one invalid byte in either empties the whole text.
    result.mergedOutput = strictUtf8(run.standardOutput + run.standardError).trimmed();
    if (run.timedOut && result.mergedOutput.isEmpty())
        result.mergedOutput = run.error;
    return result;
}
