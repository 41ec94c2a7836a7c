/*
 * Hands the restart to a detached shell, then takes this process down in steps: windows closed,
 * quit requested, a forced exit left on a timer. run() reaches the system only through Services.
 * The shell has to start first, because the calls after it may end the process.
 */
#include "app/diagnostics/PermissionRelaunch.h"

#include "app/AppDelegate.h"
#include "foundation/Scheduler.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QWindow>

#include <cstdlib>

namespace PermissionRelaunch {

const std::chrono::milliseconds kForcedExitDelay{AppDelegate::kPluginStopLimitMs + 1000};

Services Services::standard()
{
    return {ProcessRunner::system(),
            Scheduler::standard(),
            QCoreApplication::applicationPid(),
            QCoreApplication::applicationFilePath(),
            [] {
                // Closing one window may destroy another of the list; QPointer then reads null and
                // that entry is skipped instead of being used after its deletion.
                QList<QPointer<QWindow>> windows;
                for (QWindow* window : QGuiApplication::topLevelWindows())
                    windows.append(window);
                for (const QPointer<QWindow>& window : windows)
                    if (window)
                        window->close();
            },
            [] {
                // The plain quit covers a process in which no delegate exists.
                if (AppDelegate* delegate = AppDelegate::shared())
                    delegate->terminateFor(QStringLiteral("the program starts again to take the new permissions"));
                else
                    QCoreApplication::quit();
            },
            [] { std::_Exit(0); }};
}

ProcessRunner::Request request(qint64 processId, const QString& programPath)
{
    ProcessRunner::Request request;
    request.program = QStringLiteral("/bin/sh");
    // After "-c" and the script, sh takes the next argument as $0. The second "sh" fills that
    // place, so the process id becomes $1 and the path $2, as the script expects.
    request.arguments = {QStringLiteral("-c"), QString::fromLatin1(kScript), QStringLiteral("sh"),
                         QString::number(processId), programPath};
    return request;
}

void run(const Services& services)
{
    services.runner.startDetached(request(services.processId, services.programPath));
    if (services.closeWindows)
        services.closeWindows();
    if (services.terminate)
        services.terminate();
    // Reached while the quit waits for the plug-ins; a quit that ends sooner ends the
    // process and this with it.
    services.scheduler.singleShot(kForcedExitDelay, services.exitNow);
}

}  // namespace PermissionRelaunch

void relaunchApplicationForPermissionRefresh() { PermissionRelaunch::run(PermissionRelaunch::Services::standard()); }
