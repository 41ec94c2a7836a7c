// qivlet-text-window: another application's window with a text field, for the
// journeys that type into the desktop's focused window. It takes the keyboard
// focus, then reports on its output "focused <X window>" once it has it and
// "text <JSON string>" whenever the field's text changes; it ends with its input.
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QSocketNotifier>

#include <unistd.h>

#include <cstdio>

namespace {

void report(const QByteArray& line)
{
    std::fprintf(stdout, "%s\n", line.constData());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QLineEdit field;
    field.setObjectName(QStringLiteral("field"));
    field.setWindowTitle(QStringLiteral("text window"));
    field.setMinimumWidth(480);
    field.move(40, 620);
    QObject::connect(&field, &QLineEdit::textChanged, [](const QString& text) {
        report("text " + QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact).chopped(1).mid(1));
    });
    QObject::connect(&application, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
        if (now == &field)
            report("focused " + QByteArray::number(field.winId()));
    });
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char byte = 0;
        if (::read(0, &byte, 1) <= 0)
            application.quit();
    });
    field.show();
    field.activateWindow();
    field.setFocus();
    return application.exec();
}
