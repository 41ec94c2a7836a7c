#include "app/FirstFrameProbe.h"

#include <QQuickWindow>
#include <QtGlobal>

#include <memory>

#include <unistd.h>

void FirstFrameProbe::attach(QQuickWindow* window)
{
    if (!window || qEnvironmentVariableIsEmpty("QIVLET_FIRST_FRAME_PROBE"))
        return;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [connection] {
            QObject::disconnect(*connection);
            static const char line[] = "qivlet: first frame\n";
            [[maybe_unused]] const auto written = ::write(STDERR_FILENO, line, sizeof line - 1);
        },
        Qt::DirectConnection);
}
