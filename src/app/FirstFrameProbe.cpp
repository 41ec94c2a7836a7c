/*
 * Announces the window's first swapped frame on standard error, then exits, starts a walk or does
 * nothing more, as the environment variable says.
 */
#include "app/FirstFrameProbe.h"

#include "app/StartupWalk.h"

#include <QQuickWindow>
#include <QtGlobal>

#include <memory>

#include <unistd.h>

void FirstFrameProbe::attach(QQuickWindow* window)
{
    if (!window || qEnvironmentVariableIsEmpty("QIVLET_FIRST_FRAME_PROBE"))
        return;
    const QByteArray probe = qgetenv("QIVLET_FIRST_FRAME_PROBE");
    StartupWalk* walk = probe == "walk"          ? new StartupWalk(*window, StartupWalk::Round::once)
                        : probe == "walk-return" ? new StartupWalk(*window, StartupWalk::Round::andBack)
                                                 : nullptr;
    // Held by a shared pointer so that the lambda can disconnect its own connection, whose handle
    // exists only once connect() has returned.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [connection, walk] {
            QObject::disconnect(*connection);
            static const char line[] = "qivlet: first frame\n";
            [[maybe_unused]] const auto written = ::write(STDERR_FILENO, line, sizeof line - 1);
            if (qgetenv("QIVLET_FIRST_FRAME_PROBE") == "exit")
                ::_exit(0);
            // The direct connection runs this on the thread that emits frameSwapped, which may be
            // the render thread; queuing moves the walk to its own thread.
            if (walk)
                QMetaObject::invokeMethod(walk, &StartupWalk::begin, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}
