// qivlet-keyboard-sim: the simulated keyboard on a Unix socket, and the commands
// that move or inspect a running one.
#include "platform/HidKeyReport.h"
#include "KeyboardSimCommandLine.h"
#include "XTestHidKeyboard.h"

#include "foundation/UnixSocketClient.h"
#include "platform/BleTransport.h"
#include "platform/KeyboardSimServer.h"
#include "platform/KeyboardSimWire.h"
#include "platform/SimulatedKeyboard.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace {

// A connected pair used to carry a signal into the event loop: the handler writes to end 1 and the
// notifier watches end 0.
int signalPipe[2] = {-1, -1};

// Runs in signal context, where Qt calls aren't allowed, so it does no more than write one byte.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &byte, 1);
}

void printError(const QString& text) { std::fprintf(stderr, "qivlet-keyboard-sim: %s\n", qPrintable(text)); }

int serve(QCoreApplication& application, const KeyboardSimCommandLine& line, const QString& path)
{
    // Declared before the server that refers to it, so it is destroyed after the server.
    SimulatedKeyboard keyboard;
    if (!line.name.isEmpty())
        keyboard.setName(line.name);
    KeyboardSimServer server(keyboard);
    QObject::connect(&server, &KeyboardSimServer::logLine, [](const QString& text) { printError(text); });
    QString error;
    // Listening comes before the signal setup; a socket that can't be opened ends the program with
    // 1 without entering the loop.
    if (!server.listen(path, &error)) {
        printError(error);
        return 1;
    }
    // Quit cleanly on SIGINT and SIGTERM so the socket file goes away.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) == 0) {
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        // The application owns the notifier. A signal that arrives before exec() isn't lost, as
        // its byte waits in the socket until the loop starts.
        auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &application);
        QObject::connect(notifier, &QSocketNotifier::activated, &application, &QCoreApplication::quit);
    }
    std::fprintf(stderr, "qivlet-keyboard-sim: listening on %s\n", qPrintable(path));
    std::fflush(stderr);
    const int code = application.exec();
    server.close();
    return code;
}

// Presses the key as the keyboard does: what its binding sends goes to the X display.
int pressKey(const QJsonObject& binding, const QString& display)
{
    // Both members are hex text, and a missing one decodes to an empty array.
    const QByteArray hidCodes = QByteArray::fromHex(binding.value("hidCodes").toString().toLatin1());
    const QByteArray macro = QByteArray::fromHex(binding.value("macro").toString().toLatin1());
    const QList<HidKeyReport::Step> steps = HidKeyReport::steps(hidCodes, macro);
    // No steps has two causes, told apart by the input: nothing bound at all, or bytes that gave
    // no steps.
    if (steps.isEmpty()) {
        printError(hidCodes.isEmpty() && macro.isEmpty() ? QStringLiteral("the key is bound to nothing") : QStringLiteral("the key's macro is malformed"));
        return 1;
    }
    XTestHidKeyboard keyboard(display);
    if (const QString error = keyboard.play(steps); !error.isEmpty()) {
        printError(error);
        return 1;
    }
    return 0;
}

// Sends one message and turns the answer into output and an exit code: 3 when the exchange with
// the socket fails, 1 when the answer is unreadable or a refusal, else 0 or the result of pressing
// the key.
int request(const QJsonObject& message, const QString& path, const QString& display)
{
    const auto reply = UnixSocketClient::request(path, KeyboardSimWire::encode(message));
    if (!reply.ok()) {
        printError(QStringLiteral("no simulated keyboard at %1 (%2)").arg(path, reply.error));
        return 3;
    }
    const auto answer = KeyboardSimWire::decode(reply.line);
    // Decoding is tested first, so the refusal text is read only from an answer that exists.
    if (!answer || !answer->value("ok").toBool()) {
        printError(answer ? answer->value("error").toString() : QStringLiteral("unreadable answer"));
        return 1;
    }
    // The answer's members decide what happens, not the command sent. With none of the three,
    // success prints nothing.
    if (answer->contains("key")) {
        // The key event is produced in this process, from the binding the simulator returned, so
        // the display option never goes into the message.
        return pressKey(answer->value("key").toObject(), display);
    } else if (answer->contains("frames")) {
        for (const auto& frame : answer->value("frames").toArray())
            std::printf("%s\n", qPrintable(frame.toString()));
    } else if (answer->contains("state")) {
        std::printf("%s", KeyboardSimWire::encode(answer->value("state").toObject()).constData());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // mid(1) drops the program's own name, which parse() would take for the command.
    const auto line = KeyboardSimCommandLine::parse(application.arguments().mid(1));
    if (!line.error.isEmpty()) {
        printError(line.error);
        std::fputs(qPrintable(KeyboardSimCommandLine::usage()), stderr);
        return 2;
    }
    const QString path = line.socketPath.isEmpty() ? BleTransport::defaultSimulatorSocket() : line.socketPath;
    // A parsed request makes this a short-lived client; without one the process stays and serves
    // the same path.
    return line.request ? request(*line.request, path, line.display) : serve(application, line, path);
}
