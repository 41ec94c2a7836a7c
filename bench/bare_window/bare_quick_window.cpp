// A bare Qt Quick window of the main window's size, loaded from QML as the
// application loads its own, that announces its first frame as the application's
// probe does ("qivlet: first frame" on standard error).
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <unistd.h>

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\n"
                    "Window { width: 1180; height: 680; visible: true; color: \"#f5f5f7\" }\n");
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window)
        return 1;
    QMetaObject::Connection connection;
    connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&connection] {
            QObject::disconnect(connection);
            static const char line[] = "qivlet: first frame\n";
            [[maybe_unused]] const auto written = ::write(STDERR_FILENO, line, sizeof line - 1);
        },
        Qt::DirectConnection);
    return application.exec();
}
