#pragma once

#include <QQuickWindow>

// For a test program's windows on the suite's X display when there is one, drawn by
// the software renderer (no GL driver is loaded). Call it before the application
// exists: `const bool g_platform = useSoftwareX11Windows();` at namespace scope.
inline bool useSoftwareX11Windows()
{
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return true;
}
