// A bare Qt Quick window of the main window's size, loaded from QML as the
// application loads its own, that announces its first frame as the application's
// probe does ("qivlet: first frame" on standard error). With --text-and-button it
// shows what any window of ours draws at least: one line of Chinese text and one
// button of the stock controls' style, the toolkit's own cost of them.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstring>

#include <unistd.h>

int main(int argc, char* argv[])
{
    const bool textAndButton = argc > 1 && std::strcmp(argv[1], "--text-and-button") == 0;
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(textAndButton ? "import QtQuick\n"
                                    "import QtQuick.Controls\n"
                                    "ApplicationWindow {\n"
                                    "    width: 1180; height: 680; visible: true; color: \"#f5f5f7\"\n"
                                    "    Column {\n"
                                    "        x: 40; y: 40; spacing: 24\n"
                                    "        Text { text: \"欢迎使用 Qivlet Studio\"; font.pixelSize: 32 }\n"
                                    "        Button { text: \"开始\" }\n"
                                    "    }\n"
                                    "}\n"
                                  : "import QtQuick\n"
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
